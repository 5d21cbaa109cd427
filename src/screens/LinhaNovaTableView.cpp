#include "screens/LinhaNovaTableView.h"

#include <QKeyEvent>
#include <algorithm>

#include "framework/HandlerGuard.h"
#include "screens/LinhaNovaTableModel.h"

namespace screens {

LinhaNovaTableView::LinhaNovaTableView(LinhaNovaTableModel& model, QWidget* parent)
    : QTableView(parent), model_(model) {
    setModel(&model);
    model.linkView(*this);
    // A refused cell keeps the focus for the operator to type it again; the
    // message box took it from the editor.
    connect(&model, &InteirosTableModel::entradaRecusada, this, [this] {
        recusada_ = true;
        setFocus();
    });
}

void LinhaNovaTableView::anexarLinha() {
    model_.anexarLinha();
    const int row = model_.rowCount() - 1;
    setCurrentIndex(model_.index(row, std::max(colunaEditavel(row, -1), 0)));
    setFocus();
}

bool LinhaNovaTableView::concluirCelula() {
    QWidget* editor = state() == EditingState ? indexWidget(currentIndex()) : nullptr;
    if (!editor)
        return true;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return !recusada_;
}

// Tab reaches the grid as a key only when no cell is being typed; a cell's
// editor passes it on as a hint to closeEditor.
void LinhaNovaTableView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A cell being typed into commits on a queued call; the grid
            // moves on once it has (closeEditor).
            if (state() != EditingState && current.isValid())
                avancar(current.row(), current.column());
            event->accept();
            return;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (!current.isValid())
                break;
            if (event->key() == Qt::Key_Tab)
                avancar(current.row(), current.column());
            else
                recuar(current.row(), current.column());
            event->accept();
            return;
        case Qt::Key_Down:
            if (!ultimaLinha(current.row()))
                break;
            if (salvarLinha())
                anexarLinha();
            event->accept();
            return;
        case Qt::Key_Escape:
            framework::runGuarded([this] { model_.dataset().cancel(); });
            event->accept();
            return;
        default:
            break;
    }
    QTableView::keyPressEvent(event);
}

void LinhaNovaTableView::commitData(QWidget* editor) {
    if (state() == EditingState) {
        linhaEditada_ = currentIndex().row();
        colunaEditada_ = currentIndex().column();
        recusada_ = false;
    }
    QTableView::commitData(editor);
}

// The grid chooses the next cell itself: Qt's own move would stop on cells
// that cannot be typed into and would not save the row.
void LinhaNovaTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (recusada_ || linhaEditada_ < 0)
        return;
    switch (hint) {
        case QAbstractItemDelegate::SubmitModelCache:  // Enter
        case QAbstractItemDelegate::EditNextItem:
            avancar(linhaEditada_, colunaEditada_);
            break;
        case QAbstractItemDelegate::EditPreviousItem:
            recuar(linhaEditada_, colunaEditada_);
            break;
        default:
            return;
    }
    setFocus();
}

// A model reset drops the editor while it has the focus; the view would
// pass the focus on as a Tab and so move the dataset's cursor. The grid
// keeps the focus and chooses the next cell itself.
bool LinhaNovaTableView::focusNextPrevChild(bool next) {
    if (state() != EditingState)
        return QTableView::focusNextPrevChild(next);
    setFocus();
    return true;
}

void LinhaNovaTableView::avancar(int row, int column) {
    const int next = colunaEditavel(row, column);
    if (next >= 0) {
        setCurrentIndex(model_.index(row, next));
        return;
    }
    if (!salvarLinha()) {
        setCurrentIndex(model_.index(row, column));
        return;
    }
    if (ultimaLinha(row))
        anexarLinha();
    else
        setCurrentIndex(model_.index(row + 1, std::max(colunaEditavel(row + 1, -1), 0)));
}

void LinhaNovaTableView::recuar(int row, int column) {
    const int previous = colunaEditavelAntes(row, column);
    if (previous >= 0) {
        setCurrentIndex(model_.index(row, previous));
        return;
    }
    if (row == 0 || !salvarLinha()) {
        setCurrentIndex(model_.index(row, column));
        return;
    }
    const int last = colunaEditavelAntes(row - 1, model_.columnCount());
    setCurrentIndex(model_.index(row - 1, std::max(last, 0)));
}

// Saves the row being typed, the cell in its editor included; false when
// the cell or the row is refused.
bool LinhaNovaTableView::salvarLinha() {
    if (!concluirCelula())
        return false;
    framework::runGuarded([this] { model_.dataset().post(); });
    return model_.dataset().state() == db::Dataset::State::Browse;
}

int LinhaNovaTableView::colunaEditavel(int row, int after) const {
    for (int column = after + 1; column < model_.columnCount(); ++column) {
        if (!isColumnHidden(column) && model_.flags(model_.index(row, column)) & Qt::ItemIsEditable)
            return column;
    }
    return -1;
}

int LinhaNovaTableView::colunaEditavelAntes(int row, int before) const {
    for (int column = before - 1; column >= 0; --column) {
        if (!isColumnHidden(column) && model_.flags(model_.index(row, column)) & Qt::ItemIsEditable)
            return column;
    }
    return -1;
}

bool LinhaNovaTableView::ultimaLinha(int row) const {
    return row == model_.rowCount() - 1;
}

}  // namespace screens
