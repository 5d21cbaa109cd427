#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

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

}  // namespace
