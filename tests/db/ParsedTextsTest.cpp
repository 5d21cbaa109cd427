#include "db/ParsedTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/Command.h"

namespace {

std::vector<std::string> names(const db::ParamList& list) {
    std::vector<std::string> out;
    for (const db::Param& p : list)
        out.push_back(p.name());
    return out;
}

TEST(ParsedTexts, ATextDroppedBeyondTheCapacityIsParsedAgainAsItself) {
    db::ParsedTexts texts(2);
    const std::string first = "select :a from dual";
    const auto kept = texts.of(first);
    texts.of("select :b, :c from dual");
    texts.of("-- only a comment");
    EXPECT_EQ(names(texts.of(first)->params), std::vector<std::string>{"a"});
    EXPECT_NE(texts.of(first), kept);
    EXPECT_EQ(texts.of(first), texts.of(first));
    EXPECT_TRUE(texts.of("-- only a comment")->blank);
    EXPECT_FALSE(texts.of("select :b, :c from dual")->blank);
}

TEST(ParsedTexts, StatementsOfOneTextKeepTheirOwnValues) {
    db::Command one, other;
    for (db::Command* command : {&one, &other})
        command->sql().add("update t set a = :a where b = :b");
    one.paramByName("a").setAsInteger(7);
    EXPECT_TRUE(other.paramByName("a").value().isEmpty());
    other.sql().clear();
    other.sql().add("update t set a = :a where b = :b");
    EXPECT_TRUE(other.paramByName("a").value().isEmpty());
    EXPECT_EQ(one.paramByName("a").value().asInteger(), 7);
}

}  // namespace
