#pragma once

#include <exception>
#include <functional>

namespace framework {

// The application's exception event: receives every error that escapes an
// event handler, except the silent abort.
using ErrorHandler = std::function<void(const std::exception&)>;

void installErrorHandler(ErrorHandler handler);

// Runs an event handler: a silent abort ends it quietly, any other error goes
// to the installed error handler (a plain error box until one is installed).
// Qt does not carry exceptions through its event loop, so every handler of a
// window runs through here.
void runGuarded(const std::function<void()>& handler);

// The installed handler (or the plain error box) for one error.
void reportError(const std::exception& error);

}  // namespace framework
