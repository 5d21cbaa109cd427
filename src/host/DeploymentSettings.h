#pragma once

#include <QString>

namespace host {

// The settings a plant deploys with the library, read from an INI file: the
// path in PREETIQUETA_SETTINGS, else "preetiqueta.ini" in the user's
// configuration folder. Secrets here are never logged or shown.
struct DeploymentSettings {
    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;

    static QString filePath();
    static DeploymentSettings load();
};

}  // namespace host
