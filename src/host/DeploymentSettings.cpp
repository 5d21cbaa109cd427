#include "host/DeploymentSettings.h"

#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include "db/Exceptions.h"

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

QString defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/preetiqueta.ini";
}

}  // namespace

QString DeploymentSettings::filePath() {
    QString fromEnvironment = qEnvironmentVariable("PREETIQUETA_SETTINGS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return defaultFilePath();
}

QString DeploymentSettings::guide() {
    const QString where =
        qEnvironmentVariableIsEmpty("PREETIQUETA_SETTINGS")
            ? "Settings file: " + defaultFilePath() +
                  " (the environment variable PREETIQUETA_SETTINGS names another file)."
            : "Settings file: " + filePath() + " (from PREETIQUETA_SETTINGS; without it, " +
                  defaultFilePath() + ").";
    return where +
           "\nMake one like this: serverName is the plant database file, rolePassword the "
           "password of its role VORNA_USER (upper-case letters and digits; a demo plant takes "
           "it when it is made), language 1 Portuguese, 2 Spanish or 3 English, company the "
           "company the session works for. The template preetiqueta.ini.example, installed in "
           "share/preetiqueta, describes every key, printers ([devices], [printers]) too.\n"
           "  [General]\n"
           "  language=1\n"
           "  company=1\n"
           "  [database]\n"
           "  serverName=/path/to/plant.db\n"
           "  userName=VORNA\n"
           "  rolePassword=ROLE2026";
}

void DeploymentSettings::requireRolePassword(const QString& rolePassword) {
    static const QRegularExpression kRolePassword("^[A-Z0-9]+$");
    if (rolePassword.isEmpty())
        throw db::GeneralError(("The setting rolePassword is missing.\n" + guide()).toStdString());
    if (!kRolePassword.match(rolePassword).hasMatch()) {
        throw db::GeneralError(
            ("The setting rolePassword must be upper-case letters and digits.\n" + guide())
                .toStdString());
    }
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
    s.printerSendTimeoutMs = ini.value("printers/sendTimeoutMs", 5000).toInt();
    s.spoolerTimeoutMs = ini.value("printers/spoolerTimeoutMs", 5000).toInt();
    s.unconfirmedPrinterPorts = ini.value("printers/unconfirmedPorts").toStringList();
    return s;
}

}  // namespace host
