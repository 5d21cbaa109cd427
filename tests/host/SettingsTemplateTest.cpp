#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "host/DeploymentSettings.h"

namespace {

host::DeploymentSettings loadFrom(const QString& path) {
    const QByteArray before = qgetenv("PREETIQUETA_SETTINGS");
    qputenv("PREETIQUETA_SETTINGS", path.toLocal8Bit());
    host::DeploymentSettings settings = host::DeploymentSettings::load();
    qputenv("PREETIQUETA_SETTINGS", before);
    return settings;
}

// The template states every key at its default: copied as it is, it reads
// as no file at all, so what it says of a default is what the code does.
TEST(SettingsTemplate, StatesTheDefaultsTheCodeTakes) {
    const QString example = PREETIQUETA_SETTINGS_TEMPLATE;
    QTemporaryDir folder;
    const host::DeploymentSettings stated = loadFrom(example);
    const host::DeploymentSettings defaults = loadFrom(folder.filePath("none.ini"));

    EXPECT_EQ(stated.serverName, defaults.serverName);
    EXPECT_EQ(stated.userName, defaults.userName);
    EXPECT_EQ(stated.password, defaults.password);
    EXPECT_EQ(stated.rolePassword, defaults.rolePassword);
    EXPECT_EQ(stated.printerDevices, defaults.printerDevices);
    EXPECT_EQ(stated.printFileCodePage, defaults.printFileCodePage);
    EXPECT_EQ(stated.printerConnectTimeoutMs, defaults.printerConnectTimeoutMs);
    EXPECT_EQ(stated.printerSendTimeoutMs, defaults.printerSendTimeoutMs);
    EXPECT_EQ(stated.spoolerTimeoutMs, defaults.spoolerTimeoutMs);
    EXPECT_EQ(stated.unconfirmedPrinterPorts, defaults.unconfirmedPrinterPorts);

    // The host's own keys; its defaults are 1 and 1.
    const QSettings file(example, QSettings::IniFormat);
    EXPECT_EQ(file.value("language").toString(), "1");
    EXPECT_EQ(file.value("company").toString(), "1");
    EXPECT_FALSE(file.contains("errorSoundFile"));
}

}  // namespace
