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

constexpr double kMarch5th2024 = 45356;  // 05-MAR-24 as a day count

class ImplicitConversion : public DialectConnection {
protected:
    void SetUp() override {
        run("CREATE TABLE PRODUTO (CODIGO_PRODUTO VARCHAR2(20), PESO NUMBER(10,3), VALIDADE DATE)");
    }

    void expectAll(std::initializer_list<Case> cases, const std::vector<Value>& params = {}) {
        for (const Case& c : cases)
            EXPECT_EQ(evaluated(c.expression, params), c.oracle) << c.expression;
    }

    std::vector<std::string> codes() {
        std::vector<std::string> texts;
        for (const auto& row : rows("SELECT codigo_produto FROM produto ORDER BY 1"))
            texts.push_back(shown(row.at(0)));
        return texts;
    }
};

TEST_F(ImplicitConversion, TextMeetingANumberIsReadAsANumber) {
    expectAll({
        {"'abc' + 1", "ORA-01722: invalid number"},
        {"'5' + 1", "6"},
        {"2 * ' 7 '", "14"},
        {"-'2'", "-2"},
        {"CASE WHEN '5' < 10 THEN 'y' ELSE 'n' END", "'y'"},
        {"CASE WHEN '007' = 7 THEN 'y' ELSE 'n' END", "'y'"},
        {"CASE WHEN 10 <> '10.0' THEN 'y' ELSE 'n' END", "'n'"},
        {"CASE WHEN 7 BETWEEN '5' AND '10' THEN 'y' ELSE 'n' END", "'y'"},
        {"CASE WHEN '7' IN (5, 7) THEN 'y' ELSE 'n' END", "'y'"},
        {"CASE WHEN 'x7' = 7 THEN 'y' ELSE 'n' END", "ORA-01722: invalid number"},
        {"decode('007', 7, 'y', 'n')", "'y'"},
        {"decode(1.5, '1.5', 'y', 'n')", "'y'"},
        {"decode(7, '07', 'y', 'n')", "'n'"},
        {"decode(NULL, 1, 'one', NULL, 'null')", "'null'"},
    });
}

TEST_F(ImplicitConversion, NumbersAndDatesInATextContextAreWrittenAsOracleWritesThem) {
    expectAll({
        {"'x' || 5.0", "'x5'"},
        {"'x' || 1.50", "'x1.5'"},
        {"'x' || 0.5", "'x.5'"},
        {"'x' || trunc(date '2024-03-05')", "'x05-MAR-24'"},
        {"'Validade: ' || (date '2024-03-05' + 1)", "'Validade: 06-MAR-24'"},
        {"CASE WHEN 1.5 LIKE '1.%' THEN 'y' ELSE 'n' END", "'y'"},
        {"CASE WHEN date '2024-03-05' = '05-MAR-24' THEN 'y' ELSE 'n' END", "'y'"},
    });
}

TEST_F(ImplicitConversion, AValueStoredIntoAColumnTakesTheColumnsType) {
    run("INSERT INTO produto (codigo_produto) VALUES (5.0)");
    run("INSERT INTO produto (codigo_produto) VALUES (:k)", {Value(1.5)});
    run("INSERT INTO produto VALUES (:k, '12.5', '05-MAR-24')", {Value(DateTime{kMarch5th2024})});
    EXPECT_EQ(codes(), (std::vector<std::string>{"'05-MAR-24'", "'1.5'", "'5'"}));
    EXPECT_EQ(answer("SELECT peso FROM produto WHERE validade IS NOT NULL"), "12.5");
    EXPECT_EQ(answer("SELECT validade FROM produto WHERE peso IS NOT NULL"), "date 45356");

    run("UPDATE produto SET codigo_produto = 42.0 WHERE codigo_produto = '5'");
    EXPECT_EQ(codes(), (std::vector<std::string>{"'05-MAR-24'", "'1.5'", "'42'"}));
    EXPECT_EQ(answer("UPDATE produto SET peso = 'abc'"), "ORA-01722: invalid number");

    run("DELETE FROM produto");
    run("INSERT INTO produto (codigo_produto) SELECT date '2024-03-05' FROM dual");
    run("INSERT INTO produto (codigo_produto) SELECT 5.0 FROM dual");
    EXPECT_EQ(codes(), (std::vector<std::string>{"'05-MAR-24'", "'5'"}));
}

TEST_F(ImplicitConversion, ABoundNumberFindsTheTextColumnHoldingIt) {
    run("INSERT INTO produto (codigo_produto) VALUES ('5')");
    run("INSERT INTO produto (codigo_produto) VALUES ('007')");
    const std::string byCode = "SELECT count(*) FROM produto WHERE codigo_produto = :k";
    EXPECT_EQ(answer(byCode, {Value(5.0)}), "1");
    EXPECT_EQ(answer(byCode, {Value(int64_t{7})}), "1");
    EXPECT_EQ(answer(byCode, {Value("007")}), "1");
    EXPECT_EQ(answer(byCode, {Value("7")}), "0");

    run("INSERT INTO produto (codigo_produto) VALUES ('P10')");
    EXPECT_EQ(answer(byCode, {Value(5.0)}), "ORA-01722: invalid number");
}

// A bound date-time is a date wherever a date column would be one.
TEST_F(ImplicitConversion, ABoundDateStaysADateThroughExpressions) {
    const std::vector<Value> afternoon = {Value(DateTime{kMarch5th2024 + 0.6})};
    expectAll(
        {
            {"to_char(:d, 'DD/MM/YYYY HH24:MI')", "'05/03/2024 14:24'"},
            {"trunc(:d)", "date 45356"},
            {"'x' || :d", "'x05-MAR-24'"},
            {"to_char(:d + 1, 'DD/MM/YYYY HH24:MI')", "'06/03/2024 14:24'"},
            {"(:d - date '2024-03-05') * 24", "14.4"},
            {"CASE WHEN trunc(:d) = date '2024-03-05' THEN 'y' ELSE 'n' END", "'y'"},
        },
        afternoon);
}

TEST_F(ImplicitConversion, TheSameTextBoundWithAnotherTypeConvertsForThatType) {
    const std::string labelled = "'v=' || :v";
    EXPECT_EQ(evaluated(labelled, {Value(DateTime{kMarch5th2024})}), "'v=05-MAR-24'");
    EXPECT_EQ(evaluated(labelled, {Value(2.5)}), "'v=2.5'");
    EXPECT_EQ(evaluated(labelled, {Value::null()}), "'v='");
    EXPECT_EQ(evaluated(labelled, {Value(DateTime{kMarch5th2024 + 1})}), "'v=06-MAR-24'");
}

}  // namespace
