#pragma once

#include <QToolButton>
#include <stdexcept>
#include <string>

#include "ScreenDriver.h"

// The visible windows' controls an operator's step acts on; a control that is
// not there fails the step instead of crashing it.
namespace controles {

template <typename Widget>
Widget& control(const char* window, const char* name) {
    Widget* found = ScreenDriver::control<Widget>(window, name);
    if (!found)
        throw std::runtime_error(std::string("no ") + name + " on " + window);
    return *found;
}

inline QToolButton& button(const char* window, const char* name) {
    return control<QToolButton>(window, name);
}

inline bool visible(const char* window) {
    return ScreenDriver::window(window) != nullptr;
}

}  // namespace controles
