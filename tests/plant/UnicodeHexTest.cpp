#include "plant/UnicodeHex.h"

#include <gtest/gtest.h>

#include "db/Exceptions.h"

namespace {

TEST(UnicodeHex, WritesUtf16LittleEndianUnits) {
    EXPECT_EQ(plant::utf16LeHex(""), "");
    EXPECT_EQ(plant::utf16LeHex("AB"), "41004200");
    EXPECT_EQ(plant::utf16LeHex("ção"), "E700E3006F00");
    EXPECT_EQ(plant::utf16LeHex("€"), "AC20");
    EXPECT_EQ(plant::utf16LeHex("\xF0\x9F\x98\x80"), "3DD800DE");  // U+1F600, a surrogate pair
}

TEST(UnicodeHex, RefusesBrokenUtf8) {
    EXPECT_THROW(plant::utf16LeHex("\x80"), db::ConversionError);
    EXPECT_THROW(plant::utf16LeHex("\xC3"), db::ConversionError);
}

}  // namespace
