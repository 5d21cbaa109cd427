#include "framework/QtUiHandOver.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <exception>

namespace framework {

void QtUiHandOver::run(const std::function<void()>& step) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread()) {
        step();
        return;
    }
    // Qt cannot carry an exception across threads, so it travels as a pointer.
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        application,
        [&step, &failure] {
            try {
                step();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace framework
