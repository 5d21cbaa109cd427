#include "plugin/LabelJobsDrain.h"

#include <QEventLoop>
#include <QMetaObject>
#include <thread>

#include "labels/engine/LabelJobQueue.h"

namespace plugin {

void aguardarTrabalhosEtiqueta() {
    labels::LabelJobQueue& queue = labels::LabelJobQueue::global();
    if (queue.pending() == 0)
        return;
    QEventLoop loop;
    std::thread waiter([&queue, &loop] {
        queue.waitForAll();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    waiter.join();
}

}  // namespace plugin
