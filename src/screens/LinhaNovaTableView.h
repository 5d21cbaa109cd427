#pragma once

#include <QTableView>

namespace screens {

class LinhaNovaTableModel;

// The entry grid of the quantity screen and of the pieces table: Enter and
// Tab move to the next editable cell, Shift+Tab to the one before; leaving
// the last row's last cell or moving down from the last row saves the row
// and appends a new one, with focus on its first cell; Esc drops the row
// being typed. A row the dataset refuses to save, or a cell whose typed text
// its range refuses, keeps focus.
class LinhaNovaTableView : public QTableView {
    Q_OBJECT
public:
    LinhaNovaTableView(LinhaNovaTableModel& model, QWidget* parent = nullptr);

    // Starts a new row at the end and focuses its first editable cell.
    void anexarLinha();
    // Hands the text of the cell being typed to the model, as leaving the
    // cell would; false when its range refused it.
    bool concluirCelula();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool focusNextPrevChild(bool next) override;

private:
    void avancar(int row, int column);
    void recuar(int row, int column);
    bool salvarLinha();
    int colunaEditavel(int row, int after) const;
    int colunaEditavelAntes(int row, int before) const;
    bool ultimaLinha(int row) const;

    LinhaNovaTableModel& model_;
    // The last cell handed to the model, and whether it was refused with a
    // message. Dropping an untouched new row resets the model, and with it
    // the view's current cell, before the editor closes.
    int linhaEditada_ = -1;
    int colunaEditada_ = -1;
    bool recusada_ = false;
};

}  // namespace screens
