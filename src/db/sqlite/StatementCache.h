#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "db/Driver.h"
#include "db/sqlite/PlsqlBlock.h"
#include "db/sqlite/SqlTranslator.h"
#include "db/sqlite/StatementHandle.h"

namespace db::sqlite {

// How a result column's cells are read.
enum class CellReading { ByStorage, AsNumber, AsDate, AsText, AsBytes };

// What the connection learnt about one statement text: how to run it, and for
// SQL its translation and a prepared statement kept for the next run.
struct CachedStatement {
    enum class Kind { Sql, Block, Commit, Rollback };
    Kind kind = Kind::Sql;
    Translation translation;
    std::shared_ptr<const Block> block;

    StatementHandle prepared;
    bool running = false;  // the prepared statement is stepping (a routine re-entered)
    bool resultKnown = false;
    std::vector<ColumnInfo> columns;
    std::vector<CellReading> readings;
    size_t lastRowCount = 0;  // sizes the next run's row list
};

// Statements by text, the least recently used dropped beyond the capacity.
// Entries are shared so a statement still running survives being dropped.
class StatementCache {
public:
    explicit StatementCache(size_t capacity) : capacity_(capacity) {}

    std::shared_ptr<CachedStatement> find(std::string_view text);
    void insert(std::string_view text, std::shared_ptr<CachedStatement> statement);
    void clear();

private:
    using Entries = std::list<std::pair<std::string, std::shared_ptr<CachedStatement>>>;
    size_t capacity_;
    Entries entries_;                                                 // most recent first
    std::unordered_map<std::string_view, Entries::iterator> byText_;  // keys view entries_' texts
};

}  // namespace db::sqlite
