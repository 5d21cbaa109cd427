#include "framework/HandlerGuard.h"

#include <QString>

#include "db/Exceptions.h"
#include "framework/MessageBoxService.h"

namespace framework {

namespace {

ErrorHandler& installed() {
    static ErrorHandler handler;
    return handler;
}

}  // namespace

void installErrorHandler(ErrorHandler handler) {
    installed() = std::move(handler);
}

void reportError(const std::exception& error) {
    if (installed()) {
        installed()(error);
        return;
    }
    messageDlg(QString::fromStdString(error.what()), MessageType::Error, Button::Ok);
}

void runGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const db::Abort&) {
    } catch (const std::exception& error) {
        reportError(error);
    } catch (...) {
        reportError(db::GeneralError("Unknown error"));
    }
}

}  // namespace framework
