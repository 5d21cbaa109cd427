#include "errors/TF_Global_Form5.h"

#include <QFrame>
#include <QToolBar>
#include <QVBoxLayout>

namespace errors {

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent) {
    setObjectName("TF_Global_Form5");
    setWindowTitle(QString::fromUtf8("<Inserir um Título>"));
    resize(398, 210);
    setFont(QFont("MS Sans Serif", 8));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName("Panel_ToolBar");
    Panel_ToolBar->setFixedHeight(37);
    Panel_ToolBar->setStyleSheet("#Panel_ToolBar { background: white; }");
    layout->addWidget(Panel_ToolBar);
    auto* strip = new QVBoxLayout(Panel_ToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    Panel_TopToolBar = new QFrame(Panel_ToolBar);
    Panel_TopToolBar->setObjectName("Panel_TopToolBar");
    Panel_TopToolBar->setFixedHeight(5);
    strip->addWidget(Panel_TopToolBar);
    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setFixedHeight(30);
    ToolBar1->setStyleSheet("QToolBar { background: white; border: none; }");
    Panel_Separator_1 = new QFrame(ToolBar1);
    Panel_Separator_1->setObjectName("Panel_Separator_1");
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1->addWidget(Panel_Separator_1);
    strip->addWidget(ToolBar1);
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName("Bevel_Panel");
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(2);
    strip->addWidget(Bevel_Panel);
    Panel_Client = new QWidget(this);
    Panel_Client->setObjectName("Panel_Client");
    layout->addWidget(Panel_Client, 1);
}

}  // namespace errors
