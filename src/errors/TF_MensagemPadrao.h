#pragma once

#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QSoundEffect;

namespace errors {

// The large red message window of the label engine, on top of every window,
// with an optional alarm sound.
class TF_MensagemPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TF_MensagemPadrao(QWidget* parent = nullptr);

    QFrame* pnlMsg;
    QLabel* lblMsg;
    QPushButton* btnOk;
    QPushButton* btnSim;
    QPushButton* btnNao;
    QSoundEffect* PlayerErro;
    // The player is enabled only while its sound file exists.
    bool PlayerErroEnabled = false;
    bool DisparaSomErro = false;
    QString soundFile;

    // The system's default beep; tests count it.
    static std::function<void()>& beep();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void tocarSomErro();
};

// Shows the text (trimmed at both ends, inner line breaks kept) at the font
// size, with the alarm sound when asked, and waits for the operator. UI
// thread only.
void exibirMensagemPadrao(const QString& text, int fontSize, bool sound);

// Makes this window the standard message window the label engine reaches.
void installMensagemPadrao();

}  // namespace errors
