#pragma once

namespace labels {

// The caller's progress gauge, as the label job drives it. Implemented by the
// screens; called on the user-interface thread only.
class ProgressGauge {
public:
    virtual ~ProgressGauge() = default;
    virtual void setMaxValue(int maxValue) = 0;
    virtual int progress() const = 0;
    virtual void setProgress(int progress) = 0;
};

}  // namespace labels
