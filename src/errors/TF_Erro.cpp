#include "errors/TF_Erro.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <memory>

#include "db/Command.h"
#include "db/Query.h"
#include "errors/TF_ProcessarContabilizacaoInconsistencia.h"
#include "framework/HandlerGuard.h"

namespace errors {

namespace {

QPixmap backgroundFrame() {
    QPixmap frame(479, 208);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.setPen(QPen(QColor(0, 0, 128), 3));
    painter.drawRoundedRect(QRectF(2, 2, 474, 203), 10, 10);
    painter.fillRect(QRect(12, 12, 130, 184), QColor(230, 235, 245));
    return frame;
}

}  // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent) {
    setObjectName("TF_Erro");
    setWindowTitle("Mensagem");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    setFont(QFont("MS Sans Serif", 8));
    setStyleSheet("TF_Erro { background: white; }");

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(backgroundFrame());
    Image2 = new QLabel(this);
    Image2->setObjectName("Image2");
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::NoFrame);
    Memo1->setStyleSheet("QPlainTextEdit { color: navy; background: transparent; }");
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText("&OK");
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    QFont bold("MS Sans Serif", 8);
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    SpeedButton1->setStyleSheet("QToolButton { color: navy; }");
    connect(SpeedButton1, &QToolButton::clicked, this, &TF_Erro::SpeedButton1Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Copiarinformaestcnicas1 =
        PopupMenu1->addAction(QString::fromUtf8("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName("Copiarinformaestcnicas1");
    Fechar1 = PopupMenu1->addAction("Fechar");
    Fechar1->setObjectName("Fechar1");
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WidgetShortcut);
    Memo1->addAction(Fechar1);
    Memo1->installEventFilter(this);
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            &TF_Erro::Copiarinformaestcnicas1Click);
    connect(Fechar1, &QAction::triggered, this, &TF_Erro::SpeedButton1Click);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
}

// A read-only memo still claims Enter for itself, so "Fechar" takes it here.
bool TF_Erro::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Fechar1->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Erro::Translate(QObject*, const std::exception& error) {
    const std::string message = error.what();
    if (message.find("CTB_ONLINE") != std::string::npos)
        processarContabilizacao();
    else
        exibirErro(message);
}

void TF_Erro::exibirErro(const std::string& message) {
    QString translated;
    try {
        db::Query translation("Data_Base");
        translation.sql().add("select vorna.pkg_erro.mensagem_erro(:1) mensagem from dual");
        translation.paramByName("1").setAsString(message);
        translation.open();
        translated = QString::fromStdString(translation.fieldByName("mensagem").asString());
    } catch (const std::exception&) {
        translated = QString::fromStdString(message);
    }
    mostrar(message, translated);
}

void TF_Erro::exibirMensagemBruta(const std::string& message) {
    mostrar(message, QString::fromStdString(message));
}

// An error that arrives while the dialog is open (a timer, a label job's step)
// waits its turn: the open one keeps its texts, and the next follows when it
// closes.
void TF_Erro::mostrar(const std::string& technical, const QString& shown) {
    waiting_.push_back({technical, shown});
    if (isVisible())
        return;
    while (!waiting_.empty()) {
        const Pending next = waiting_.front();
        waiting_.pop_front();
        sMensagemTecnica = next.technical;
        Memo1->setPlainText(next.shown);
        exec();
    }
}

void TF_Erro::executarBloco(const std::vector<std::string>& lines) {
    db::Command block("Data_Base");
    block.sql().clear();
    std::string joined;
    for (const std::string& line : lines)
        joined += line;
    block.sql().add(joined);
    block.execute();
}

void TF_Erro::processarContabilizacao() {
    try {
        executarBloco(
            {"BEGIN", "  VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;", "END;"});
    } catch (const std::exception& failure) {
        exibirMensagemBruta(failure.what());
        return;
    }
    std::string reportFailure;
    try {
        std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> report(
            new TF_ProcessarContabilizacaoInconsistencia());
        F_ProcessarContabilizacaoInconsistencia = report.get();
        struct Forget {
            ~Forget() { F_ProcessarContabilizacaoInconsistencia = nullptr; }
        } forget;
        report->Q_Inconsistencia.close();
        report->Q_Inconsistencia.open();
        if (!report->Q_Inconsistencia.isEmpty())
            report->exec();
    } catch (const std::exception& failure) {
        reportFailure = failure.what();
    }
    try {
        executarBloco({"BEGIN", "  VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;",
                       "  DELETE VORNA_FIS.INCONSISTENCIA_CONTABILIZACAO;", "END;"});
    } catch (const std::exception& failure) {
        reportFailure += (reportFailure.empty() ? "" : "\n") + std::string(failure.what());
    }
    if (!reportFailure.empty())
        exibirMensagemBruta(reportFailure);
}

void TF_Erro::SpeedButton1Click() {
    accept();
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    const QStringList lines = {"****** Mensagem Exibida ******", Memo1->toPlainText(), "",
                               QString::fromUtf8("****** Mensagem Técnica ******"),
                               QString::fromStdString(sMensagemTecnica)};
    QString text;
    for (const QString& line : lines)
        text += line + "\r\n";
    QGuiApplication::clipboard()->setText(text);
}

void installErrorDialog(TF_Erro& dialog) {
    framework::installErrorHandler(
        [&dialog](const std::exception& error) { dialog.Translate(nullptr, error); });
}

}  // namespace errors
