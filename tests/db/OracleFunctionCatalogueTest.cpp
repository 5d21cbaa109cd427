#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/Exceptions.h"
#include "db/sqlite/SqliteConnection.h"

namespace {

using db::DatabaseError;
using db::sqlite::SqliteConnection;

// Single-row functions as plant staff write them in layout statements, run
// through the dialect. Each row states the answer Oracle's SQL reference
// prints; numbers pass through TO_CHAR so they read as Oracle writes them.
class OracleFunctionCatalogue : public ::testing::Test {
protected:
    std::string select(const std::string& expression) {
        try {
            const auto result = connection_.execute("SELECT " + expression + " FROM DUAL", {});
            const db::Value& value = result.rows.at(0).at(0);
            return value.isNull() ? "NULL" : value.asString();
        } catch (const DatabaseError& e) {
            return e.what();
        }
    }

    struct Case {
        const char* expression;
        const char* expected;
    };
    void expectAll(std::initializer_list<Case> cases) {
        for (const Case& c : cases)
            EXPECT_EQ(select(c.expression), c.expected) << c.expression;
    }

    SqliteConnection connection_{
        {{"SERVER NAME", "file:function-catalogue?mode=memory&cache=private"}}};
};

TEST_F(OracleFunctionCatalogue, CharacterFunctions) {
    expectAll({
        {"INITCAP('the soap')", "The Soap"},
        {"INITCAP('JOÃO DA SILVA-SAURO')", "João Da Silva-Sauro"},
        {"TO_CHAR(ASCII('L'))", "76"},
        {"CHR(67) || CHR(65) || CHR(84)", "CAT"},
        {"TRANSLATE('SQL*Plus User''s Guide', ' */''', '___')", "SQL_Plus_Users_Guide"},
        {"TRANSLATE('2KRW229', '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', "
         "'9999999999XXXXXXXXXXXXXXXXXXXXXXXXXX')",
         "9XXX999"},
        {"TRANSLATE('2KRW229', '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', '0123456789')", "2229"},
        {"SOUNDEX('SMYTHE') || ' ' || SOUNDEX('Smith')", "S530 S530"},
        {"CONCAT('Lote ', 'A')", "Lote A"},
        {"TO_CHAR(LENGTH('CANDIDE'))", "7"},
        {"SUBSTR('ABCDEFG', 3, 4) || SUBSTR('ABCDEFG', -5, 4)", "CDEFCDEF"},
        {"TO_CHAR(INSTR('CORPORATE FLOOR', 'OR', 3, 2))", "14"},
        {"TO_CHAR(INSTR('CORPORATE FLOOR', 'OR', -3, 2))", "2"},
        {"REPLACE('JACK and JUE', 'J', 'BL')", "BLACK and BLUE"},
        {"LPAD('Page 1', 15, '*.')", "*.*.*.*.*Page 1"},
        {"LTRIM('<=====>BROWNING<=====>', '<>=')", "BROWNING<=====>"},
        {"NLS_UPPER('ação') || NLS_LOWER('AÇÃO', 'NLS_SORT = XWEST_EUROPEAN')", "AÇÃOação"},
    });
}

TEST_F(OracleFunctionCatalogue, TrimWithASideAndACharacter) {
    expectAll({
        {"TRIM(LEADING '0' FROM '000123')", "123"},
        {"TRIM(TRAILING 'x' FROM 'abcxx')", "abc"},
        {"TRIM(BOTH '*' FROM '**a**')", "a"},
        {"TRIM('*' FROM '**a**')", "a"},
        {"'[' || TRIM(LEADING FROM '  a  ') || ']'", "[a  ]"},
        {"'[' || TRIM('  a  ') || ']'", "[a]"},
        {"TRIM(NULL FROM 'a')", "NULL"},
        {"TRIM('ab' FROM 'abc')", "ORA-30001: trim set should have only one character"},
        {"TRIM(LEADING '0' '1')", "ORA-00907: missing right parenthesis"},
    });
}

TEST_F(OracleFunctionCatalogue, NumericFunctions) {
    expectAll({
        {"TO_CHAR(SQRT(16))", "4"},
        {"TO_CHAR(ROUND(EXP(4), 5))", "54.59815"},
        {"TO_CHAR(ROUND(LN(95), 8))", "4.55387689"},
        {"TO_CHAR(LOG(10, 100))", "2"},
        {"TO_CHAR(POWER(3, 2))", "9"},
        {"TO_CHAR(MOD(11, 4)) || ' ' || TO_CHAR(REMAINDER(11, 4))", "3 -1"},
        {"TO_CHAR(ROUND(SIN(30 * 3.14159265359 / 180), 10))", ".5"},
        {"TO_CHAR(ROUND(COS(180 * 3.14159265359 / 180), 10))", "-1"},
        {"TO_CHAR(ROUND(TAN(135 * 3.14159265359 / 180), 10))", "-1"},
        {"TO_CHAR(ROUND(ASIN(.3), 9))", ".304692654"},
        {"TO_CHAR(ROUND(ACOS(.3), 8))", "1.26610367"},
        {"TO_CHAR(ROUND(ATAN(.3), 9))", ".291456794"},
        {"TO_CHAR(ROUND(ATAN2(.3, .2), 9))", ".982793723"},
        {"TO_CHAR(ROUND(SINH(1), 8))", "1.17520119"},
        {"TO_CHAR(COSH(0))", "1"},
        {"TO_CHAR(ROUND(TANH(.5), 9))", ".462117157"},
        {"TO_CHAR(BITAND(6, 3))", "2"},
        {"TO_CHAR(SIGN(-15)) || TO_CHAR(ABS(-15))", "-115"},
        {"TO_CHAR(CEIL(15.7)) || ' ' || TO_CHAR(FLOOR(15.7))", "16 15"},
        {"TO_CHAR(ROUND(15.193, 1)) || ' ' || TO_CHAR(ROUND(15.193, -1))", "15.2 20"},
        {"TO_CHAR(TRUNC(15.79, 1))", "15.7"},
        {"SQRT(-1)", "ORA-01428: argument '-1' is out of range"},
        {"LN(0)", "ORA-01428: argument '0' is out of range"},
        {"LOG(1, 5)", "ORA-01428: argument '1' is out of range"},
        {"REMAINDER(1, 0)", "ORA-01476: divisor is equal to zero"},
        {"EXP(1000)", "ORA-01426: numeric overflow"},
    });
}

TEST_F(OracleFunctionCatalogue, DateFunctions) {
    expectAll({
        {"TO_CHAR(NEXT_DAY(DATE '2009-10-15', 'TUESDAY'), 'DD-MON-YYYY')", "20-OCT-2009"},
        {"TO_CHAR(NEXT_DAY(DATE '2009-10-20', 'tue'), 'DD-MON-YYYY')", "27-OCT-2009"},
        {"NEXT_DAY(DATE '2009-10-15', 'SEGUNDA')", "ORA-01846: not a valid day of the week"},
        {"TO_CHAR(ADD_MONTHS(DATE '2024-01-31', 1), 'DD/MM/YYYY')", "29/02/2024"},
        {"TO_CHAR(LAST_DAY(DATE '2023-02-10'), 'DD/MM/YYYY')", "28/02/2023"},
        {"TO_CHAR(ROUND(MONTHS_BETWEEN(TO_DATE('02-02-1995', 'MM-DD-YYYY'), "
         "TO_DATE('01-01-1995', 'MM-DD-YYYY')), 8))",
         "1.03225806"},
        {"TO_CHAR(EXTRACT(YEAR FROM DATE '1998-03-07'))", "1998"},
        {"TO_CHAR(EXTRACT(MONTH FROM DATE '1998-03-07') + EXTRACT(DAY FROM DATE '1998-03-07'))",
         "10"},
        {"EXTRACT(HOUR FROM DATE '1998-03-07')",
         "ORA-30076: invalid extract field for extract source"},
    });
}

TEST_F(OracleFunctionCatalogue, NullAndComparisonFunctions) {
    expectAll({
        {"NVL2(NULL, 'a', 'b') || NVL2('x', 'a', 'b')", "ba"},
        {"NULLIF('a', 'a')", "NULL"},
        {"COALESCE(NULL, '', 'c')", "c"},
        {"GREATEST('HARRY', 'HARRIOT', 'HAROLD')", "HARRY"},
        {"LEAST('HARRY', 'HARRIOT', 'HAROLD')", "HAROLD"},
        {"TO_CHAR(GREATEST(1, '3.925', '2.4'))", "3.925"},
    });
}

TEST_F(OracleFunctionCatalogue, CastConvertsWithTheSessionsSettings) {
    expectAll({
        {"TO_CHAR(CAST('12.5' AS NUMBER))", "12.5"},
        {"TO_CHAR(CAST(1.5 AS INTEGER))", "2"},
        {"TO_CHAR(CAST(3.14159 AS NUMBER(4, 2)))", "3.14"},
        {"CAST(123.4 AS NUMBER(3, 1))",
         "ORA-01438: value larger than specified precision allowed for this column"},
        {"CAST(12.5 AS VARCHAR2(10))", "12.5"},
        {"'[' || CAST('ab' AS CHAR(4)) || ']'", "[ab  ]"},
        {"CAST('abcdef' AS VARCHAR2(3))", "ORA-25137: Data value out of range"},
        {"CAST(DATE '2026-03-15' AS VARCHAR2(9))", "15-MAR-26"},
        {"TO_CHAR(CAST('15-MAR-2026' AS DATE), 'YYYY-MM-DD')", "2026-03-15"},
        {"CAST('x' AS NUMBER)", "ORA-01722: invalid number"},
        {"CAST(1 AS TIMESTAMP)", "ORA-03001: unimplemented feature: CAST AS TIMESTAMP"},
    });
}

TEST_F(OracleFunctionCatalogue, ANumberModelEndingInMiIsNotTakenForADateModel) {
    const auto result =
        connection_.execute("SELECT TO_CHAR(:n, '999MI') FROM DUAL", {db::Value(int64_t{-12})});
    EXPECT_EQ(result.rows.at(0).at(0), db::Value(" 12-"));
}

TEST_F(OracleFunctionCatalogue, AnOracleFunctionTheDialectLacksIsUnimplementedNotAColumn) {
    expectAll({
        {"REGEXP_SUBSTR('abc', 'b')", "ORA-03001: unimplemented feature: REGEXP_SUBSTR"},
        {"sys_guid()", "ORA-03001: unimplemented feature: SYS_GUID"},
        {"NADA(1)", "ORA-00904: \"NADA\": invalid identifier"},
    });
}

}  // namespace
