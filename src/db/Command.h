#pragma once

#include <cstdint>

#include "db/Statement.h"

namespace db {

// A statement or block without a result set.
class Command : public Statement {
public:
    using Statement::Statement;
    // Runs it and returns the number of rows it changed.
    int64_t execute() { return run().rowsAffected; }
};

}  // namespace db
