#pragma once

#include <stdexcept>
#include <string>

namespace db {

// The error kinds every layer raises. Handlers catch by kind, never more than
// their own rule asks for.

// The silent abort: ends an operation without any report.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// A general error with a message for the user.
class GeneralError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failed conversion, carrying the platform's conversion message.
class ConversionError : public GeneralError {
public:
    using GeneralError::GeneralError;
};

// An error reported by the database, carrying the database's own message
// ("ORA-00942: table or view does not exist"). Never holds statement text.
class DatabaseError : public GeneralError {
public:
    explicit DatabaseError(const std::string& message, int code = 0)
        : GeneralError(message), code_(code) {}
    // The ORA number when the message is an Oracle error, 0 otherwise.
    int code() const { return code_; }

private:
    int code_;
};

}  // namespace db
