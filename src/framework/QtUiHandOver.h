#pragma once

#include "host/UiHandOver.h"

namespace framework {

// Runs a step on the thread of the QApplication and waits for it; directly
// when already there. An exception of the step is rethrown to the caller.
class QtUiHandOver : public host::UiHandOver {
public:
    void run(const std::function<void()>& step) override;
};

}  // namespace framework
