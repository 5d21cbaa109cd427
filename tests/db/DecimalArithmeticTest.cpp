#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialectConnection.h"

namespace {

using db::DateTime;
using db::Value;

struct Case {
    const char* expression;
    const char* oracle;
};

class DecimalArithmetic : public DialectConnection {
protected:
    void expectAll(std::initializer_list<Case> cases, const std::vector<Value>& params = {}) {
        for (const Case& c : cases)
            EXPECT_EQ(evaluated(c.expression, params), c.oracle) << c.expression;
    }
};

// Results are written to 17 digits: the double nearest the decimal shows.
TEST_F(DecimalArithmetic, ResultsOracleHoldsExactlyAreExact) {
    expectAll({
        {"0.1 + 0.2", "0.29999999999999999"},  // the double nearest 0.3
        {"CASE WHEN 0.1 + 0.2 = 0.3 THEN 'y' ELSE 'n' END", "'y'"},
        {"CASE WHEN 1.1 * 3 = 3.3 THEN 'y' ELSE 'n' END", "'y'"},
        {"to_char(0.1 + 0.2)", "'.3'"},
        {"1.15 - 1", "0.14999999999999999"},  // nearest 0.15
        {"4.35 * 100", "435"},
        {"0.3 / 0.1", "3"},
        {"3 * 1.1 - 3.3", "0"},
        {"0.1 + 0.2 + 0.3 - 0.6", "0"},
        {"1.1 * 3 / 3 * 2", "2.2000000000000002"},  // nearest 2.2
        {"10000000000 + 0.00001", "10000000000.00001"},
        {"10 / 4", "2.5"},
        {"9223372036854775807 + 1", "9.2233720368547758e+18"},
        {"NULL + 1", "NULL"},
    });
}

TEST_F(DecimalArithmetic, TotalsAreDecimal) {
    run("CREATE TABLE pesagem (peso NUMBER(10,3))");
    for (const char* peso : {"0.1", "0.2", "0.7"})
        run(std::string("INSERT INTO pesagem VALUES (") + peso + ")");
    EXPECT_EQ(answer("SELECT sum(peso) FROM pesagem WHERE peso < 0.5"), "0.29999999999999999");
    EXPECT_EQ(answer("SELECT count(*) FROM pesagem HAVING sum(peso) = 1"), "3");
    EXPECT_EQ(answer("SELECT avg(peso) FROM pesagem WHERE peso < 0.5"), "0.14999999999999999");
}

TEST_F(DecimalArithmetic, OverflowAndDivisionByZeroRaiseOraclesErrors) {
    expectAll({
        {"1e125 * 100", "ORA-01426: numeric overflow"},
        {"-1e125 - 9e125", "ORA-01426: numeric overflow"},
        {"1e-100 / 1e-100", "1"},
        {"1e100 / 1e-30", "ORA-01426: numeric overflow"},
        {"1 / 0", "ORA-01476: divisor is equal to zero"},
    });
}

// Parameters bind in text order: the later date first.
TEST_F(DecimalArithmetic, DatesCountWholeSeconds) {
    const DateTime ten{45356 + 10.0 / 24};
    const DateTime eleven{45356 + 11.0 / 24};
    expectAll(
        {
            {"(:later - :earlier) * 24", "1"},
            {"(:later - :earlier) * 86400", "3600"},
            {"(:later - :earlier) * -1440", "-60"},
            {"CASE WHEN :later = :earlier + 1/24 THEN 'y' ELSE 'n' END", "'y'"},
        },
        {Value(eleven), Value(ten)});
    expectAll(
        {
            {"to_char(:d + 1/24, 'HH24:MI:SS')", "'11:00:00'"},
            {"to_char(1/24 + :d, 'HH24:MI:SS')", "'11:00:00'"},
            {"to_char(:d - 1/86400, 'HH24:MI:SS')", "'09:59:59'"},
        },
        {Value(ten)});
}

}  // namespace
