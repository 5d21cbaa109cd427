#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "db/Exceptions.h"
#include "db/sqlite/SqliteConnection.h"

namespace {

using db::DatabaseError;
using db::Value;
using db::sqlite::SqliteConnection;

// Statements Oracle refuses, with the error Oracle raises for each.
class OracleRefusals : public ::testing::Test {
protected:
    SqliteConnection c{db::ConnectParams{{"SERVER NAME", ":memory:"}}};

    void SetUp() override {
        ASSERT_EQ(sqlite3_exec(c.handle(),
                               "CREATE TABLE T (A NUMBER, B NUMBER, C VARCHAR2(10));"
                               "INSERT INTO T VALUES (1, 10, 'x'), (2, 10, 'y'), (3, 20, 'y');"
                               "CREATE TABLE PAI (ID NUMBER PRIMARY KEY);"
                               "CREATE TABLE FILHO (ID NUMBER, PAI_ID NUMBER REFERENCES PAI);"
                               "INSERT INTO PAI VALUES (1), (2);"
                               "INSERT INTO FILHO VALUES (1, 1);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }

    std::string outcome(const std::string& sql) {
        try {
            db::StatementResult r = c.execute(sql, {});
            if (r.rows.empty())
                return "no rows";
            const Value& v = r.rows.at(0).at(0);
            return v.isNull() ? "null" : v.asString();
        } catch (const DatabaseError& e) {
            return e.what();
        }
    }
};

constexpr const char* k01427 = "ORA-01427: single-row subquery returns more than one row";

TEST_F(OracleRefusals, AScalarSubqueryOfAnyShapeYieldsOneRowAtMost) {
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT (SELECT a FROM t) FROM dual", k01427},
        {"SELECT (SELECT a FROM t WHERE a = 1 UNION SELECT 5 FROM dual) FROM dual", k01427},
        {"SELECT (SELECT a FROM t WHERE a = 1 UNION SELECT 1 FROM dual) FROM dual", "1"},
        {"SELECT (SELECT DISTINCT b FROM t) FROM dual", k01427},
        {"SELECT (SELECT DISTINCT b FROM t WHERE a < 3) FROM dual", "10"},
        {"SELECT (SELECT count(*) FROM t GROUP BY b) FROM dual", k01427},
        {"SELECT (SELECT count(*) FROM t GROUP BY b HAVING count(*) > 1) FROM dual", "2"},
        {"SELECT (SELECT a FROM t ORDER BY a) FROM dual", k01427},
        {"SELECT (SELECT a FROM t WHERE a > 5 ORDER BY a) FROM dual", "null"},
        {"SELECT 1 FROM dual WHERE 1 = (SELECT a FROM t UNION ALL SELECT a FROM t)", k01427},
        {"SELECT a FROM t x WHERE b = (SELECT max(b) FROM t UNION SELECT x.b FROM dual)", k01427},
        {"SELECT a FROM t x WHERE 20 = (SELECT x.b FROM dual UNION SELECT x.b FROM dual)", "3"},
    };
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(outcome(sql), expected) << sql;
}

TEST_F(OracleRefusals, ASelectedColumnMustBeGroupedOrAggregated) {
    constexpr const char* k00979 = "ORA-00979: not a GROUP BY expression";
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT b, a FROM t GROUP BY b", k00979},
        {"SELECT a + b FROM t GROUP BY a", k00979},
        {"SELECT * FROM t GROUP BY a", k00979},
        {"SELECT b, max(a) + a FROM t GROUP BY b", k00979},
        {"SELECT a, count(*) FROM t", "ORA-00937: not a single-group group function"},
        {"SELECT b + 1, count(*) FROM t GROUP BY b + 1 ORDER BY 1", "11"},
        {"SELECT t.b FROM t GROUP BY b ORDER BY 1", "10"},
        {"SELECT upper(c) || '!' FROM t GROUP BY upper(c) ORDER BY 1", "X!"},
        {"SELECT b, (SELECT max(a) FROM t i WHERE i.b = t.b) FROM t GROUP BY b ORDER BY 1", "10"},
        {"SELECT sysdate - sysdate, count(*), 'k' FROM t", "0"},
    };
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(outcome(sql), expected) << sql;
}

TEST_F(OracleRefusals, ForeignKeysNameTheSideThatBrokeThem) {
    constexpr const char* kChild = "ORA-02292: integrity constraint violated - child record found";
    constexpr const char* kParent =
        "ORA-02291: integrity constraint violated - parent key not found";
    const std::pair<const char*, const char*> cases[] = {
        {"DELETE FROM pai WHERE id = 1", kChild},       {"DELETE pai", kChild},
        {"UPDATE pai SET id = 5 WHERE id = 1", kChild}, {"UPDATE filho SET pai_id = 9", kParent},
        {"INSERT INTO filho VALUES (2, 9)", kParent},   {"DELETE FROM pai WHERE id = 2", "no rows"},
    };
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(outcome(sql), expected) << sql;
    EXPECT_EQ(outcome("SELECT count(*) FROM pai"), "1");
}

}  // namespace
