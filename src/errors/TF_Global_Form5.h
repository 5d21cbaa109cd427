#pragma once

#include <QDialog>

class QFrame;
class QToolBar;

namespace errors {

// The plain base form with the white toolbar strip.
class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QToolBar* ToolBar1;
    QFrame* Panel_Separator_1;
    QFrame* Bevel_Panel;
    QWidget* Panel_Client;
};

}  // namespace errors
