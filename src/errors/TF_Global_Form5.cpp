#include "errors/TF_Global_Form5.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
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
    // A plain row of buttons 70 x 26: a QToolBar adds margins of its own.
    ToolBar1 = new QWidget(Panel_ToolBar);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setFixedHeight(30);
    toolBarRow_ = new QHBoxLayout(ToolBar1);
    toolBarRow_->setContentsMargins(0, 2, 0, 2);
    toolBarRow_->setSpacing(5);
    Panel_Separator_1 = new QFrame(ToolBar1);
    Panel_Separator_1->setObjectName("Panel_Separator_1");
    Panel_Separator_1->setFixedWidth(1);
    toolBarRow_->addWidget(Panel_Separator_1);
    toolBarRow_->addStretch();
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

void TF_Global_Form5::addToToolBar(QToolButton* button) {
    toolBarRow_->insertWidget(toolBarRow_->count() - 1, button);
}

void TF_Global_Form5::addDividerToToolBar() {
    auto* line = new QFrame(ToolBar1);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    toolBarRow_->insertWidget(toolBarRow_->count() - 1, line);
}

}  // namespace errors
