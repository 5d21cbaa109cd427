#pragma once

#include <QTemporaryDir>
#include <map>
#include <string>

namespace labels_test {

// A deployment settings file with the given printer devices and printer
// settings, in force (PREETIQUETA_SETTINGS) while the object lives.
class PrinterSettingsFile {
public:
    explicit PrinterSettingsFile(const std::map<std::string, std::string>& devices,
                                 const std::map<std::string, std::string>& printers = {});
    ~PrinterSettingsFile();
    PrinterSettingsFile(const PrinterSettingsFile&) = delete;
    PrinterSettingsFile& operator=(const PrinterSettingsFile&) = delete;

private:
    QTemporaryDir folder_;
    QByteArray previous_;
};

}  // namespace labels_test
