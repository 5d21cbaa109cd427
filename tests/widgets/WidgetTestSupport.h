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

// Runs `step` on the first modal window that opens while it lives; the step
// usually presses a button that closes the window.
class [[nodiscard]] ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget&)> step) : step_(std::move(step)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                timer_.stop();
                step_(*modal);
            }
        });
        timer_.start();
    }

private:
    std::function<void(QWidget&)> step_;
    QTimer timer_;
};

inline std::unique_ptr<ModalAnswer> whenModalOpens(std::function<void(QWidget&)> step) {
    return std::make_unique<ModalAnswer>(std::move(step));
}
