#include "labels/engine/PortChannel.h"

#include "labels/engine/FileChannel.h"
#include "labels/engine/NetworkPrinterChannel.h"
#include "labels/engine/PrinterSettings.h"

namespace labels {

std::unique_ptr<OutputChannel> portChannel(const std::string& portName) {
    const auto settings = printerSettings();
    const QString device =
        settings->printerDevices.value(QString::fromStdString(portName).toUpper());
    const bool mapped = !device.isEmpty();
    const std::string target = mapped ? device.toStdString() : portName;
    if (NetworkPrinterChannel::isNetworkAddress(target))
        return std::make_unique<NetworkPrinterChannel>(target, settings->printerConnectTimeoutMs,
                                                       settings->printerSendTimeoutMs);
    return std::make_unique<FileChannel>(
        target, mapped ? FileChannel::Kind::Device : FileChannel::Kind::File,
        settings->printerSendTimeoutMs);
}

}  // namespace labels
