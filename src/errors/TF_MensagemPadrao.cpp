#include "errors/TF_MensagemPadrao.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSoundEffect>
#include <QStyle>
#include <QUrl>
#include <memory>

#include "errors/ErrorSoundFile.h"
#include "host/StandardMessage.h"

namespace errors {

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left,
                    int pointSize) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(left, 256, 137, 28);
    QFont font = b->font();
    font.setBold(true);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    b->setFont(font);
    b->setAutoDefault(false);
    return b;
}

// Trim as the platform trims: every character at or below the blank.
QString trimmedText(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

}  // namespace

std::function<void()>& TF_MensagemPadrao::beep() {
    static std::function<void()> systemBeep = [] { QApplication::beep(); };
    return systemBeep;
}

TF_MensagemPadrao::TF_MensagemPadrao(QWidget* parent)
    : QDialog(parent), soundFile(errorSoundFile()) {
    setObjectName("TF_MensagemPadrao");
    setWindowTitle("Mensagem");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(710, 295);
    setFont(QFont("MS Sans Serif", 8));

    pnlMsg = new QFrame(this);
    pnlMsg->setObjectName("pnlMsg");
    pnlMsg->setGeometry(0, 0, 710, 295);
    pnlMsg->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlMsg->setLineWidth(3);

    lblMsg = new QLabel(this);
    lblMsg->setObjectName("lblMsg");
    lblMsg->setGeometry(12, 12, 682, 242);
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    QFont verdana("Verdana", 14);
    verdana.setBold(true);
    lblMsg->setFont(verdana);
    lblMsg->setStyleSheet("color: red; background: transparent;");

    btnOk = button(this, "btnOk", "Ok", 287, 12);
    btnOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    btnSim = button(this, "btnSim", "&Sim", 144, 0);
    connect(btnSim, &QPushButton::clicked, this, [this] { done(6); });
    btnNao = button(this, "btnNao", QString::fromUtf8("&Não"), 430, 0);
    connect(btnNao, &QPushButton::clicked, this, [this] { done(7); });

    PlayerErro = new QSoundEffect(this);
    PlayerErro->setObjectName("PlayerErro");
}

void TF_MensagemPadrao::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TF_MensagemPadrao::FormShow() {
    if (DisparaSomErro)
        tocarSomErro();
    QCoreApplication::processEvents();
}

void TF_MensagemPadrao::tocarSomErro() {
    try {
        PlayerErroEnabled = QFileInfo::exists(soundFile);
        if (PlayerErroEnabled) {
            PlayerErro->setSource(QUrl::fromLocalFile(soundFile));
            PlayerErro->play();
        } else if (beep()) {
            beep()();
        }
    } catch (...) {
    }
}

// Esc is no way out: the window has only its "Ok" button.
void TF_MensagemPadrao::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void exibirMensagemPadrao(const QString& text, int fontSize, bool sound) {
    auto window = std::make_unique<TF_MensagemPadrao>();
    QFont font = window->lblMsg->font();
    font.setPointSize(fontSize);
    window->lblMsg->setFont(font);
    window->lblMsg->setText(trimmedText(text));
    window->DisparaSomErro = sound;
    window->btnSim->hide();
    window->btnOk->show();
    window->btnNao->hide();
    window->exec();
}

void installMensagemPadrao() {
    host::installStandardMessageWindow([](const std::string& text, int fontSize, bool sound) {
        exibirMensagemPadrao(QString::fromStdString(text), fontSize, sound);
    });
}

}  // namespace errors
