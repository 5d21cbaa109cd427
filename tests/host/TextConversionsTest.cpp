#include "host/TextConversions.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "host/TerminalName.h"

namespace {

TEST(HexParaTexto, ReadsPairsAsUtf16LittleEndian) {
    struct Case {
        const char* hex;
        QString text;
    };
    const Case cases[] = {
        {"41004200", "AB"},
        {"410", ""},
        {"", ""},
        {"4100420", "A"},
        {"e700e300", QString::fromUtf8("çã")},
        {"E700E300", QString::fromUtf8("çã")},
        {"4100zz004200", "A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::hexParaTexto(c.hex), c.text) << c.hex;
    }
}

TEST(EscolherValor, PicksByTheConditionAsBoolean) {
    EXPECT_EQ(host::escolherValor(db::Value(1), "DESC", "ASC"), db::Value("DESC"));
    EXPECT_EQ(host::escolherValor(db::Value(0), "DESC", "ASC"), db::Value("ASC"));
}

TEST(Trim, DropsBlanksAndControlCharacters) {
    EXPECT_EQ(host::trim(" \t vorna_pcp.sq \r\n"), "vorna_pcp.sq");
    EXPECT_EQ(host::trim("   "), "");
}

class ObterNomeTerminal : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("ClientName"); }
};

TEST_F(ObterNomeTerminal, FallsBackToTheComputerNameForUnusableClientNames) {
    const std::string computer = [] {
        std::string n = host::computerName();
        for (char& c : n)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return n;
    }();
    for (const char* client :
         {"", "   ", "Console", "MS Sans Serif", "abc", " ab ", "term?al", "termin\xC3\xBFl"}) {
        setenv("ClientName", client, 1);
        EXPECT_EQ(host::obterNomeTerminal(), computer) << client;
    }
    unsetenv("ClientName");
    EXPECT_EQ(host::obterNomeTerminal(), computer);
}

TEST_F(ObterNomeTerminal, KeepsAUsableClientNameInCapitalsUntrimmed) {
    setenv("ClientName", "balanca-03 ", 1);
    EXPECT_EQ(host::obterNomeTerminal(), "BALANCA-03 ");
    setenv("ClientName", "estação", 1);
    EXPECT_EQ(host::obterNomeTerminal(), "ESTAçãO");
}

TEST(ComputerName, IsTheShortHostNameCutTo15Characters) {
    const std::string name = host::computerName();
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 15u);
    EXPECT_EQ(name.find('.'), std::string::npos);
}

}  // namespace
