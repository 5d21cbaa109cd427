#include "db/Dataset.h"

#include <algorithm>
#include <set>

#include "db/Exceptions.h"
#include "db/SameName.h"
#include "db/Tokenizer.h"
#include "db/UpdateSql.h"

namespace db {

namespace {

// Beyond this many fields a name lookup builds a map; below it a scan is faster.
constexpr size_t kFieldMapThreshold = 16;

bool isTextType(FieldType type) {
    return type == FieldType::String || type == FieldType::FixedChar ||
           type == FieldType::WideString || type == FieldType::Memo || type == FieldType::FmtMemo ||
           type == FieldType::OraClob;
}

bool isNumberType(FieldType type) {
    switch (type) {
        case FieldType::Smallint:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::Largeint:
        case FieldType::AutoInc:
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::BCD:
        case FieldType::FMTBcd:
            return true;
        default:
            return false;
    }
}

bool isDateType(FieldType type) {
    return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime ||
           type == FieldType::TimeStamp;
}

bool matches(const Value& stored, FieldType type, const Value& wanted, bool caseInsensitive) {
    if (wanted.isEmpty() || stored.isEmpty())
        return wanted.isEmpty() && stored.isEmpty();
    if (isNumberType(type) || (stored.isNumber() && wanted.isNumber())) {
        return stored.asFloat() == wanted.asFloat();
    }
    if (isDateType(type))
        return stored.asDateTime() == wanted.asDateTime();
    if (isTextType(type) || stored.kind() == Value::Kind::Text) {
        std::string a = stored.asString();
        std::string b = wanted.asString();
        return caseInsensitive ? upperAscii(a) == upperAscii(b) : a == b;
    }
    return stored == wanted;
}

// Repeated result names get an underscore and a counter (the second X1 is
// X1_1, the third X1_2), so every field can be found by its name.
std::vector<std::string> uniqueFieldNames(const std::vector<ColumnInfo>& columns) {
    std::vector<std::string> names;
    names.reserve(columns.size());
    std::set<std::string> taken;
    for (const ColumnInfo& column : columns) {
        std::string name = column.name;
        for (int counter = 1; !taken.insert(upperAscii(name)).second; ++counter) {
            name = column.name + "_" + std::to_string(counter);
        }
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace

void Dataset::open() {
    if (active())
        return;
    fire(beforeOpen);
    StatementResult result = fetch();
    std::vector<std::string> names = uniqueFieldNames(result.columns);
    fields_.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        fields_.emplace_back(*this, i, std::move(names[i]), result.columns[i].type);
    }
    nullRow_.assign(fields_.size(), Value::null());
    rows_.reserve(result.rows.size());
    for (size_t i = 0; i < result.rows.size(); ++i) {
        rows_.push_back(Row{std::move(result.rows[i]), {}, UpdateStatus::Unmodified, false, i});
    }
    cursor_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
    setState(State::Browse);
    fire(afterOpen);
    if (!rows_.empty())
        fire(afterScroll);
}

void Dataset::close() {
    if (!active())
        return;
    fire(beforeClose);
    setState(State::Inactive);
    fields_.clear();
    fieldIndex_.clear();
    rows_.clear();
    deleted_.clear();
    buffer_.clear();
    nullRow_.clear();
    cursor_ = 0;
    bof_ = eof_ = true;
    fire(afterClose);
}

void Dataset::setState(State state) {
    if (state == state_)
        return;
    state_ = state;
    fire(onStateChange);
}

void Dataset::checkActive() const {
    if (!active())
        throw DatabaseError("Cannot perform this operation on a closed dataset");
}

void Dataset::checkCanModify() const {
    if (!cachedUpdates && !updateObject) {
        throw DatabaseError("Cannot modify a read-only dataset");
    }
}

void Dataset::checkBrowseMode() {
    checkActive();
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    if (modified_) {
        post();
    } else {
        cancel();
    }
}

void Dataset::first() {
    checkBrowseMode();
    fire(beforeScroll);
    cursor_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
    fire(afterScroll);
}

void Dataset::last() {
    checkBrowseMode();
    fire(beforeScroll);
    cursor_ = rows_.empty() ? 0 : rows_.size() - 1;
    eof_ = true;
    bof_ = rows_.empty();
    fire(afterScroll);
}

int Dataset::moveBy(int distance) {
    checkBrowseMode();
    fire(beforeScroll);
    int moved = 0;
    if (distance > 0 && !eof_) {
        bof_ = false;
        size_t room = rows_.size() - 1 - cursor_;
        size_t step = std::min(static_cast<size_t>(distance), room);
        cursor_ += step;
        moved = static_cast<int>(step);
        eof_ = step < static_cast<size_t>(distance);
    } else if (distance < 0 && !bof_) {
        eof_ = false;
        size_t step = std::min(static_cast<size_t>(-static_cast<int64_t>(distance)), cursor_);
        cursor_ -= step;
        moved = -static_cast<int>(step);
        bof_ = step < static_cast<size_t>(-static_cast<int64_t>(distance));
    }
    fire(afterScroll);
    return moved;
}

void Dataset::setRecNo(int recNo) {
    checkBrowseMode();
    if (recNo < 1 || recNo > recordCount())
        return;
    fire(beforeScroll);
    scrollTo(static_cast<size_t>(recNo - 1));
    fire(afterScroll);
}

void Dataset::scrollTo(size_t row) {
    cursor_ = row;
    bof_ = eof_ = false;
}

bool Dataset::locate(std::string_view fieldName, const Value& value, bool caseInsensitive) {
    checkBrowseMode();
    const Field& field = fieldByName(fieldName);
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (matches(rows_[i].values[field.index()], field.type(), value, caseInsensitive)) {
            fire(beforeScroll);
            scrollTo(i);
            fire(afterScroll);
            return true;
        }
    }
    return false;
}

Field* Dataset::findField(std::string_view name) {
    if (fields_.size() <= kFieldMapThreshold) {
        for (Field& f : fields_) {
            if (sameName(f.name(), name))
                return &f;
        }
        return nullptr;
    }
    if (fieldIndex_.empty()) {
        for (const Field& f : fields_)
            fieldIndex_.try_emplace(upperAscii(f.name()), f.index());
    }
    auto it = fieldIndex_.find(upperAscii(name));
    return it == fieldIndex_.end() ? nullptr : &fields_[it->second];
}

Field& Dataset::fieldByName(std::string_view name) {
    Field* f = findField(name);
    if (!f)
        throw DatabaseError("Field '" + std::string(name) + "' not found");
    return *f;
}

const Value& Dataset::currentValue(size_t index) const {
    if (state_ == State::Edit || state_ == State::Insert)
        return buffer_.at(index);
    if (rows_.empty())
        return nullRow_.at(index);
    return rows_[cursor_].values.at(index);
}

const Value& Dataset::currentOldValue(size_t index) const {
    if (state_ == State::Insert || rows_.empty())
        return nullRow_.at(index);
    return oldValuesOf(rows_[cursor_]).at(index);
}

const std::vector<Value>& Dataset::oldValuesOf(const Row& row) const {
    if (row.status == UpdateStatus::Inserted)
        return nullRow_;
    return row.original.empty() ? row.values : row.original;
}

void Dataset::setCurrentValue(size_t index, Value value) {
    if (state_ != State::Edit && state_ != State::Insert) {
        throw DatabaseError("Dataset not in edit or insert mode");
    }
    buffer_.at(index) = std::move(value);
    modified_ = true;
}

void Dataset::edit() {
    checkActive();
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (rows_.empty())
        return insert();
    checkCanModify();
    fire(beforeEdit);
    buffer_ = rows_[cursor_].values;
    modified_ = false;
    setState(State::Edit);
    fire(afterEdit);
}

void Dataset::beginInsert(bool atEnd) {
    checkBrowseMode();
    checkCanModify();
    fire(beforeInsert);
    fire(beforeScroll);
    buffer_.assign(fields_.size(), Value::null());
    insertAt_ = atEnd || rows_.empty() ? rows_.size() : cursor_;
    setState(State::Insert);
    try {
        fire(onNewRecord);
    } catch (...) {
        buffer_.clear();
        setState(State::Browse);
        throw;
    }
    modified_ = false;
    fire(afterInsert);
    fire(afterScroll);
}

void Dataset::post() {
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    fire(beforePost);
    storePostedRow();
    buffer_.clear();
    modified_ = false;
    setState(State::Browse);
    fire(afterPost);
}

void Dataset::storePostedRow() {
    if (state_ == State::Insert) {
        Row row{buffer_, {}, UpdateStatus::Inserted, false, kNotFetched};
        if (!cachedUpdates) {
            applyNow(row, UpdateStatus::Inserted);
            row.status = UpdateStatus::Unmodified;
        }
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(insertAt_), std::move(row));
        scrollTo(insertAt_);
        return;
    }
    Row& row = rows_[cursor_];
    if (!cachedUpdates) {
        Row changed{buffer_, row.values, UpdateStatus::Modified, false, row.fetchIndex};
        applyNow(changed, UpdateStatus::Modified);
        row.values = std::move(buffer_);
        return;
    }
    // Once applied, the database holds the row's values: they become the old ones.
    if (row.status == UpdateStatus::Unmodified || row.applied) {
        row.original = std::move(row.values);
        row.status = UpdateStatus::Modified;
        row.applied = false;
    }
    row.values = std::move(buffer_);
}

void Dataset::cancel() {
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    fire(beforeCancel);
    bool wasInsert = state_ == State::Insert;
    buffer_.clear();
    modified_ = false;
    setState(State::Browse);
    fire(afterCancel);
    if (wasInsert)
        fire(afterScroll);
}

void Dataset::deleteRecord() {
    checkActive();
    if (state_ == State::Insert)
        return cancel();
    if (rows_.empty())
        throw DatabaseError("Cannot perform this operation on an empty dataset");
    checkCanModify();
    fire(beforeDelete);
    fire(beforeScroll);
    Row& row = rows_[cursor_];
    if (!cachedUpdates) {
        applyNow(row, UpdateStatus::Deleted);
    } else if (row.status != UpdateStatus::Inserted || row.applied) {
        if (row.original.empty() || row.applied)
            row.original = row.values;
        row.status = UpdateStatus::Deleted;
        row.applied = false;
        deleted_.push_back(std::move(row));
    }
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(cursor_));
    if (cursor_ >= rows_.size() && cursor_ > 0)
        --cursor_;
    bof_ = eof_ = rows_.empty();
    buffer_.clear();
    modified_ = false;
    setState(State::Browse);
    fire(afterDelete);
    fire(afterScroll);
}

Dataset::UpdateStatus Dataset::updateStatus() const {
    if (state_ == State::Insert)
        return UpdateStatus::Inserted;
    if (rows_.empty())
        return UpdateStatus::Unmodified;
    return rows_[cursor_].status;
}

bool Dataset::updatesPending() const {
    if (!deleted_.empty())
        return true;
    return std::any_of(rows_.begin(), rows_.end(),
                       [](const Row& r) { return r.status != UpdateStatus::Unmodified; });
}

void Dataset::applyNow(const Row& row, UpdateStatus status) {
    if (!updateObject)
        return;
    UpdateSql::Kind kind = status == UpdateStatus::Inserted  ? UpdateSql::Kind::Insert
                           : status == UpdateStatus::Deleted ? UpdateSql::Kind::Delete
                                                             : UpdateSql::Kind::Modify;
    const std::vector<Value>& oldValues = status == UpdateStatus::Inserted
                                              ? nullRow_
                                              : (row.original.empty() ? row.values : row.original);
    updateObject->apply(kind, *this, row.values, oldValues, databaseName());
}

void Dataset::applyRow(Row& row) {
    if (row.status == UpdateStatus::Unmodified || row.applied)
        return;
    if (!updateObject)
        throw DatabaseError("No update object to apply the cached updates");
    applyNow(row, row.status);
    row.applied = true;
}

void Dataset::applyUpdates() {
    checkBrowseMode();
    // Deletes first, so a row deleted and inserted again with the same key
    // does not collide with itself.
    for (Row& row : deleted_)
        applyRow(row);
    for (Row& row : rows_)
        applyRow(row);
}

void Dataset::commitUpdates() {
    checkBrowseMode();
    deleted_.clear();
    for (Row& row : rows_) {
        row.status = UpdateStatus::Unmodified;
        row.applied = false;
        row.original.clear();
        row.original.shrink_to_fit();
    }
}

void Dataset::cancelUpdates() {
    checkBrowseMode();
    std::erase_if(rows_, [](const Row& r) { return r.fetchIndex == kNotFetched; });
    for (Row& row : deleted_) {
        if (row.fetchIndex != kNotFetched)
            rows_.push_back(std::move(row));
    }
    deleted_.clear();
    for (Row& row : rows_) {
        if (!row.original.empty())
            row.values = std::move(row.original);
        row.original.clear();
        row.status = UpdateStatus::Unmodified;
        row.applied = false;
    }
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const Row& a, const Row& b) { return a.fetchIndex < b.fetchIndex; });
    cursor_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
}

void Dataset::setRowValue(size_t row, size_t field, Value value) {
    rows_.at(row).values.at(field) = value;
    // A post of the row being edited must not bring the old value back.
    if (row == cursor_ && state_ == State::Edit)
        buffer_.at(field) = std::move(value);
}

}  // namespace db
