#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "plantdb/ParamValue.h"

namespace plantdb {

struct InitOptions {
    std::string file;
    bool demo = false;
    long long prelabels = 0;
};

struct SqlOptions {
    std::string file;
    std::string user = "VORNA";
    std::vector<NamedValue> params;
    std::string statement;  // "-" reads standard input
};

// Creates or upgrades a plant database, with the demo plant and extra
// pre-labels on request.
void runInit(const InitOptions& options);

// Runs one Oracle statement or block on an existing plant database and prints
// its rows.
void runSql(const SqlOptions& options, std::istream& in, std::ostream& out);

}  // namespace plantdb
