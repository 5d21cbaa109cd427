#pragma once

#include <string>

#include "db/Driver.h"
#include "db/ParamList.h"
#include "db/SqlLines.h"

namespace db {

// A statement text (as lines), its parameters and the name of the database it
// runs on. Parameters are parsed once per change of the text and keep their
// values by name across changes.
class Statement {
public:
    explicit Statement(std::string databaseName = {});
    virtual ~Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    SqlLines& sql() { return sql_; }
    const SqlLines& sql() const { return sql_; }
    void setText(std::string_view text) { sql_.setText(text); }
    // The lines, each followed by CR LF: the text that goes to the database.
    const std::string& text();

    ParamList& params();
    Param& paramByName(std::string_view name) { return params().byName(name); }

    const std::string& databaseName() const { return databaseName_; }
    void setDatabaseName(std::string name) { databaseName_ = std::move(name); }

    // True when the text holds nothing but blanks and comments.
    bool isBlank();

    // Runs the text on its database with the parameters' bound values.
    StatementResult run();

protected:
    // Called after every change of the text.
    virtual void textChanged() {}

private:
    void parse();

    SqlLines sql_;
    std::string databaseName_;
    std::string text_;
    ParamList params_;
    bool parsed_ = true;
    bool blank_ = true;
};

}  // namespace db
