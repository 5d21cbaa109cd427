#include "PrinterSettingsFile.h"

#include <fstream>

namespace labels_test {

PrinterSettingsFile::PrinterSettingsFile(const std::map<std::string, std::string>& devices,
                                         const std::map<std::string, std::string>& printers)
    : previous_(qgetenv("PREETIQUETA_SETTINGS")) {
    const std::string path = folder_.filePath("preetiqueta.ini").toStdString();
    std::ofstream ini(path);
    ini << "[devices]\n";
    for (const auto& [port, device] : devices)
        ini << port << '=' << device << '\n';
    ini << "[printers]\n";
    for (const auto& [name, value] : printers)
        ini << name << '=' << value << '\n';
    ini.close();
    qputenv("PREETIQUETA_SETTINGS", QByteArray::fromStdString(path));
}

PrinterSettingsFile::~PrinterSettingsFile() {
    if (previous_.isEmpty())
        qunsetenv("PREETIQUETA_SETTINGS");
    else
        qputenv("PREETIQUETA_SETTINGS", previous_);
}

}  // namespace labels_test
