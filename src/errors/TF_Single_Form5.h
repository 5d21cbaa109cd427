#pragma once

#include "errors/TF_Global_Form5.h"

class QAction;
class QMenu;
class QToolButton;

namespace errors {

// The base form with "&Sair", Esc to close and Enter to move between fields.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

protected:
    virtual void B_SairClick() { close(); }
    void keyPressEvent(QKeyEvent* event) override;
    // A flat toolbar button: navy bold, glyph above the caption.
    QToolButton* addToolButton(const char* name, const QString& caption, const QString& hint,
                               const QIcon& glyph);
};

}  // namespace errors
