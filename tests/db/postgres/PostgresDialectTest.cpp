/*
 * Checks that Oracle expressions and statements, once translated for PostgreSQL, answer as Oracle
 * does. PostgresDialectCases evaluates each expression and compares its shown form: texts in
 * quotes, numbers plain, NULL, dates as "date" plus a day count, and errors as ORA text. The other
 * tests cover column names and types, bound value kinds, conversions and limits, sequences,
 * SYSDATE, and day names in the session's or the call's date language. The last test checks that
 * TRUNC(date) comparisons rewritten as ranges select the same rows as the untouched form, then
 * shows the translator's output.
 */
#include <cmath>
#include <ctime>
#include <limits>

#include "PostgresTest.h"
#include "db/DateTimeText.h"
#include "db/postgres/CompatibilitySchema.h"
#include "db/postgres/PostgresTranslator.h"

namespace {

using PostgresDialect = PostgresTest;

struct Case {
    const char* expression;
    const char* oracle;  // what Oracle answers
};

}  // namespace

class PostgresDialectCases : public PostgresTest {
protected:
    // EXPECT_EQ lets every case run after a failure, and each failure names its expression.
    void expectEvaluated(const std::vector<Case>& cases) {
        for (const Case& c : cases)
            EXPECT_EQ(evaluated(c.expression), c.oracle) << c.expression;
    }
};

TEST_F(PostgresDialectCases, NullsAndTextsAsOracle) {
    // '' counts as NULL, so NVL('', ...) takes the fallback and TRIM of blanks gives NULL. LENGTH
    // counts characters, so 'ação' is 4. SUBSTR reads start 0 as 1. INSTR with a negative start
    // searches from the end, so the second 'b' back in 'abcabc' is at 2.
    expectEvaluated({
        {"CASE WHEN '' IS NULL THEN 'null' ELSE 'text' END", "'null'"},
        {"NVL(NULL, 'x')", "'x'"},
        {"NVL('', 'empty')", "'empty'"},
        {"NVL(7, 1)", "7"},
        {"NVL2(NULL, 'set', 'unset')", "'unset'"},
        {"NVL2(0, 'set', 'unset')", "'set'"},
        {"LENGTH('ação')", "4"},
        {"LENGTH('')", "NULL"},
        {"DECODE(NULL, NULL, 'null', 'other')", "'null'"},
        {"DECODE(2, 1, 'one', 2, 'two', 'other')", "'two'"},
        {"DECODE(3, 1, 'one')", "NULL"},
        {"'a' || NULL || 'b'", "'ab'"},
        {"NULL || ''", "NULL"},
        {"'n=' || 1.50", "'n=1.5'"},
        {"'n=' || 0.5 || '/' || -0.5", "'n=.5/-.5'"},
        {"UPPER('ação')", "'AÇÃO'"},
        {"LOWER('ÉRA')", "'éra'"},
        {"TRIM('  x  ')", "'x'"},
        {"TRIM('   ')", "NULL"},
        {"LTRIM('xxa', 'x')", "'a'"},
        {"RTRIM('a  ')", "'a'"},
        {"TRIM(LEADING '0' FROM '007')", "'7'"},
        {"TRIM(TRAILING FROM 'a  ')", "'a'"},
        {"RPAD('ab', 4, '*')", "'ab**'"},
        {"LPAD('7', 3, '0')", "'007'"},
        {"RPAD('abc', 2)", "'ab'"},
        {"LPAD(NULL, 3)", "NULL"},
        {"RPAD('x', 0)", "NULL"},
        {"SUBSTR('abcdef', 2, 3)", "'bcd'"},
        {"SUBSTR('abcdef', -3, 2)", "'de'"},
        {"SUBSTR('abc', 0, 2)", "'ab'"},
        {"SUBSTR('abc', 4)", "NULL"},
        {"SUBSTR('abc', -5)", "NULL"},
        {"SUBSTR('abc', 2, 0)", "NULL"},
        {"INSTR('abcabc', 'b')", "2"},
        {"INSTR('abcabc', 'b', 1, 2)", "5"},
        {"INSTR('abcabc', 'b', -1)", "5"},
        {"INSTR('abcabc', 'b', -1, 2)", "2"},
        {"INSTR('abc', 'z')", "0"},
    });
}

TEST_F(PostgresDialectCases, NumbersAndDatesAsOracle) {
    // ROUND(2.675, 2) is exact decimal 2.68, so times 100 gives 268. ROUND(-2.5) rounds away from
    // zero to -3. '99' cannot hold 123, so the output is all '#'. '000' keeps a leading sign
    // space. Adding 1.5 to day 45356 gives 45357.5, and the difference of two dates is a day count
    // (4).
    expectEvaluated({
        {"5/2", "2.5"},
        {"1/0", "ORA-01476: divisor is equal to zero"},
        {"ROUND(2.675, 2) * 100", "268"},
        {"TRUNC(2.679, 2) * 100", "267"},
        {"ROUND(-2.5)", "-3"},
        {"TRUNC(-2.7)", "-2"},
        {"TO_CHAR(0.5)", "'.5'"},
        {"TO_CHAR(-0.5)", "'-.5'"},
        {"TO_CHAR(10)", "'10'"},
        {"TO_CHAR(1234.5, 'FM9G990D00')", "'1,234.50'"},
        {"TO_CHAR(1234.5, 'FM9G990D00', 'NLS_NUMERIC_CHARACTERS = '',.''')", "'1.234,50'"},
        {"TO_CHAR(123, '99')", "'###'"},
        {"TO_CHAR(5, '000')", "' 005'"},
        {"TO_NUMBER('12.5')", "12.5"},
        {"TO_NUMBER('abc')", "ORA-01722: invalid number"},
        {"TO_NUMBER(' 12 ')", "12"},
        {"TO_NUMBER('1e3')", "1000"},
        {"TO_NUMBER('1 2')", "ORA-01722: invalid number"},
        {"TO_NUMBER('NaN')", "ORA-01722: invalid number"},
        {"TO_NUMBER('Infinity')", "ORA-01722: invalid number"},
        {"TO_CHAR(TO_DATE('05/03/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS'), "
         "'YYYY-MM-DD HH24:MI:SS')",
         "'2024-03-05 14:07:09'"},
        {"TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'))", "'05-MAR-24'"},
        {"TO_DATE('05/03/2024', 'DD/MM/YYYY') + 1.5", "date 45357.5"},
        {"TRUNC(TO_DATE('05/03/2024 14:07', 'DD/MM/YYYY HH24:MI'))", "date 45356"},
        {"TO_DATE('05/03/2024', 'DD/MM/YYYY') - TO_DATE('01/03/2024', 'DD/MM/YYYY')", "4"},
        {"USER", "'VORNA'"},
    });
}

// Day and month names in the date language of the call's NLS argument, or
// else of the session, as the plant's VORNA.SET_NLS_PARAMETERS leaves it.
TEST_F(PostgresDialectCases, NamesDaysAndMonthsInTheDateLanguage) {
    // named builds TO_CHAR with an explicit NLS_DATE_LANGUAGE argument.
    const std::string thursday = "TO_DATE('03/04/2008', 'DD/MM/YYYY')";
    const auto named = [&](const char* model, const char* language) {
        return "TO_CHAR(" + thursday + ", '" + model + "', 'NLS_DATE_LANGUAGE = " + language + "')";
    };
    // Month pads to the language's longest month name, as in 'Abril     |'. fm drops the padding
    // and a second fm brings it back, so DD shows 3 and then 03. An unknown language gives
    // ORA-12702.
    expectEvaluated({
        {named("DAY\"|\"", "BRAZILIAN PORTUGUESE").c_str(), "'QUINTA-FEIRA |'"},
        {named("fmDay, DD \"de\" Month", "BRAZILIAN PORTUGUESE").c_str(),
         "'Quinta-Feira, 3 de Abril'"},
        {named("DY MON dy mon", "BRAZILIAN PORTUGUESE").c_str(), "'QUI ABR qui abr'"},
        {named("Month\"|\"", "SPANISH").c_str(), "'Abril     |'"},
        {named("DDD DD MM MI", "SPANISH").c_str(), "'094 03 04 00'"},
        {named("fmDay", "ENGLISH").c_str(), "'Thursday'"},
        {named("fmDD Month YYYY fmDD", "AMERICAN").c_str(), "'3 April 2008 03'"},
        {named("DAY", "KLINGON").c_str(),
         "ORA-12702: invalid NLS parameter string used in SQL function"},
    });
    EXPECT_EQ(evaluated("TO_CHAR(" + thursday + ", 'DD MON')"), "'03 APR'");
    // set_config with false sets the value for the whole session, not just the transaction, so it
    // holds for the statements below. The GRANT lets vorna call the procedure.
    PostgresServer::instance().runNative(
        "CREATE OR REPLACE PROCEDURE vorna.usar_idioma(idioma text) LANGUAGE sql AS"
        " $$ SELECT set_config('oracompat.nls_date_language', idioma, false) $$;"
        "GRANT EXECUTE ON PROCEDURE vorna.usar_idioma(text) TO vorna");
    execute("BEGIN vorna.usar_idioma('BRAZILIAN PORTUGUESE'); END;");
    // With the session language set, MON and the default format answer in it. An explicit NLS
    // argument still overrides it, which gives APR.
    EXPECT_EQ(evaluated("TO_CHAR(" + thursday + ", 'DD MON')"), "'03 ABR'");
    EXPECT_EQ(evaluated("TO_CHAR(" + thursday + ")"), "'03-ABR-08'");
    EXPECT_EQ(evaluated(named("DD MON", "AMERICAN")), "'03 APR'");
    // Parsing uses the session language too: FEV is read, while FEB is refused with ORA-01843
    // unless the call names AMERICAN.
    expectEvaluated({
        {"TO_CHAR(TO_DATE('15-FEV-2026', 'DD-MON-YYYY'), 'YYYY-MM-DD')", "'2026-02-15'"},
        {"TO_CHAR(TO_DATE('sábado, 1 de março de 2008', 'Day, DD \"de\" Month \"de\" YYYY'),"
         " 'YYYY-MM-DD')",
         "'2008-03-01'"},
        {"TO_CHAR(TO_DATE('15-MAR-2026', 'DD-MON-YYYY', 'NLS_DATE_LANGUAGE=AMERICAN'),"
         " 'YYYY-MM-DD')",
         "'2026-03-15'"},
        {"TO_CHAR(TO_DATE('15-DIC-2026', 'DD-MON-YYYY', 'NLS_DATE_LANGUAGE = SPANISH'),"
         " 'YYYY-MM-DD')",
         "'2026-12-15'"},
        {"TO_DATE('15-FEB-2026', 'DD-MON-YYYY')", "ORA-01843: not a valid month"},
    });
}

// Texts that mean something to PostgreSQL and nothing to Oracle.
TEST_F(PostgresDialectCases, PostgresSpecialTextsStayPlain) {
    // $1, ::, E'', $$ and backslashes are plain text. Without ESCAPE, a backslash in LIKE is an
    // ordinary character, so 'a\_b' does not match 'a_b'.
    expectEvaluated({
        {"'$1'", "'$1'"},
        {"'a::b'", "'a::b'"},
        {"'E''x'''", "'E'x''"},
        {"'$$x$$'", "'$$x$$'"},
        {"'back\\slash\\'", "'back\\slash\\'"},
        {"CASE WHEN 'a\\b' LIKE 'a\\b' THEN 'y' ELSE 'n' END", "'y'"},
        {"CASE WHEN 'a_b' LIKE 'a\\_b' THEN 'y' ELSE 'n' END", "'n'"},
        {"CASE WHEN 'a%b' LIKE 'a!%b' ESCAPE '!' THEN 'y' ELSE 'n' END", "'y'"},
    });
    // Quoted aliases keep characters that PostgreSQL could read as placeholders or patterns.
    const db::StatementResult r = execute("SELECT 1 \"100%\", 2 \"$1\" FROM dual");
    EXPECT_EQ(r.columns.at(0).name, "100%");
    EXPECT_EQ(r.columns.at(1).name, "$1");
}

// Otherwise every new session would install the schema again.
TEST_F(PostgresDialect, InstalledSchemaHasTheDriversVersion) {
    EXPECT_EQ(answer("SELECT oracompat.version() FROM dual"),
              std::to_string(db::postgres::kCompatibilitySchemaVersion));
}

TEST_F(PostgresDialect, ColumnsAsOracleNamesAndTypesThem) {
    // Unquoted names come back upper case, quoted ones as written, and an expression column takes
    // its text without spaces, as NVL(PESO,0). Numbers are Float and dates DateTime.
    const db::StatementResult r = execute(
        "select codigo, l.descricao as nome, peso \"Peso Líq\", nvl(peso, 0),"
        " producao, sysdate from Vorna_Pcp.LOTE l where codigo = 1");
    ASSERT_EQ(r.columns.size(), 6u);
    const std::vector<std::pair<std::string, db::FieldType>> expected{
        {"CODIGO", db::FieldType::Float},      {"NOME", db::FieldType::String},
        {"Peso Líq", db::FieldType::Float},    {"NVL(PESO,0)", db::FieldType::Float},
        {"PRODUCAO", db::FieldType::DateTime}, {"SYSDATE", db::FieldType::DateTime}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.columns[i].name, expected[i].first);
        EXPECT_EQ(r.columns[i].type, expected[i].second) << expected[i].first;
    }
    EXPECT_EQ(shown(r.rows.at(0).at(0)), "1");
    EXPECT_EQ(shown(r.rows.at(0).at(1)), "'Lote um'");
    EXPECT_EQ(shown(r.rows.at(0).at(2)), "12.5");
    EXPECT_EQ(r.rows.at(0).at(4),
              db::Value(db::DateTime{db::encodeDateTime({2024, 3, 5, 14, 7, 9})}));

    // SELECT * keeps the table's quoted column names, including non-ASCII letters and $.
    const db::StatementResult star = execute("SELECT * FROM vorna_pcp.caixa");
    ASSERT_EQ(star.columns.size(), 4u);
    EXPECT_EQ(star.columns[2].name, "Observação");
    EXPECT_EQ(star.columns[3].name, "COD$1");
    EXPECT_EQ(shown(star.rows.at(0).at(2)), "'frágil'");
}

TEST_F(PostgresDialect, BindsTheEnginesValueTypes) {
    const db::Value when(db::DateTime{db::encodeDateTime({2024, 3, 5, 12, 0, 0})});
    // The empty text binds as NULL, as '' does in Oracle. :i2 / 2 with 5 gives 2.5, not integer
    // division. Noon shows as a day count ending in .5.
    const db::StatementResult r = execute("SELECT :i, :d, :t, :w, :n, :e, :i2 / 2 FROM dual",
                                          {db::Value(7), db::Value(2.5), db::Value("x"), when,
                                           db::Value::null(), db::Value(""), db::Value(5)});
    const std::vector<std::string> oracle{"7", "2.5", "'x'", "date 45356.5", "NULL", "NULL", "2.5"};
    for (size_t i = 0; i < oracle.size(); ++i)
        EXPECT_EQ(shown(r.rows.at(0).at(i)), oracle[i]) << i;
    // The same text with other types gets a statement of its own.
    EXPECT_EQ(answer("SELECT :x FROM dual", {db::Value("a")}), "'a'");
    EXPECT_EQ(answer("SELECT :x FROM dual", {db::Value(5)}), "5");
    EXPECT_EQ(answer("SELECT :x FROM dual", {when}), "date 45356.5");
}

// Oracle reads a text beside a number as a number; an aggregate of an
// aggregate runs over the groups; a write past a column's range or a date past
// year 9999 is refused.
TEST_F(PostgresDialect, ConversionsNestedAggregatesAndLimitsAsOracle) {
    const std::string byCode = "SELECT descricao FROM vorna_pcp.lote WHERE codigo = :c";
    // A text bound against the numeric column is read as a number, so '1' finds row 1 and '7A'
    // fails.
    EXPECT_EQ(answer(byCode, {db::Value("1")}), "'Lote um'");
    EXPECT_EQ(answer(byCode, {db::Value("7A")}), "ORA-01722: invalid number");
    // MAX(SUM) takes the largest group sum. COUNT(COUNT(*)) counts the groups, here 2.
    EXPECT_EQ(answer("SELECT MAX(SUM(l.peso)) m, COUNT(COUNT(*)) n FROM vorna_pcp.lote l"
                     " GROUP BY l.codigo"),
              "12.5");
    EXPECT_EQ(answer("SELECT COUNT(COUNT(*)) FROM vorna_pcp.lote GROUP BY codigo"), "2");
    const std::string insert =
        "INSERT INTO vorna_pcp.lote (codigo, descricao, peso, producao) VALUES (3, 'x', :p, :d)";
    const db::Value today(db::DateTime{db::encodeDate(2024, 3, 5)});
    // Infinity and a date one day past the end of year 9999 are both refused on write.
    EXPECT_EQ(failure(insert, {db::Value(std::numeric_limits<double>::infinity()), today}),
              "ORA-01438: value larger than specified precision allowed for this column");
    EXPECT_EQ(failure(insert,
                      {db::Value(1.5), db::Value(db::DateTime{db::encodeDate(9999, 12, 31) + 1})}),
              "ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
}

TEST_F(PostgresDialect, WritesWithoutFromAndSequencesOutsideTransactions) {
    const std::string next = "SELECT vorna_pcp.sq_caixa.NEXTVAL FROM dual";
    // CURRVAL repeats the NEXTVAL just taken, and the next NEXTVAL is one higher.
    const std::string first = answer(next);
    EXPECT_EQ(answer("SELECT Vorna_Pcp.SQ_CAIXA.currval FROM dual"), first);
    EXPECT_EQ(answer(next), std::to_string(std::stoll(first) + 1));

    EXPECT_EQ(execute("INSERT INTO vorna_pcp.caixa (numero, lote) VALUES (:n, 2)", {db::Value(20)})
                  .rowsAffected,
              1);
    EXPECT_EQ(execute("UPDATE VORNA_PCP.CAIXA SET lote = 1 WHERE numero = 20").rowsAffected, 1);
    // Oracle's DELETE without FROM is accepted.
    EXPECT_EQ(execute("DELETE vorna_pcp.caixa WHERE numero = :n", {db::Value(20)}).rowsAffected, 1);
    EXPECT_EQ(answer("SELECT COUNT(*) FROM vorna_pcp.caixa"), "1");

    EXPECT_EQ(failure("SELECT vorna_pcp.sq_nada.NEXTVAL FROM dual"),
              "ORA-02289: sequence does not exist");
    EXPECT_EQ(failure("SELECT vorna_pcp.sq_caixa.NEXTVAL FROM vorna_pcp.nada"),
              "ORA-00942: table or view does not exist");
}

// SYSDATE is the workstation's local time in whole seconds.
TEST_F(PostgresDialect, SysdateIsLocalTimeInWholeSeconds) {
    // Expected time is built from the C library's local time. The 3-second tolerance covers the
    // round trip.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const double expected =
        db::encodeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec});
    const db::Value sysdate = execute("SELECT SYSDATE FROM DUAL").rows.at(0).at(0);
    ASSERT_EQ(sysdate.kind(), db::Value::Kind::DateTime);
    EXPECT_NEAR(sysdate.dateTime().days, expected, 3.0 / 86400);
    // Seconds of the day are the day fraction times 86400, which must be within a millisecond of a
    // whole number.
    const double seconds = (sysdate.dateTime().days - std::floor(sysdate.dateTime().days)) * 86400;
    EXPECT_NEAR(seconds, std::round(seconds), 1e-3);
}

// TRUNC(d) against a fixed day is written as a range on d, and each condition
// keeps the answer of the truncating form (d + 0 is no column, so it stays).
TEST_F(PostgresDialect, TruncatedDateAgainstAFixedDayAnswersAsTruncating) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const double today = db::encodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const double march15 = db::encodeDate(2023, 3, 15);
    const double second = 1.0 / 86400;
    // timestamp(0) stores whole seconds, so the offsets of one second below are kept exactly.
    PostgresServer::instance().runNative(
        "DROP TABLE IF EXISTS vorna_pcp.dia; CREATE TABLE vorna_pcp.dia (id numeric, d "
        "timestamp(0))");
    int id = 0;
    // Row 0 holds NULL, so NOT forms show whether NULL rows are excluded the same way in both
    // forms.
    execute("INSERT INTO vorna_pcp.dia VALUES (0, NULL)");
    // Sixteen rows, ids 1 to 16, put each fixed day at offsets around its midnight: a day before,
    // one second either side, noon, the last second, the next midnight and beyond.
    for (double day : {march15, today}) {
        for (double offset : {-1.0, -second, 0.0, second, 0.5, 1 - second, 1.0, 1.25}) {
            execute("INSERT INTO vorna_pcp.dia VALUES (:id, :d)",
                    {db::Value(++id), db::Value(db::DateTime{day + offset})});
        }
    }
    // Returns the matching ids, each followed by a space, in id order.
    const auto ids = [this](const std::string& condition) {
        std::string shownIds;
        for (const auto& row :
             execute("SELECT id FROM vorna_pcp.dia WHERE " + condition + " ORDER BY id").rows)
            shownIds += shown(row.at(0)) + ' ';
        return shownIds;
    };
    for (const char* day : {"DATE '2023-03-15'", "trunc(date '2023-03-15')", "TRUNC(SYSDATE)",
                            "trunc(sysdate, 'DD')"}) {
        for (const char* op : {"=", "<", "<=", ">", ">=", "<>"}) {
            // Each written form is paired with the same test on d + 0, which is no column and so
            // is left as a real truncation. Both argument orders are tried.
            const std::string sides[][2] = {{std::string("trunc(d) ") + op + ' ' + day,
                                             std::string("trunc(d + 0) ") + op + ' ' + day},
                                            {std::string(day) + ' ' + op + " trunc(d, 'DD')",
                                             std::string(day) + ' ' + op + " trunc(d + 0)"}};
            for (const auto& [written, truncating] : sides) {
                SCOPED_TRACE(written);
                EXPECT_EQ(ids(written), ids(truncating));
                EXPECT_EQ(ids("NOT (" + written + ")"), ids("NOT (" + truncating + ")"));
            }
        }
    }
    // The column test is rewritten as e.d < trunc(sysdate), which keeps trunc(e.d) < today's
    // answer: any time before today's midnight has an earlier day. Identifiers come out quoted and
    // lower case.
    EXPECT_EQ(db::postgres::translateForPostgres(
                  "SELECT id FROM vorna_pcp.dia e WHERE trunc(e.d) < trunc(sysdate)")
                  .sql,
              "SELECT \"id\" AS \"id\" FROM \"vorna_pcp\".\"dia\" AS \"e\" WHERE (\"e\".\"d\" < "
              "\"oracompat\".trunc(\"oracompat\".sysdate()))");
}
