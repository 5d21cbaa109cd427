#include "framework/DatasetTableModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include "db/DateTimeText.h"
#include "db/NumberText.h"
#include "framework/HandlerGuard.h"

namespace framework {

namespace {

bool isRightAligned(db::FieldType type) {
    const db::FieldFamily family = db::fieldFamily(type);
    return family == db::FieldFamily::Integer || family == db::FieldFamily::Float;
}

QVariant rawValue(const db::Value& value) {
    switch (value.kind()) {
        case db::Value::Kind::Integer:
            return QVariant::fromValue<qlonglong>(value.integer());
        case db::Value::Kind::Double:
            return value.real();
        case db::Value::Kind::Text:
            return QString::fromStdString(value.text());
        case db::Value::Kind::DateTime:
            return value.dateTime().days;
        default:
            return {};
    }
}

db::Value fromVariant(const QVariant& value) {
    if (value.isNull())
        return db::Value::null();
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            return db::Value(static_cast<int64_t>(value.toLongLong()));
        case QMetaType::Double:
            return db::Value(value.toDouble());
        default:
            return db::Value(value.toString().toStdString());
    }
}

}  // namespace

QString displayText(const db::Value& value, db::FieldType type) {
    if (value.isEmpty())
        return {};
    const db::FieldFamily family = db::fieldFamily(type);
    if (value.kind() == db::Value::Kind::DateTime || family == db::FieldFamily::DateTime ||
        family == db::FieldFamily::Date) {
        return QString::fromStdString(db::dateTimeToStr(value.asDateTime()));
    }
    if (value.isNumber())
        return QString::fromStdString(db::floatToStr(value.asFloat()));
    return QString::fromStdString(value.asString());
}

DatasetTableModel::DatasetTableModel(db::Dataset& dataset, std::vector<GridColumn> columns,
                                     QObject* parent)
    : QAbstractTableModel(parent),
      dataset_(&dataset),
      columns_(std::move(columns)),
      allFields_(columns_.empty()),
      self_(std::make_shared<DatasetTableModel*>(this)) {
    chainEvents();
    refresh();
}

DatasetTableModel::~DatasetTableModel() {
    *self_ = nullptr;
}

// The chained handlers outlive the model; the shared pointer tells them it is gone.
void DatasetTableModel::chainEvents() {
    const std::weak_ptr<DatasetTableModel*> weak = self_;
    auto chain = [weak](db::Dataset::Event& event, void (DatasetTableModel::*react)()) {
        event = [previous = event, weak, react](db::Dataset& sender) {
            if (previous)
                previous(sender);
            if (auto alive = weak.lock(); alive && *alive)
                ((*alive)->*react)();
        };
    };
    chain(dataset_->afterOpen, &DatasetTableModel::refresh);
    chain(dataset_->afterClose, &DatasetTableModel::refresh);
    chain(dataset_->afterPost, &DatasetTableModel::followPost);
    chain(dataset_->afterDelete, &DatasetTableModel::refresh);
    chain(dataset_->afterCancel, &DatasetTableModel::refresh);
    dataset_->afterScroll = [previous = dataset_->afterScroll, weak](db::Dataset& sender) {
        if (previous)
            previous(sender);
        if (auto alive = weak.lock(); alive && *alive)
            emit(*alive)->cursorMoved(sender.recNo() - 1);
    };
}

void DatasetTableModel::rowChanged(int row) {
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DatasetTableModel::cellChanged(int row, int column) {
    const QModelIndex cell = index(row, column);
    if (cell.isValid())
        emit dataChanged(cell, cell);
}

void DatasetTableModel::refresh() {
    beginResetModel();
    if (allFields_) {
        std::vector<GridColumn> columns;
        if (dataset_->active()) {
            for (const db::Field& field : dataset_->fields())
                columns.push_back({field.name(), QString::fromStdString(field.name())});
        }
        columns_ = std::move(columns);
    }
    shownRows_ = rowCount();
    endResetModel();
    if (dataset_->active() && !dataset_->isEmpty())
        emit cursorMoved(dataset_->recNo() - 1);
}

// A post that adds no row changes only values: the view keeps its current cell
// and the editor that is handing its value over, so Tab moves on from there.
void DatasetTableModel::followPost() {
    const int rows = rowCount();
    if (rows != shownRows_) {
        refresh();
        return;
    }
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
    emit cursorMoved(dataset_->recNo() - 1);
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !dataset_->active())
        return 0;
    return dataset_->recordCount();
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

const db::Field* DatasetTableModel::fieldOf(int column) const {
    if (!dataset_->active() || column < 0 || column >= columnCount())
        return nullptr;
    return dataset_->findField(columns_[static_cast<size_t>(column)].fieldName);
}

const db::Value& DatasetTableModel::valueAt(int row, int column) const {
    const db::Field* field = fieldOf(column);
    const bool editingThisRow =
        dataset_->state() == db::Dataset::State::Edit && dataset_->recNo() == row + 1;
    if (editingThisRow)
        return dataset_->currentValue(field->index());
    return dataset_->rowValues(static_cast<size_t>(row)).at(field->index());
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const {
    const db::Field* field = fieldOf(index.column());
    if (!index.isValid() || !field || index.row() >= rowCount())
        return {};
    const db::Value& value = valueAt(index.row(), index.column());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return displayText(value, field->type());
        case ValueRole:
            return rawValue(value);
        case Qt::TextAlignmentRole:
            return isRightAligned(field->type()) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                 : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columns_[static_cast<size_t>(section)].caption;
    return {};
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const bool editable = !readOnly_ && fieldOf(index.column()) &&
                          (!cellEditable_ || cellEditable_(index.row(), index.column()));
    return editable ? flags | Qt::ItemIsEditable : flags;
}

bool DatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const db::Field* field = fieldOf(index.column());
    if (!field || (role != Qt::EditRole && role != ValueRole))
        return false;
    bool stored = false;
    runGuarded([&] {
        if (dataset_->recNo() != index.row() + 1)
            dataset_->setRecNo(index.row() + 1);
        dataset_->edit();
        try {
            dataset_->fieldByName(field->name()).setValue(fromVariant(value));
            dataset_->post();
        } catch (...) {
            dataset_->cancel();
            throw;
        }
        stored = true;
    });
    return stored;
}

void DatasetTableModel::linkView(QAbstractItemView& view) {
    QAbstractItemView* target = &view;
    connect(this, &DatasetTableModel::cursorMoved, target, [target, this](int row) {
        const QModelIndex current = target->currentIndex();
        if (current.row() != row)
            target->setCurrentIndex(index(row, current.isValid() ? current.column() : 0));
    });
    connect(view.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                const bool browsing = dataset_->state() == db::Dataset::State::Browse;
                if (browsing && current.isValid() && dataset_->recNo() != current.row() + 1)
                    dataset_->setRecNo(current.row() + 1);
            });
    if (dataset_->active() && !dataset_->isEmpty())
        view.setCurrentIndex(index(dataset_->recNo() - 1, 0));
}

}  // namespace framework
