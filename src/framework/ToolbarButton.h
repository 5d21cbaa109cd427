#pragma once

#include <QIcon>
#include <QString>

class QToolButton;
class QWidget;

namespace framework {

// The flat toolbar button of the base forms: 65 x 26, navy bold "MS Sans
// Serif" of 11 pixels (8 pt), glyph above the caption.
QToolButton* makeToolbarButton(QWidget* parent, const char* name, const QString& caption,
                               const QString& hint, const QIcon& glyph);

}  // namespace framework
