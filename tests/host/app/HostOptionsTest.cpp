#include "HostOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(HostOptions, CommandLineOverTheSettings) {
    preetiquetahost::HostOptions defaults;
    defaults.database = "plant.db";
    defaults.user = "VORNA";
    defaults.company = 2;
    const auto options = preetiquetahost::parseHostOptions(
        {"--database", "other.db", "--language", "3", "--non-modal", "--demo"}, defaults);
    EXPECT_EQ(options.database, "other.db");
    EXPECT_EQ(options.user, "VORNA");
    EXPECT_EQ(options.language, 3);
    EXPECT_EQ(options.company, 2);
    EXPECT_FALSE(options.modal);
    EXPECT_TRUE(options.demo);
    EXPECT_EQ(preetiquetahost::parseHostOptions({"--company", "12"}, defaults).company, 12);
}

TEST(HostOptions, BadOptionsAreOneLineNamingTheValue) {
    preetiquetahost::HostOptions defaults;
    defaults.database = "plant.db";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--language", "4"}, "'4'"},
        {{"--language"}, "--language needs a value"},
        {{"--colour"}, "--colour"},
        {{"-x"}, "-x"},
        {{"--company", "abc"}, "'abc'"},
        {{"--company", "0"}, "'0'"},
        {{"--company", "-1"}, "'-1'"},
        {{"--company", "+2"}, "'+2'"},
        {{"--company", "1.5"}, "'1.5'"},
        {{"--company", "99999999999"}, "'99999999999'"},
        {{"--company", ""}, "--company needs a value"},
        {{"--company"}, "--company needs a value"},
        {{"--database", ""}, "--database needs a value"},
        {{"--user", ""}, "--user needs a value"},
    };
    for (const auto& [arguments, named] : cases) {
        try {
            preetiquetahost::parseHostOptions(arguments, defaults);
            ADD_FAILURE() << arguments[0] << " accepted";
        } catch (const std::invalid_argument& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            EXPECT_NE(message.find(named), std::string::npos) << message;
        }
    }
    EXPECT_THROW(preetiquetahost::parseHostOptions({}, {}), std::invalid_argument);
}

}  // namespace
