#pragma once

#include <QDialog>
#include <deque>
#include <exception>
#include <string>

class QLabel;
class QMenu;
class QAction;
class QPlainTextEdit;
class QToolButton;

namespace errors {

// The error dialog: every error that escapes an event handler reaches
// Translate, which has the database translate the raw message and shows the
// result; errors of the online accounting are recorded, listed and cleared
// instead of shown.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    QToolButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;
    std::string sMensagemTecnica;

    // The application's exception event; blocks until the user has closed
    // the dialog or the inconsistency report.
    void Translate(QObject* sender, const std::exception& error);

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void exibirErro(const std::string& message);
    // Shows a message as it is, when the handler's own database steps fail.
    void exibirMensagemBruta(const std::string& message);
    void mostrar(const std::string& technical, const QString& shown);
    void processarContabilizacao();
    static void executarBloco(const std::vector<std::string>& lines);

    struct Pending {
        std::string technical;
        QString shown;
    };
    std::deque<Pending> waiting_;
};

// Makes the dialog the handler of every error that escapes an event handler.
void installErrorDialog(TF_Erro& dialog);

}  // namespace errors
