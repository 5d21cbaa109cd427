#pragma once

#include <QTableView>

namespace screens {

class LinhaNovaTableModel;

// The entry grid of the quantity screen and of the pieces table: Enter
// moves to the next editable cell; leaving the last row's last cell or
// moving down from the last row saves the row and appends a new one, with
// focus on its first cell; Esc drops the row being typed. A row the dataset
// refuses to save, or a cell whose typed text its range refuses, keeps focus.
class LinhaNovaTableView : public QTableView {
    Q_OBJECT
public:
    LinhaNovaTableView(LinhaNovaTableModel& model, QWidget* parent = nullptr);

    // Starts a new row at the end and focuses its first editable cell.
    void anexarLinha();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool focusNextPrevChild(bool next) override;

private:
    void avancar(int row, int column);
    bool salvarLinha();
    int colunaEditavel(int row, int after) const;
    bool ultimaLinha(int row) const;

    LinhaNovaTableModel& model_;
    // The cell whose editor Enter closes; the commit resets the model.
    int linhaEditada_ = -1;
    int colunaEditada_ = -1;
};

}  // namespace screens
