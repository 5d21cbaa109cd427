#include "labels/engine/PortChannel.h"

#include <sys/stat.h>
#include <QString>

#include "db/Exceptions.h"
#include "labels/engine/FileChannel.h"
#include "labels/engine/NetworkPrinterChannel.h"
#include "labels/engine/PrinterMessages.h"
#include "labels/engine/PrinterSettings.h"

namespace labels {

namespace {

// As Windows matches device names: any letter case, an optional colon.
QString deviceKey(const std::string& portName) {
    QString key = QString::fromStdString(portName).toUpper();
    if (key.endsWith(':'))
        key.chop(1);
    return key;
}

bool asksStatus(const host::DeploymentSettings& settings, const std::string& portName,
                const std::string& address) {
    for (const QString& port : settings.unconfirmedPrinterPorts) {
        if (port.compare(deviceKey(portName), Qt::CaseInsensitive) == 0 ||
            port.compare(QString::fromStdString(address), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

std::unique_ptr<OutputChannel> networkChannel(const host::DeploymentSettings& settings,
                                              const std::string& address,
                                              const std::string& portName) {
    return std::make_unique<NetworkPrinterChannel>(
        address, portName,
        NetworkPrinterChannel::Settings{settings.printerConnectTimeoutMs,
                                        settings.printerSendTimeoutMs,
                                        asksStatus(settings, portName, address)});
}

// An existing device or regular file named by an absolute path, and its kind.
bool existingPath(const std::string& name, FileChannel::Kind& kind) {
    struct stat info {};
    if (name.empty() || name.front() != '/' || name.find('\0') != std::string::npos ||
        ::stat(name.c_str(), &info) != 0)
        return false;
    kind = S_ISREG(info.st_mode) ? FileChannel::Kind::File : FileChannel::Kind::Device;
    return S_ISREG(info.st_mode) || S_ISCHR(info.st_mode);
}

}  // namespace

std::unique_ptr<OutputChannel> portChannel(const std::string& portName) {
    const auto settings = printerSettings();
    const std::string device = settings->printerDevices.value(deviceKey(portName)).toStdString();
    if (!device.empty() && NetworkPrinterChannel::isNetworkAddress(device))
        return networkChannel(*settings, device, portName);
    if (!device.empty()) {
        return std::make_unique<FileChannel>(device, FileChannel::Kind::Device,
                                             settings->printerSendTimeoutMs);
    }
    if (NetworkPrinterChannel::isNetworkAddress(portName))
        return networkChannel(*settings, portName, portName);
    FileChannel::Kind kind;
    if (existingPath(portName, kind))
        return std::make_unique<FileChannel>(portName, kind, settings->printerSendTimeoutMs);
    throw db::GeneralError(
        mensagemPortaNaoMapeada(host::DeploymentSettings::filePath().toStdString()));
}

}  // namespace labels
