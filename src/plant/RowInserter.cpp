#include "plant/RowInserter.h"

#include "db/Exceptions.h"

namespace plant {

RowInserter::RowInserter(sqlite3* db, std::string_view table,
                         std::initializer_list<std::string_view> columns)
    : columnCount_(columns.size()), statement_(db, insertText(table, columns)) {}

std::string RowInserter::insertText(std::string_view table,
                                    std::initializer_list<std::string_view> columns) {
    std::string names;
    std::string marks;
    for (std::string_view column : columns) {
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += column;
        marks += '?';
    }
    return "INSERT INTO " + std::string(table) + " (" + names + ") VALUES (" + marks + ")";
}

void RowInserter::insert(const Row& row) {
    if (row.size() != columnCount_) {
        throw db::GeneralError("Linha com " + std::to_string(row.size()) + " valores para " +
                               std::to_string(columnCount_) + " colunas");
    }
    for (size_t i = 0; i < row.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        std::visit(
            [&](const auto& value) {
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::nullptr_t>) {
                    statement_.bindNull(index);
                } else {
                    statement_.bind(index, value);
                }
            },
            row[i]);
    }
    statement_.run();
}

void RowInserter::insertAll(const std::vector<Row>& rows) {
    for (const Row& row : rows)
        insert(row);
}

}  // namespace plant
