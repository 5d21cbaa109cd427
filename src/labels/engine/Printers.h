#pragma once

#include <string>
#include <vector>

namespace labels {

// The installed printers of the spooler (CUPS; CUPS_SERVER names the server)
// and the process-wide current printer: the default printer until a raw job
// by name fragment selects another, which then stays selected for the rest of
// the process. Each function raises db::GeneralError when the spooler cannot
// answer within the spooler time-out.

// In the spooler's order.
std::vector<std::string> installedPrinters();
// Raises db::GeneralError when no printer is selected and there is no default.
std::string currentPrinter();
void selectCurrentPrinter(const std::string& printer);
bool printerInstalled(const std::string& printer);

}  // namespace labels
