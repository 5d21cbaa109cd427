#pragma once

#include <cstdint>
#include <string>

#include "db/Dataset.h"
#include "db/Statement.h"

namespace db {

// A dataset whose rows come from a statement on a named database. Changing
// the statement text closes it.
class Query : public Dataset, public Statement {
public:
    explicit Query(std::string databaseName = {}) : Statement(std::move(databaseName)) {}

    // Runs the statement without opening the dataset; returns the rows it changed.
    int64_t execSQL() { return run().rowsAffected; }

    const std::string& databaseName() const override { return Statement::databaseName(); }

protected:
    StatementResult fetch() override { return run(); }
    void textChanged() override { close(); }
};

}  // namespace db
