#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "labels/engine/PrintJournal.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace screens {

// The print queue of this workstation, from the print journal: for a port,
// its labels waiting, printing and failed (with the reason) and today's
// history; at start-up, the labels an earlier run left unconfirmed. The
// operator retries failed or unconfirmed labels (the same label again, never
// a new one), cancels what has not printed, and pauses or resumes the port.
class TF_FilaImpressao : public QDialog {
    Q_OBJECT
public:
    // The queue of a port.
    TF_FilaImpressao(QWidget* parent, const QString& porta);
    // The labels an earlier run left queued or unconfirmed, of every port.
    static TF_FilaImpressao* recuperacao(QWidget* parent);
    // True when an earlier run left labels queued or unconfirmed.
    static bool haPendentesAnteriores();

    QTableWidget* grade;
    QLabel* aviso;
    QPushButton* btnRepetir;
    QPushButton* btnRepetirFalhas;
    QPushButton* btnCancelar;
    QPushButton* btnPausar;
    QPushButton* btnAtualizar;
    QPushButton* btnFechar;

    void atualizar();

private:
    explicit TF_FilaImpressao(QWidget* parent);
    void montar();
    std::vector<labels::JournalEntry> lerEntradas() const;
    std::vector<const labels::JournalEntry*> selecionadas() const;
    QString situacaoVisivel(const labels::JournalEntry& entrada) const;
    bool podeRepetir(const labels::JournalEntry& entrada) const;
    bool confirmarRepeticao(const std::vector<const labels::JournalEntry*>& entradas);
    void repetir(const std::vector<const labels::JournalEntry*>& entradas);
    void repetirSelecionadas();
    void repetirFalhas();
    void cancelarSelecionadas();
    void pausarOuRetomar();
    void mostrarEstadoPorta();

    QString porta_;
    bool recuperacao_ = false;
    std::vector<labels::JournalEntry> entradas_;
};

}  // namespace screens
