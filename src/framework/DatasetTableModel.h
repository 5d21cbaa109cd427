#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/Dataset.h"

class QAbstractItemView;

namespace framework {

// A column of a grid over a dataset.
struct GridColumn {
    enum class Sort { None, Ascending, Descending };
    std::string fieldName;
    QString caption;
    int width = 64;
    bool visible = true;
    Sort sortOrder = Sort::None;
};

// A table model over a dataset's rows in memory. Edits go to the dataset
// (edit, set, post: with cached updates only memory changes); the model
// follows the dataset's open, close, post, delete and cancel events, which it
// chains behind the handlers already set, so set those first.
class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The raw value of a cell: integer, double, text, or a date-time's day count.
    static constexpr int ValueRole = Qt::UserRole + 1;

    // No columns: one per field of the open dataset, titled with its name.
    DatasetTableModel(db::Dataset& dataset, std::vector<GridColumn> columns = {},
                      QObject* parent = nullptr);
    ~DatasetTableModel() override;

    db::Dataset& dataset() const { return *dataset_; }
    const std::vector<GridColumn>& columns() const { return columns_; }
    GridColumn& column(int index) { return columns_.at(static_cast<size_t>(index)); }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Cells for which this answers false cannot be edited.
    void setCellEditable(std::function<bool(int row, int column)> editable) {
        cellEditable_ = std::move(editable);
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An error of the dataset (a refused post) goes through the handler guard,
    // since views call this from inside Qt's event loop.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The view's current row and the dataset's cursor follow each other.
    void linkView(QAbstractItemView& view);

    // Reloads the rows from the dataset.
    void refresh();
    // Shows a row's values again after the dataset changed them in place.
    void rowChanged(int row);
    // The same for one value of a row: only its cell is drawn again.
    void cellChanged(int row, int column);

signals:
    void cursorMoved(int row);

private:
    void chainEvents();
    void followPost();
    const db::Field* fieldOf(int column) const;
    const db::Value& valueAt(int row, int column) const;

    db::Dataset* dataset_;
    std::vector<GridColumn> columns_;
    bool allFields_;
    int shownRows_ = 0;
    bool readOnly_ = false;
    std::function<bool(int, int)> cellEditable_;
    std::shared_ptr<DatasetTableModel*> self_;
};

// The text a value shows in a grid: dates as "dd/mm/yyyy" (with the time when
// it has one), numbers with the regional decimal separator.
QString displayText(const db::Value& value, db::FieldType type);

}  // namespace framework
