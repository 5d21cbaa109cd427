#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "HostOptions.h"
#include "plugin/ServerClockGuard.h"
#include "screens/ClarearCor.h"
#include "screens/PortaPadrao.h"

namespace {

TEST(PortaPadrao, FirstLineFromItsEighthCharacterTrimmed) {
    QTemporaryDir folder;
    const QString path = folder.filePath("PORT.INI");
    struct Case {
        const char* content;
        const char* port;
    };
    for (Case c : {Case{"PORTA1=LPT2\r\nPORTA2=COM1\r\n", "LPT2"},
                   Case{"1234567   LPT2  \n", "LPT2"}, Case{"PORTA1=", ""}, Case{"PORTA", ""},
                   Case{"PORTA1=tcp://127.0.0.1:9100", "tcp://127.0.0.1:9100"}}) {
        std::ofstream(path.toStdString(), std::ios::trunc) << c.content;
        EXPECT_EQ(screens::lerPortaPadrao(path).toStdString(), c.port) << c.content;
    }
    EXPECT_EQ(screens::lerPortaPadrao(folder.filePath("missing.ini")), QString());
}

TEST(ClarearCor, LuminanceOnTheZeroTo240Scale) {
    const QColor header(255, 255, 128);
    for (auto [percent, luminance] : {std::pair{85, 217}, {90, 230}, {150, 240}}) {
        const QColor lighter = screens::clarearCor(header, percent);
        EXPECT_NEAR(lighter.toHsl().lightnessF() * 240, luminance, 1) << percent;
        if (luminance < 240) {
            EXPECT_NEAR(lighter.toHsl().hslHueF(), header.toHsl().hslHueF(), 0.01) << percent;
        }
    }
}

TEST(ServerClock, ThreeHoursEitherWayAreAccepted) {
    const double server = 46000.5;
    const double minute = 1.0 / 1440;
    EXPECT_TRUE(plugin::relogioAceito(server - (179 * minute), server));
    EXPECT_TRUE(plugin::relogioAceito(server + 0.125, server));
    EXPECT_TRUE(plugin::relogioAceito(server - 0.125, server));
    EXPECT_FALSE(plugin::relogioAceito(server - (181 * minute), server));
    EXPECT_FALSE(plugin::relogioAceito(server + (181 * minute), server));
}

TEST(HostOptions, CommandLineOverTheSettings) {
    preetiquetahost::HostOptions defaults;
    defaults.database = "plant.db";
    defaults.user = "VORNA";
    const auto options = preetiquetahost::parseHostOptions(
        {"--database", "other.db", "--language", "3", "--non-modal", "--demo"}, defaults);
    EXPECT_EQ(options.database, "other.db");
    EXPECT_EQ(options.user, "VORNA");
    EXPECT_EQ(options.language, 3);
    EXPECT_FALSE(options.modal);
    EXPECT_TRUE(options.demo);
    EXPECT_TRUE(preetiquetahost::parseHostOptions({"--help"}, {}).help);
}

TEST(HostOptions, BadOptionsAreOneLine) {
    preetiquetahost::HostOptions defaults;
    defaults.database = "plant.db";
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--language", "4"}, {"--language"}, {"--colour"}, {"-x"}}) {
        try {
            preetiquetahost::parseHostOptions(bad, defaults);
            ADD_FAILURE() << bad[0] << " accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
    }
    EXPECT_THROW(preetiquetahost::parseHostOptions({}, {}), std::invalid_argument);
}

}  // namespace
