#pragma once

#include <QMap>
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
    // Printer ports ("PRN", "LPT1", "COM2", ...; upper case) to a device path
    // or "tcp://host[:port]", from section "devices"; other names are opened
    // as file names.
    QMap<QString, QString> printerDevices;
    // The legacy code page of print files, an iconv name.
    QString printFileCodePage;
    // A network printer that does not answer within these is a port failure.
    int printerConnectTimeoutMs = 0;
    int printerSendTimeoutMs = 0;

    static QString filePath();
    static DeploymentSettings load();
};

}  // namespace host
