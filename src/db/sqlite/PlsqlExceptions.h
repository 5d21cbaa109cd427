#pragma once

#include <string>
#include <string_view>

#include "db/Exceptions.h"

// The exceptions a PL/SQL block raises and catches. Oracle errors travel as
// DatabaseError; a predefined exception is the DatabaseError of its ORA code.
namespace db::sqlite::plsql {

// A user-declared exception raised by RAISE. Unhandled, it reads as Oracle's
// ORA-06510.
class UserException : public DatabaseError {
public:
    explicit UserException(int id)
        : DatabaseError("ORA-06510: PL/SQL: unhandled user-defined exception", 6510), id_(id) {}
    int id() const { return id_; }

private:
    int id_;
};

// The ORA code of a predefined exception name (upper case); 0 when the name is
// not one.
int predefinedExceptionCode(std::string_view name);

// The error Oracle raises for the predefined exception with this ORA code.
DatabaseError predefinedException(int code);

// ORA-06502, optionally with Oracle's detail ("character string buffer too small").
DatabaseError valueError(std::string_view detail = {});

}  // namespace db::sqlite::plsql
