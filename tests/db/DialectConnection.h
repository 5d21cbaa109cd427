#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "db/Exceptions.h"
#include "db/sqlite/SqliteConnection.h"

// An in-memory connection of the dialect, and its answers written so that a
// table of cases can state them: NULL, 5 (a whole number), 2.5 (a number to
// 17 digits, so inexact results show), 'text', date 45356.5 (a day count),
// or the error message.
class DialectConnection : public ::testing::Test {
protected:
    db::sqlite::SqliteConnection connection_{db::ConnectParams{{"SERVER NAME", ":memory:"}}};

    std::vector<std::vector<db::Value>> rows(const std::string& sql,
                                             const std::vector<db::Value>& params = {}) {
        return connection_.execute(sql, params).rows;
    }

    void run(const std::string& sql, const std::vector<db::Value>& params = {}) {
        connection_.execute(sql, params);
    }

    std::string answer(const std::string& sql, const std::vector<db::Value>& params = {}) {
        try {
            return shown(rows(sql, params).at(0).at(0));
        } catch (const db::DatabaseError& error) {
            return error.what();
        }
    }

    // The answer of "SELECT expression FROM dual".
    std::string evaluated(const std::string& expression,
                          const std::vector<db::Value>& params = {}) {
        return answer("SELECT " + expression + " FROM dual", params);
    }

    static std::string shown(const db::Value& value) {
        char text[40];
        switch (value.kind()) {
            case db::Value::Kind::Integer:
                return std::to_string(value.integer());
            case db::Value::Kind::Double:
                std::snprintf(text, sizeof text, "%.17g", value.real());
                return text;
            case db::Value::Kind::Text:
                return "'" + value.text() + "'";
            case db::Value::Kind::DateTime:
                std::snprintf(text, sizeof text, "date %.17g", value.dateTime().days);
                return text;
            default:
                return "NULL";
        }
    }
};
