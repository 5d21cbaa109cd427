#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/Driver.h"
#include "db/Field.h"

namespace db {

class UpdateSql;

// Rows fetched into memory at open, a cursor over them, and editing in
// memory. With cached updates, post and delete only change memory until
// applyUpdates runs the update object's statements; without them a change is
// applied through the update object at once. Events fire in the platform's
// order; an Abort thrown by beforePost keeps the row in edit or insert.
class Dataset {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
    using Event = std::function<void(Dataset&)>;

    Dataset() = default;
    virtual ~Dataset() = default;
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeScroll, afterScroll;
    Event onNewRecord, beforeInsert, afterInsert;
    Event beforeEdit, afterEdit, beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete;
    // The data source's event: the state (inactive, browse, edit, insert) changed.
    Event onStateChange;

    bool cachedUpdates = false;
    UpdateSql* updateObject = nullptr;

    void open();
    void close();
    bool active() const { return state_ != State::Inactive; }
    State state() const { return state_; }

    void first();
    void last();
    void next() { moveBy(1); }
    void prior() { moveBy(-1); }
    // Moves up to `distance` rows; returns how many it moved (negative backwards).
    int moveBy(int distance);
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    // 1-based position of the current row; 0 when there is none.
    int recNo() const { return rows_.empty() ? 0 : static_cast<int>(cursor_) + 1; }
    void setRecNo(int recNo);
    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.empty() && state_ != State::Insert; }
    // Moves to the first row whose field equals `value`; false (and no move)
    // when none does.
    bool locate(std::string_view fieldName, const Value& value, bool caseInsensitive = false);

    size_t fieldCount() const { return fields_.size(); }
    Field& field(size_t index) { return fields_.at(index); }
    const std::vector<Field>& fields() const { return fields_; }
    // Any letter case. fieldByName raises DatabaseError "Field 'X' not found".
    Field* findField(std::string_view name);
    Field& fieldByName(std::string_view name);
    // The values of a visible row, without moving the cursor (for views).
    const std::vector<Value>& rowValues(size_t row) const { return rows_.at(row).values; }
    // Sets a value the caller computes (a count shown beside the fetched
    // ones) in a row, without moving the cursor and without caching a change.
    void setRowValue(size_t row, size_t field, Value value);

    void edit();
    void append() { beginInsert(true); }
    void insert() { beginInsert(false); }
    void post();
    void cancel();
    void deleteRecord();

    UpdateStatus updateStatus() const;
    bool updatesPending() const;
    // Runs the update object's statement for every cached change still not
    // applied; the cache stays until commitUpdates.
    void applyUpdates();
    void commitUpdates();
    // Drops every cached change: rows come back as they were fetched.
    void cancelUpdates();

    // Field access to the current row (its edit buffer while editing).
    const Value& currentValue(size_t index) const;
    const Value& currentOldValue(size_t index) const;
    void setCurrentValue(size_t index, Value value);

protected:
    // Fetches the rows; called by open.
    virtual StatementResult fetch() = 0;
    // The database that an update object's statements run on.
    virtual const std::string& databaseName() const = 0;

private:
    struct Row {
        std::vector<Value> values;
        std::vector<Value> original;  // before a cached change; empty when none
        UpdateStatus status = UpdateStatus::Unmodified;
        bool applied = false;
        size_t fetchIndex = 0;  // position at open; kNotFetched for new rows
    };
    static constexpr size_t kNotFetched = static_cast<size_t>(-1);

    void setState(State state);
    void fire(const Event& event) {
        if (event)
            event(*this);
    }
    void checkActive() const;
    void checkCanModify() const;
    void checkBrowseMode();
    void beginInsert(bool atEnd);
    void storePostedRow();
    void applyNow(const Row& row, UpdateStatus status);
    void applyRow(Row& row);
    void scrollTo(size_t row);
    const std::vector<Value>& oldValuesOf(const Row& row) const;

    State state_ = State::Inactive;
    std::vector<Field> fields_;
    std::unordered_map<std::string, size_t> fieldIndex_;  // built on demand for wide rows
    std::vector<Row> rows_;
    std::vector<Row> deleted_;
    std::vector<Value> buffer_;
    std::vector<Value> nullRow_;
    size_t cursor_ = 0;
    size_t insertAt_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;
};

}  // namespace db
