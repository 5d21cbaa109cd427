#include "labels/engine/PrinterSettings.h"

#include <mutex>

namespace labels {

std::shared_ptr<const host::DeploymentSettings> printerSettings() {
    static std::mutex mutex;
    static QString loadedFrom;
    static std::shared_ptr<const host::DeploymentSettings> loaded;
    const QString path = host::DeploymentSettings::filePath();
    std::lock_guard guard(mutex);
    if (!loaded || path != loadedFrom) {
        loaded = std::make_shared<const host::DeploymentSettings>(host::DeploymentSettings::load());
        loadedFrom = path;
    }
    return loaded;
}

}  // namespace labels
