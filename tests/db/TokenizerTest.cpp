#include "db/Tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> parameterNames(std::string_view text) {
    std::vector<std::string> names;
    for (const db::Token& t : db::tokenize(text).tokens) {
        if (t.kind == db::Token::Kind::Parameter)
            names.emplace_back(t.text);
    }
    return names;
}

TEST(Tokenizer, FindsParametersOnlyOutsideQuotesAndComments) {
    struct Case {
        const char* text;
        std::vector<std::string> params;
    };
    const Case cases[] = {
        {"select :a, :b_1 from dual where x = :a", {"a", "b_1", "a"}},
        {"select ':no' from t where y = :yes", {"yes"}},
        {"select \":no\" from t -- :no\n where z = :z /* :no */", {"z"}},
        {"begin v ::= :valor; end;", {"valor"}},
        {"select to_char(d, 'HH24:MI') from t where k = :1", {"1"}},
        {"x := 1", {}},
        {"select 'it''s :no' from t where a = :p", {"p"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parameterNames(c.text), c.params) << c.text;
    }
}

TEST(Tokenizer, DoubleColonIsOneLiteralColon) {
    auto tk = db::tokenize("a ::= 1; b::c");
    std::string joined;
    for (const auto& t : tk.tokens)
        joined += t.text;
    EXPECT_EQ(joined, "a := 1; b:c");
}

TEST(Tokenizer, ReportsUnterminatedPiecesWithOracleErrors) {
    EXPECT_EQ(db::tokenize("select 'abc from dual").errorCode, 1756);
    EXPECT_EQ(db::tokenize("select 1 /* open").errorCode, 1742);
    EXPECT_EQ(db::tokenize("select \"abc from dual").errorCode, 1740);
    EXPECT_EQ(db::tokenize("select 1 from dual").errorCode, 0);
}

TEST(Tokenizer, UnquotesDoubledQuotes) {
    auto tk = db::tokenize("'it''s' \"a\"\"b\"");
    EXPECT_EQ(tk.tokens[0].unquoted(), "it's");
    EXPECT_EQ(tk.tokens[2].unquoted(), "a\"b");
}

}  // namespace
