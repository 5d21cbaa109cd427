#include "host/DeploymentSettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace host {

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
    return s;
}

}  // namespace host
