#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "plant/SqliteStatement.h"

struct sqlite3;

namespace plant {

// One value of a data row: null, integer, number or text.
using Cell = std::variant<std::nullptr_t, int64_t, double, std::string>;
using Row = std::vector<Cell>;

// Inserts rows into one table through a single prepared statement. Table and
// column names are program constants.
class RowInserter {
public:
    RowInserter(sqlite3* db, std::string_view table,
                std::initializer_list<std::string_view> columns);

    void insert(const Row& row);
    void insertAll(const std::vector<Row>& rows);

private:
    static std::string insertText(std::string_view table,
                                  std::initializer_list<std::string_view> columns);

    size_t columnCount_;
    SqliteStatement statement_;
};

}  // namespace plant
