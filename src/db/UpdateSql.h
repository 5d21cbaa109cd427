#pragma once

#include <vector>

#include "db/Command.h"

namespace db {

class Dataset;

// The statements that write a dataset's cached changes back: each parameter
// named after a field gets the row's new value, OLD_ + field name its old one.
// A statement holding only blanks or comments does nothing.
class UpdateSql {
public:
    enum class Kind { Modify, Insert, Delete };

    SqlLines& modifySql() { return modify_.sql(); }
    SqlLines& insertSql() { return insert_.sql(); }
    SqlLines& deleteSql() { return delete_.sql(); }
    Command& statement(Kind kind);

    // Runs the statement of `kind` for one row of `dataset` on its database.
    void apply(Kind kind, Dataset& dataset, const std::vector<Value>& newValues,
               const std::vector<Value>& oldValues, const std::string& databaseName);

private:
    Command modify_, insert_, delete_;
};

}  // namespace db
