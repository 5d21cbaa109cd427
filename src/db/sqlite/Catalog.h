#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/FieldType.h"

namespace db::sqlite {

// What the SQL translator asks the connection about tables. Table and column
// names are bare (no schema) and upper case.
class Catalog {
public:
    virtual ~Catalog() = default;
    // The table's columns in definition order with their field types; empty
    // when no such table (or view) exists.
    virtual std::vector<std::pair<std::string, FieldType>> tableColumns(
        const std::string& table) = 0;
    // The declared types of the table's columns, in the same order.
    virtual std::vector<std::string> declaredTypes(const std::string& /*table*/) { return {}; }
};

}  // namespace db::sqlite
