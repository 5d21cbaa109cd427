#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "DemoPlant.h"
#include "host/DataModuleLibrary.h"

// The demo plant behind the library's alias "Data_Base".
class DemoDataModule {
public:
    DemoDataModule() : module_(plant_.settings()) {}
    DemoPlant& plant() { return plant_; }
    host::TDataModule_Library& module() { return module_; }

private:
    DemoPlant plant_;
    host::TDataModule_Library module_;
};

// Runs `step` on the first modal window that opens, then lets it go on; the
// step usually presses a button that closes the window.
inline void whenModalOpens(std::function<void(QWidget&)> step) {
    auto shared = std::make_shared<std::function<void(QWidget&)>>(std::move(step));
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, shared] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            (*shared)(*modal);
        }
    });
    timer->start();
}
