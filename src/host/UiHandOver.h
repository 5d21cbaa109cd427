#pragma once

#include <functional>
#include <memory>

namespace host {

// Runs a step on the user-interface thread and waits for it to finish. The
// label engine sees only this, so it runs headless; the screens install the Qt
// one. An exception thrown by the step reaches the caller.
class UiHandOver {
public:
    virtual ~UiHandOver() = default;
    virtual void run(const std::function<void()>& step) = 0;
};

// The installed hand-over; until one is installed, steps run on the calling
// thread.
UiHandOver& uiHandOver();
void installUiHandOver(std::shared_ptr<UiHandOver> handOver);

}  // namespace host
