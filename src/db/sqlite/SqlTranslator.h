#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/Driver.h"

namespace db::sqlite {

class Catalog;
class ServerObjects;

struct Translation {
    enum class Kind { Query, Dml, Ddl };
    Kind kind = Kind::Query;
    // SQLite text. The Oracle text's parameter occurrences become ?1..?N in
    // text order (a name written twice is two placeholders).
    std::string sql;
    int parameterCount = 0;
    // For a query: every result column, with the name Oracle would report and
    // the type carried through the expression.
    std::vector<ColumnInfo> columns;
};

// Translates one Oracle SQL statement (not a block, not SET ROLE/COMMIT/ROLLBACK)
// into SQLite. Raises DatabaseError with Oracle's text for what Oracle would
// refuse and ORA-03001 naming any construct the dialect does not support.
Translation translateSql(std::string_view oracleText, Catalog& catalog,
                         const ServerObjects& objects);

}  // namespace db::sqlite
