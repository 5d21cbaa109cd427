#include "host/DeploymentSettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace host {

namespace {

// Windows maps PRN to the first parallel port.
QMap<QString, QString> defaultPrinterDevices() {
    QMap<QString, QString> devices{{"PRN", "/dev/lp0"}};
    for (int i = 1; i <= 4; ++i) {
        devices.insert(QString("LPT%1").arg(i), QString("/dev/lp%1").arg(i - 1));
        devices.insert(QString("COM%1").arg(i), QString("/dev/ttyS%1").arg(i - 1));
    }
    return devices;
}

QMap<QString, QString> loadPrinterDevices(QSettings& ini) {
    QMap<QString, QString> devices = defaultPrinterDevices();
    ini.beginGroup("devices");
    for (const QString& port : ini.childKeys())
        devices.insert(port.toUpper(), ini.value(port).toString());
    ini.endGroup();
    return devices;
}

}  // namespace

QString DeploymentSettings::filePath() {
    QString fromEnvironment = qEnvironmentVariable("PREETIQUETA_SETTINGS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/preetiqueta.ini";
}

DeploymentSettings DeploymentSettings::load() {
    QSettings ini(filePath(), QSettings::IniFormat);
    DeploymentSettings s;
    s.serverName = ini.value("database/serverName").toString();
    s.userName = ini.value("database/userName").toString();
    s.password = ini.value("database/password").toString();
    s.rolePassword = ini.value("database/rolePassword").toString();
    s.printerDevices = loadPrinterDevices(ini);
    s.printFileCodePage = ini.value("printers/codePage", "CP1252").toString();
    s.printerConnectTimeoutMs = ini.value("printers/connectTimeoutMs", 5000).toInt();
    s.printerSendTimeoutMs = ini.value("printers/sendTimeoutMs", 10000).toInt();
    return s;
}

}  // namespace host
