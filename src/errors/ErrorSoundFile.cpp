#include "errors/ErrorSoundFile.h"

#include <QSettings>
#include <QStandardPaths>

#include "host/DeploymentSettings.h"

namespace errors {

QString errorSoundFile() {
    const QSettings settings(host::DeploymentSettings::filePath(), QSettings::IniFormat);
    const QString fallback =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/vorna/Erro.wav";
    return settings.value("errorSoundFile", fallback).toString();
}

}  // namespace errors
