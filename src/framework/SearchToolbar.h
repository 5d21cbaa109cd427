#pragma once

class QHBoxLayout;
class QToolButton;
class QWidget;

namespace framework {

// The white strip at the top of the search dialogs; buttons go into its row.
QWidget* searchToolbarStrip(QWidget* parent);
QHBoxLayout* searchToolbarRow(QWidget* strip);

// A flat navy bold button of the search dialogs, 76 x 25 at least, wider
// when its caption needs it.
QToolButton* flatSearchButton(QWidget* parent, const char* name);

}  // namespace framework
