#include <gtest/gtest.h>

#include <QApplication>

#include "db/RegionalSettings.h"

// Widgets run on the offscreen platform, with a Brazilian workstation's
// number separators.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    db::RegionalSettings::setCurrent({",", "."});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
