#pragma once

#include <QObject>

namespace screens {

// Keeps Enter in a grid: the cell being typed into saves and the grid keeps
// the focus, where the window would pass it on to the next control (a
// toolbar button, which the next key could press).
class EnterNaGrade : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace screens
