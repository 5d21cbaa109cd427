#include "labels/engine/Printers.h"

#include <cups/cups.h>
#include <mutex>
#include <optional>

#include "db/Exceptions.h"
#include "labels/engine/SpoolerConnection.h"

namespace labels {

namespace {

std::mutex& selectionMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& selectedPrinter() {
    static std::optional<std::string> selected;
    return selected;
}

struct Destinations {
    cups_dest_t* list = nullptr;
    int count = 0;

    Destinations() {
        const SpoolerConnection connection;
        count = cupsGetDests2(connection.get(), &list);
        if (count == 0 && cupsLastError() > IPP_STATUS_OK_CONFLICTING &&
            cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            throw db::GeneralError("Spooler unavailable: " + connection.failureCause());
    }
    ~Destinations() { cupsFreeDests(count, list); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;
};

}  // namespace

std::vector<std::string> installedPrinters() {
    Destinations destinations;
    std::vector<std::string> names;
    for (int i = 0; i < destinations.count; ++i) {
        if (destinations.list[i].instance == nullptr)
            names.emplace_back(destinations.list[i].name);
    }
    return names;
}

std::string currentPrinter() {
    {
        std::lock_guard guard(selectionMutex());
        if (selectedPrinter())
            return *selectedPrinter();
    }
    Destinations destinations;
    for (int i = 0; i < destinations.count; ++i) {
        if (destinations.list[i].is_default)
            return destinations.list[i].name;
    }
    throw db::GeneralError("Não há impressora padrão selecionada.");
}

void selectCurrentPrinter(const std::string& printer) {
    std::lock_guard guard(selectionMutex());
    selectedPrinter() = printer;
}

bool printerInstalled(const std::string& printer) {
    for (const std::string& name : installedPrinters()) {
        if (name == printer)
            return true;
    }
    return false;
}

}  // namespace labels
