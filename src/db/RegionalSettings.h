#pragma once

#include <string>

namespace db {

// The workstation's number separators, as the platform reads them from the
// regional settings. Taken from the environment's locale at start; tests set
// their own. Set them before other threads start formatting.
struct RegionalSettings {
    std::string decimalSeparator = ".";
    std::string thousandSeparator = ",";

    static const RegionalSettings& current();
    static void setCurrent(RegionalSettings settings);
};

}  // namespace db
