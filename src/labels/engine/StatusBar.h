#pragma once

#include <string>

namespace labels {

// The caller's status bar, as the label job drives it. Implemented by the
// screens; called on the user-interface thread only.
class StatusBar {
public:
    virtual ~StatusBar() = default;
    virtual void clearPanels() = 0;
    virtual void setSimplePanel(bool simple) = 0;
    virtual void setSimpleText(const std::string& text) = 0;
};

}  // namespace labels
