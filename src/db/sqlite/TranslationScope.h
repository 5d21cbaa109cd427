#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/Driver.h"
#include "db/sqlite/SqlAst.h"

namespace db::sqlite {

// The columns a table, view or subquery offers, by their Oracle names.
class ColumnSet {
public:
    explicit ColumnSet(std::vector<ColumnInfo> columns) : columns_(std::move(columns)) {}
    const std::vector<ColumnInfo>& columns() const { return columns_; }
    // Tables are narrow enough that a scan beats building an index per statement.
    const ColumnInfo* find(const std::string& name) const {
        for (const ColumnInfo& column : columns_) {
            if (column.name == name)
                return &column;
        }
        return nullptr;
    }

private:
    std::vector<ColumnInfo> columns_;
};

// One entry of a FROM list: the name it is known by (its alias, or the bare
// table name; empty for a subquery without alias) and its columns.
struct Source {
    std::optional<ast::Ident> exposed;
    const ColumnSet* columns = nullptr;
    bool joinedByName = false;  // USING or NATURAL: shared columns are not ambiguous
};

// The sources a query block sees, then those of the blocks around it.
struct Scope {
    const Scope* outer = nullptr;
    std::vector<Source> sources;
};

// A name the PL/SQL block around a statement offers it. Oracle looks such a
// name up only where no column of any query block in scope has it.
struct BlockName {
    enum class Kind { Value, Boolean, Record };
    std::string name;  // upper case
    Kind kind = Kind::Value;
    FieldType type = FieldType::Unknown;  // a Value's declared type
};

// A block name a translated statement reads. Its placeholders follow the
// statement's own parameters: ?P+1 for the first reference, and so on.
struct BlockReference {
    size_t name = 0;    // index into the statement's block names
    std::string field;  // a record's field, upper case
    bool operator==(const BlockReference&) const = default;
};

}  // namespace db::sqlite
