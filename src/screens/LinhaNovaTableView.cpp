#include "screens/LinhaNovaTableView.h"

#include <QKeyEvent>
#include <utility>

#include "framework/HandlerGuard.h"
#include "screens/LinhaNovaTableModel.h"

namespace screens {

LinhaNovaTableView::LinhaNovaTableView(LinhaNovaTableModel& model, QWidget* parent)
    : QTableView(parent), model_(model) {
    setModel(&model);
    model.linkView(*this);
    // A refused cell keeps the focus for the operator to type it again; the
    // message box took it from the editor, which closes.
    connect(&model, &InteirosTableModel::entradaRecusada, this, [this] {
        linhaEditada_ = -1;
        setFocus();
    });
}

void LinhaNovaTableView::anexarLinha() {
    framework::runGuarded([this] { model_.dataset().append(); });
    model_.refresh();
    const int row = model_.rowCount() - 1;
    setCurrentIndex(model_.index(row, std::max(colunaEditavel(row, -1), 0)));
    setFocus();
}

void LinhaNovaTableView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A cell being typed into commits on a queued call; the grid
            // moves on once it has (closeEditor).
            if (state() == EditingState) {
                linhaEditada_ = current.row();
                colunaEditada_ = current.column();
            } else if (current.isValid()) {
                avancar(current.row(), current.column());
            }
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

// The commit reloads the model, which drops the editor and with it the focus.
void LinhaNovaTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, hint);
    if (hint != QAbstractItemDelegate::SubmitModelCache || linhaEditada_ < 0)
        return;
    avancar(std::exchange(linhaEditada_, -1), colunaEditada_);
    setFocus();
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

// Saves the row being typed, the cell in its editor included; false when
// the dataset refuses it.
bool LinhaNovaTableView::salvarLinha() {
    if (QWidget* editor = state() == EditingState ? indexWidget(currentIndex()) : nullptr) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    framework::runGuarded([this] { model_.dataset().post(); });
    return model_.dataset().state() == db::Dataset::State::Browse;
}

// Every saved cell reloads the model, which drops the editor while it has the
// focus; the view would pass the focus on as a Tab and so move the dataset's
// cursor. The grid keeps the focus and chooses the next cell itself.
bool LinhaNovaTableView::focusNextPrevChild(bool next) {
    if (state() != EditingState)
        return QTableView::focusNextPrevChild(next);
    setFocus();
    return true;
}

int LinhaNovaTableView::colunaEditavel(int row, int after) const {
    for (int column = after + 1; column < model_.columnCount(); ++column) {
        if (!isColumnHidden(column) && model_.flags(model_.index(row, column)) & Qt::ItemIsEditable)
            return column;
    }
    return -1;
}

bool LinhaNovaTableView::ultimaLinha(int row) const {
    return row == model_.rowCount() - 1;
}

}  // namespace screens
