#pragma once

namespace labels {

// The caller's weighing confirmation panel, flashed after each good label.
// Implemented by the screens; called on the user-interface thread only.
class ConfirmationPanel {
public:
    virtual ~ConfirmationPanel() = default;
    virtual void show() = 0;
    virtual void repaint() = 0;
    virtual void hide() = 0;
};

}  // namespace labels
