#include "db/sqlite/OracleFunctions.h"

#include "db/sqlite/OracleDate.h"
#include "db/sqlite/OracleDateFormat.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

struct Case {
    const char* expression;
    const char* expected;
};

// Evaluates expressions on an in-memory connection with the Oracle functions,
// in a session whose date format is 'DD/MM/YYYY HH24:MI:SS'. Results read as:
// NULL, 5 (integer), 5.0 (real), 'text', or the error message.
class OracleFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        nls_.dateFormat = "DD/MM/YYYY HH24:MI:SS";
        db::sqlite::registerOracleFunctions(db_, nls_);
    }
    void TearDown() override { sqlite3_close(db_); }

    std::string query(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            return sqlite3_errmsg(db_);
        std::string result = "no row";
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW)
            result = rendered(sqlite3_column_value(statement, 0));
        if (rc == SQLITE_ERROR)
            result = sqlite3_errmsg(db_);
        sqlite3_finalize(statement);
        return result;
    }

    void execute(const char* sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }

    void expectAll(std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            EXPECT_EQ(query(std::string("select ") + c.expression), c.expected) << c.expression;
        }
    }

    static std::string rendered(sqlite3_value* value) {
        switch (sqlite3_value_type(value)) {
            case SQLITE_NULL:
                return "NULL";
            case SQLITE_INTEGER:
                return std::to_string(sqlite3_value_int64(value));
            case SQLITE_FLOAT: {
                char text[32];
                std::snprintf(text, sizeof text, "%.15g", sqlite3_value_double(value));
                std::string real = text;
                return real.find_first_of(".en") == std::string::npos ? real + ".0" : real;
            }
            default:
                return "'" + std::string(reinterpret_cast<const char*>(sqlite3_value_text(value))) +
                       "'";
        }
    }

    db::sqlite::NlsSettings nls_;
    sqlite3* db_ = nullptr;
};

TEST_F(OracleFunctions, ConcatenationSkipsNullsAndWritesNumbersAsOracle) {
    expectAll({
        {"ora_concat('a', NULL, 'b')", "'ab'"},
        {"ora_concat('x', 1.5, 10, 0.5, -0.5)", "'x1.510.5-.5'"},
        {"ora_concat('', NULL)", "NULL"},
        {"ora_concat(0.1 + 0.2)", "'.3'"},
        {"ora_concat(1e-7, '|', 123456789012.25)", "'.0000001|123456789012.25'"},
        {"ora_nvl2('', 'set', 'unset')", "'unset'"},
        {"ora_nvl2(0, 'set', 'unset')", "'set'"},
    });
}

TEST_F(OracleFunctions, DivisionIsRealAndRefusesZero) {
    expectAll({
        {"ora_div(1, 2)", "0.5"},
        {"ora_div('3', 4)", "0.75"},
        {"ora_div(NULL, 0)", "NULL"},
        {"ora_div(1, 0)", "ORA-01476: divisor is equal to zero"},
        {"ora_div('x', 1)", "ORA-01722: invalid number"},
    });
}

TEST_F(OracleFunctions, SingleRowSubqueryTakesZeroOrOneRow) {
    execute(
        "create table t(k integer, v text); insert into t values (1, 'a'), (2, 'b'), (2, 'c');");
    expectAll({
        {"(select ora_single(v) from t where k = 1)", "'a'"},
        {"(select ora_single(v) from t where k = 3)", "NULL"},
        {"(select ora_single(v) from t where k = 2)",
         "ORA-01427: single-row subquery returns more than one row"},
    });
}

TEST_F(OracleFunctions, RoundingIsDecimalAndHalfAwayFromZero) {
    expectAll({
        {"ora_round_num(2.675, 2)", "2.68"},
        {"ora_round_num(1.005, 2)", "1.01"},
        {"ora_round_num(-2.5)", "-3.0"},
        {"ora_round_num(2.5)", "3.0"},
        {"ora_round_num(1250, -2)", "1300"},
        {"ora_round_num(-1250, -2)", "-1300"},
        {"ora_round_num(1249, -2)", "1200"},
        {"ora_round_num(1250.0, -2)", "1300.0"},
        {"ora_round_num(49, -2)", "0"},
        {"ora_round_num(5, 2)", "5.0"},
        {"ora_round_num(0.9999, 3)", "1.0"},
        {"ora_round_num(123.456, 1.9)", "123.5"},
        {"ora_round_num(NULL, 1)", "NULL"},
        {"ora_round_num(1, NULL)", "NULL"},
        {"ora_trunc_num(-1.7)", "-1.0"},
        {"ora_trunc_num(4.35 * 100)", "435.0"},
        {"ora_trunc_num(1.999, 2)", "1.99"},
        {"ora_trunc_num(1299, -2)", "1200"},
        {"ora_trunc_num('7.9')", "7.0"},
        {"ora_floor(-1.2)", "-2.0"},
        {"ora_floor(4.35 * 100)", "435.0"},
        {"ora_floor(7)", "7"},
        {"ora_ceil(1.2)", "2.0"},
        {"ora_ceil(-1.7)", "-1.0"},
        {"ora_ceil(0.1 * 3 * 10)", "3.0"},
    });
}

TEST_F(OracleFunctions, ArithmeticHelpersFollowOracle) {
    expectAll({
        {"ora_mod(11, 4)", "3"},
        {"ora_mod(-11, 4)", "-3"},
        {"ora_mod(11, 0)", "11"},
        {"ora_mod(5.5, 2)", "1.5"},
        {"ora_mod(0.3, 0.1)", "0.0"},
        {"ora_sign(-0.1)", "-1"},
        {"ora_sign(0)", "0"},
        {"ora_abs(-3)", "3"},
        {"ora_abs(-2.5)", "2.5"},
        {"ora_power(2, 10)", "1024.0"},
        {"ora_power(-8, 0.5)", "ORA-01428: argument '-8' is out of range"},
        {"ora_greatest(1, 12, 3)", "12"},
        {"ora_greatest(1, '12', 3)", "12"},
        {"ora_greatest('1', '12', '3')", "'3'"},
        {"ora_least(2.5, 1, 3)", "1"},
        {"ora_least('b', 'a', NULL)", "NULL"},
        {"ora_greatest(1, 'x')", "ORA-01722: invalid number"},
        {"ora_least()", "ORA-00938: not enough arguments for function"},
    });
}

TEST_F(OracleFunctions, TextFunctionsCountCharacters) {
    expectAll({
        {"ora_substr('abcdef', 2, 3)", "'bcd'"},
        {"ora_substr('abcdef', 0, 2)", "'ab'"},
        {"ora_substr('abcdef', -2)", "'ef'"},
        {"ora_substr('abcdef', -7)", "NULL"},
        {"ora_substr('abcdef', 7)", "NULL"},
        {"ora_substr('abcdef', 2, 0)", "NULL"},
        {"ora_substr('ação', 2, 2)", "'çã'"},
        {"ora_substr(12345, 2, 2)", "'23'"},
        {"ora_substr(NULL, 1)", "NULL"},
        {"ora_substr('abc', 2, 9e18)", "'bc'"},
        {"ora_length(ora_lpad('a', 1e12))", "32767"},
        {"ora_length('ação')", "4"},
        {"ora_length('')", "NULL"},
        {"ora_length(1.5)", "3"},
        {"ora_instr('abcabc', 'b')", "2"},
        {"ora_instr('abcabc', 'b', 3)", "5"},
        {"ora_instr('abcabc', 'b', 1, 2)", "5"},
        {"ora_instr('abcabc', 'b', -1)", "5"},
        {"ora_instr('abcabc', 'b', -3)", "2"},
        {"ora_instr('abcabc', 'bc', -1, 2)", "2"},
        {"ora_instr('aaa', 'aa', 1, 2)", "2"},
        {"ora_instr('abc', 'x')", "0"},
        {"ora_instr('ãbç', 'ç')", "3"},
        {"ora_instr('abc', 'b', 1, 0)", "ORA-01428: argument '0' is out of range"},
        {"ora_upper('ação é ÿ ő ı')", "'AÇÃO É Ÿ Ő I'"},
        {"ora_lower('AÇÃO É Ÿ Ő Ł')", "'ação é ÿ ő ł'"},
        {"ora_upper('×÷ß€')", "'×÷ß€'"},
        {"ora_trim('  a b  ')", "'a b'"},
        {"ora_trim('   ')", "NULL"},
        {"ora_ltrim('xxyab', 'xy')", "'ab'"},
        {"ora_rtrim('abçç', 'ç')", "'ab'"},
        {"ora_rtrim('ab  ')", "'ab'"},
        {"ora_lpad('7', 3, '0')", "'007'"},
        {"ora_lpad('abcdef', 3)", "'abc'"},
        {"ora_rpad('ab', 5, 'xy')", "'abxyx'"},
        {"ora_rpad('ç', 3)", "'ç  '"},
        {"ora_rpad(NULL, 3)", "NULL"},
        {"ora_lpad('a', 0)", "NULL"},
        {"ora_lpad('a', 3, '')", "NULL"},
        {"ora_replace('a-b-c', '-', '+')", "'a+b+c'"},
        {"ora_replace('a-b-c', '-')", "'abc'"},
        {"ora_replace('a-b', NULL, 'x')", "'a-b'"},
        {"ora_replace('--', '-', NULL)", "NULL"},
        {"ora_chr(65)", "'A'"},
        {"ora_chr(199)", "'Ç'"},
        {"hex(ora_chr(10))", "'0A'"},
    });
}

TEST_F(OracleFunctions, NumberToTextWithModels) {
    expectAll({
        {"ora_to_char_num(1234.5, '9990D00', 'NLS_NUMERIC_CHARACTERS='',.''')", "' 1234,50'"},
        {"ora_to_char_num(0.5, '9990D00')", "'    0.50'"},
        {"ora_to_char_num(-3, 'FM990')", "'-3'"},
        {"ora_to_char_num(-3, '990')", "'  -3'"},
        {"ora_to_char_num(12345, '990')", "'####'"},
        {"ora_to_char_num(1234567.891, 'FM9G999G990D000')", "'1,234,567.891'"},
        {"ora_to_char_num(1234567.891, '9G999G990D00', 'nls_numeric_characters = '',.''')",
         "' 1.234.567,89'"},
        {"ora_to_char_num(1234.5, '9,999.99')", "' 1,234.50'"},
        {"ora_to_char_num(12, '9,999')", "'    12'"},
        {"ora_to_char_num(0, '9999')", "'    0'"},
        {"ora_to_char_num(0.5, '99D99')", "'   .50'"},
        {"ora_to_char_num(1.5, 'FM9D99')", "'1.5'"},
        {"ora_to_char_num(1, 'FM9D99')", "'1.'"},
        {"ora_to_char_num(1.5, 'FM9D90')", "'1.50'"},
        {"ora_to_char_num(2.675, '0D00')", "' 2.68'"},
        {"ora_to_char_num(9.999, '0D00')", "'#####'"},
        {"ora_to_char_num(-0.001, '0D00')", "' 0.00'"},
        {"ora_to_char_num(5, '000')", "' 005'"},
        {"ora_to_char_num(12, 'S999')", "' +12'"},
        {"ora_to_char_num(-12, '999S')", "' 12-'"},
        {"ora_to_char_num(-12, '999MI')", "' 12-'"},
        {"ora_to_char_num(12, 'FM999MI')", "'12'"},
        {"ora_to_char_num(1.5)", "'1.5'"},
        {"ora_to_char_num(0.25)", "'.25'"},
        {"ora_to_char_num(42)", "'42'"},
        {"ora_to_char_num('3.50')", "'3.5'"},
        {"ora_to_char_num(NULL, '999')", "NULL"},
        {"ora_to_char_num(1, '99X')", "ORA-01481: invalid number format model"},
        {"ora_to_char_num(1, '9D9D9')", "ORA-01481: invalid number format model"},
        {"ora_to_char_num(1, '$999')", "'   $1'"},
        {"ora_to_char_num(1, '9', 'NLS_NUMERIC=''.,''')",
         "ORA-12702: invalid NLS parameter string used in SQL function"},
    });
}

TEST_F(OracleFunctions, TextToNumber) {
    expectAll({
        {"ora_to_number(' 12 ')", "12"},
        {"ora_to_number('-1.25')", "-1.25"},
        {"ora_to_number('.5')", "0.5"},
        {"ora_to_number('1e3')", "1000"},
        {"ora_to_number(7.5)", "7.5"},
        {"ora_to_number('')", "NULL"},
        {"ora_to_number('12a')", "ORA-01722: invalid number"},
        {"ora_to_number('1,5')", "ORA-01722: invalid number"},
        {"ora_to_number('1.234,5', '9G999D9', 'NLS_NUMERIC_CHARACTERS='',.''')", "1234.5"},
        {"ora_to_number('1,234.50', '9,999.99')", "1234.5"},
        {"ora_to_number('-12', '999')", "-12"},
        {"ora_to_number('12-', '999MI')", "-12"},
        {"ora_to_number('12345', '999')", "ORA-01722: invalid number"},
        {"ora_to_number('1.234', '9D99')", "ORA-01722: invalid number"},
    });
}

// Dates pass through TO_CHAR so the expected values read as dates.
TEST_F(OracleFunctions, DateArithmetic) {
    const char* f = "'DD/MM/YYYY HH24:MI:SS'";
    const auto d = [](const char* text) {
        return std::string("ora_to_date('") + text + "', 'DD/MM/YYYY HH24:MI:SS')";
    };
    const std::string cases[][2] = {
        {"ora_trunc_date(" + d("15/08/2024 13:45:10") + ")", "15/08/2024 00:00:00"},
        {"ora_trunc_date(" + d("15/08/2024 13:45:10") + ", 'mm')", "01/08/2024 00:00:00"},
        {"ora_trunc_date(" + d("15/08/2024 13:45:10") + ", 'YEAR')", "01/01/2024 00:00:00"},
        {"ora_trunc_date(" + d("15/08/2024 13:45:10") + ", 'HH24')", "15/08/2024 13:00:00"},
        {"ora_trunc_date(" + d("15/08/2024 13:45:10") + ", 'MI')", "15/08/2024 13:45:00"},
        {"ora_round_date(" + d("15/08/2024 12:00:00") + ")", "16/08/2024 00:00:00"},
        {"ora_round_date(" + d("15/08/2024 11:59:59") + ")", "15/08/2024 00:00:00"},
        {"ora_round_date(" + d("16/08/2024 00:00:00") + ", 'MM')", "01/09/2024 00:00:00"},
        {"ora_round_date(" + d("15/12/2024 23:00:00") + ", 'MONTH')", "01/12/2024 00:00:00"},
        {"ora_round_date(" + d("01/07/2024 00:00:00") + ", 'YYYY')", "01/01/2025 00:00:00"},
        {"ora_round_date(" + d("15/08/2024 13:30:00") + ", 'HH')", "15/08/2024 14:00:00"},
        {"ora_add_months(" + d("31/01/2024 08:30:00") + ", 1)", "29/02/2024 08:30:00"},
        {"ora_add_months(" + d("29/02/2024 00:00:00") + ", 12)", "28/02/2025 00:00:00"},
        {"ora_add_months(" + d("28/02/2023 00:00:00") + ", 1)", "31/03/2023 00:00:00"},
        {"ora_add_months(" + d("15/01/2024 00:00:00") + ", -13)", "15/12/2022 00:00:00"},
        {"ora_last_day(" + d("10/02/2023 10:00:00") + ")", "28/02/2023 10:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(query("select ora_to_char_date(" + c[0] + ", " + f + ")"), "'" + c[1] + "'")
            << c[0];
    }
    expectAll({
        {"ora_months_between(ora_to_date('31/03/2024'), ora_to_date('29/02/2024'))", "1.0"},
        {"ora_months_between(ora_to_date('15/03/2024'), ora_to_date('15/01/2024'))", "2.0"},
        {"ora_round_num(ora_months_between(ora_to_date('16/03/2024'), ora_to_date('01/03/2024')), "
         "6)",
         "0.483871"},
        {"ora_trunc_date(45000.75)", "45000.0"},
        {"ora_trunc_date(45000.75, 'Q')", "ORA-01899: bad precision specifier"},
        {"ora_trunc_date(NULL)", "NULL"},
    });
}

TEST_F(OracleFunctions, DateToText) {
    // 2 = 1 Jan 1900 (a Monday); 45518.5625 = 14 Aug 2024 13:30 (a Wednesday).
    expectAll({
        {"ora_to_char_date(45518.5625)", "'14/08/2024 13:30:00'"},
        {"ora_to_char_date(45518)", "'14/08/2024 00:00:00'"},
        {"ora_to_char_date(0)", "'30/12/1899 00:00:00'"},
        {"ora_to_char_date(61)", "'01/03/1900 00:00:00'"},
        {"ora_to_char_date(45518.5625, 'DD/MM/YY HH:MI PM')", "'14/08/24 01:30 PM'"},
        {"ora_to_char_date(45518.5625, 'YYYY-MM-DD\"T\"HH24:MI:SS')", "'2024-08-14T13:30:00'"},
        {"ora_to_char_date(45518.5625, 'Month')", "'August   '"},
        {"ora_to_char_date(45518.5625, 'FMMonth')", "'August'"},
        {"ora_to_char_date(45518.5625, 'DD MON RRRR')", "'14 AUG 2024'"},
        {"ora_to_char_date(45518.5625, 'Dy, D, DDD, fmDay')", "'Wed, 4, 227, Wednesday'"},
        {"ora_to_char_date(45294, 'FMDD/MM/YYYY')", "'3/1/2024'"},
        {"ora_to_char_date(45518.5625, 'am hh12')", "'pm 01'"},
        {"ora_to_char_date(2, 'DAY')", "'MONDAY   '"},
        {"ora_to_char_date(45518, 'DD/MM/YYYY X')", "ORA-01821: date format not recognized"},
        {"ora_to_char_date(45518, 'DD\"unclosed')", "ORA-01821: date format not recognized"},
        {"ora_to_char_date(NULL)", "NULL"},
        {"ora_to_char_date(1e10)",
         "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"ora_to_char_date(ora_add_months(0, 1e12))",
         "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
    });
}

TEST_F(OracleFunctions, TextToDate) {
    expectAll({
        {"ora_to_date('14/08/2024 13:30:00')", "45518.5625"},
        {"ora_to_date('14/08/2024')", "45518.0"},
        {"ora_to_date('14-8-2024', 'DD/MM/YYYY')", "45518.0"},
        {"ora_to_date('20240814', 'YYYYMMDD')", "45518.0"},
        {"ora_to_date('14 aug 2024', 'DD MON YYYY')", "45518.0"},
        {"ora_to_date('14 August 2024', 'DD MON YYYY')", "45518.0"},
        {"ora_to_date('14/08/24 01:30 PM', 'DD/MM/RR HH:MI AM')", "45518.5625"},
        {"ora_to_date('12:00 AM 14/08/2024', 'HH12:MI AM DD/MM/YYYY')", "45518.0"},
        {"ora_to_date('227 2024', 'DDD YYYY')", "45518.0"},
        {"ora_to_date(' 14/08/2024 ', 'DD/MM/YYYY')", "45518.0"},
        {"ora_to_date('x4/08/2024', 'DD/MM/YYYY')",
         "ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"ora_to_date('14/13/2024', 'DD/MM/YYYY')", "ORA-01843: not a valid month"},
        {"ora_to_date('14 foo 2024', 'DD MON YYYY')", "ORA-01843: not a valid month"},
        {"ora_to_date('32/01/2024', 'DD/MM/YYYY')",
         "ORA-01847: day of month must be between 1 and last day of month"},
        {"ora_to_date('30/02/2024', 'DD/MM/YYYY')",
         "ORA-01839: date not valid for month specified"},
        {"ora_to_date('14a08/2024', 'DD/MM/YYYY')",
         "ORA-01861: literal does not match format string"},
        {"ora_to_date('14/08/2024 extra', 'DD/MM/YYYY')",
         "ORA-01830: date format picture ends before converting entire input string"},
        {"ora_to_date('24:00', 'HH24:MI')", "ORA-01850: hour must be between 0 and 23"},
        {"ora_to_date('10:60', 'HH24:MI')", "ORA-01851: minutes must be between 0 and 59"},
        {"ora_to_date('14/08/2024', 'DD/MM/YYYY Q')",
         "ORA-01820: format code cannot appear in date input format"},
        {"ora_to_date(45518.5)", "45518.5"},
        {"ora_to_date('14-AUG-2024', 'DD-MON-YYYY', 'NLS_DATE_LANGUAGE=AMERICAN')", "45518.0"},
        {"ora_to_date('')", "NULL"},
    });
}

TEST_F(OracleFunctions, TwoDigitYears) {
    // RR keeps the year within fifty years of today; YY stays in today's century.
    const db::sqlite::CivilDate today{2024, 8, 14};
    EXPECT_EQ(db::sqlite::toDate("01/01/49", "DD/MM/RR", today),
              db::sqlite::daysFromCivil(2049, 1, 1));
    EXPECT_EQ(db::sqlite::toDate("01/01/50", "DD/MM/RR", today),
              db::sqlite::daysFromCivil(1950, 1, 1));
    EXPECT_EQ(db::sqlite::toDate("01/01/99", "DD/MM/YY", today),
              db::sqlite::daysFromCivil(2099, 1, 1));
    EXPECT_EQ(db::sqlite::toDate("01/01/10", "DD/MM/RRRR", {2070, 1, 1}),
              db::sqlite::daysFromCivil(2110, 1, 1));
    EXPECT_EQ(db::sqlite::toDate("10:30", "HH24:MI", today),
              db::sqlite::daysFromCivil(2024, 8, 1) + 0.4375);
}

}  // namespace
