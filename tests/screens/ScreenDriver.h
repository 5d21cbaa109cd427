#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

// Drives the library's windows the way an operator does, from inside the
// modal loops the library runs: each step waits until its condition holds,
// then acts; every message box is recorded and answered with its first
// Yes or OK button.
class ScreenDriver {
public:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };

    ScreenDriver() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(5);
    }

    void then(std::function<bool()> ready, std::function<void()> act) {
        steps_.push_back({std::move(ready), std::move(act)});
    }
    void then(std::function<void()> act) {
        then([] { return true; }, std::move(act));
    }
    bool finished() const { return steps_.empty(); }

    QStringList messages;
    // The title and icon of each box, in the order of `messages`.
    QStringList titles;
    QList<QMessageBox::Icon> icons;

    template <typename Widget = QWidget>
    static Widget* window(const QString& name) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == name && top->isVisible())
                return qobject_cast<Widget*>(top);
        }
        return nullptr;
    }

    template <typename Widget>
    static Widget* control(const QString& windowName, const QString& name) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == windowName && top->isVisible())
                return top->findChild<Widget*>(name);
        }
        return nullptr;
    }

private:
    void tick() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (!box || !box->isVisible() || box->property("answered").toBool())
                continue;
            box->setProperty("answered", true);
            messages << box->text();
            titles << box->windowTitle();
            icons << box->icon();
            for (QAbstractButton* button : box->buttons()) {
                const auto role = box->buttonRole(button);
                if (role == QMessageBox::YesRole || role == QMessageBox::AcceptRole) {
                    QTimer::singleShot(0, button, &QAbstractButton::click);
                    return;
                }
            }
        }
        if (steps_.empty() || !steps_.front().ready())
            return;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        QTimer::singleShot(0, [act = std::move(step.act)] { act(); });
    }

    QTimer timer_;
    std::deque<Step> steps_;
};
