#include "db/sqlite/PlsqlExceptions.h"

#include <array>

namespace db::sqlite::plsql {

namespace {

struct Predefined {
    std::string_view name;
    int code;
    std::string_view message;
};

constexpr std::array<Predefined, 6> kPredefined = {{
    {"NO_DATA_FOUND", 1403, "ORA-01403: no data found"},
    {"TOO_MANY_ROWS", 1422, "ORA-01422: exact fetch returns more than requested number of rows"},
    {"DUP_VAL_ON_INDEX", 1, "ORA-00001: unique constraint (.) violated"},
    {"ZERO_DIVIDE", 1476, "ORA-01476: divisor is equal to zero"},
    {"INVALID_NUMBER", 1722, "ORA-01722: invalid number"},
    {"VALUE_ERROR", 6502, "ORA-06502: PL/SQL: numeric or value error"},
}};

}  // namespace

int predefinedExceptionCode(std::string_view name) {
    for (const Predefined& p : kPredefined) {
        if (p.name == name)
            return p.code;
    }
    return 0;
}

DatabaseError predefinedException(int code) {
    for (const Predefined& p : kPredefined) {
        if (p.code == code)
            return DatabaseError(std::string(p.message), code);
    }
    return DatabaseError("ORA-" + std::to_string(code), code);
}

DatabaseError valueError(std::string_view detail) {
    std::string message = "ORA-06502: PL/SQL: numeric or value error";
    if (!detail.empty())
        message += ": " + std::string(detail);
    return DatabaseError(message, 6502);
}

}  // namespace db::sqlite::plsql
