#pragma once

#include <string>
#include <vector>

namespace preetiquetahost {

struct HostOptions {
    std::string database;
    std::string user;
    int language = 1;
    int company = 1;
    bool modal = true;
    bool demo = false;
};

// The command line over the defaults of the settings file ("--help" is the
// caller's). A bad option or value is a std::invalid_argument whose message
// is one line for the user.
HostOptions parseHostOptions(const std::vector<std::string>& arguments, HostOptions defaults);

// A company code: a whole number from 1, digits only; anything else is a
// std::invalid_argument naming `what` (the option or setting it came from).
int companyCode(const std::string& value, const std::string& what);
// 1, 2 or 3, else a std::invalid_argument naming `what`.
int languageNumber(const std::string& value, const std::string& what);

std::string hostUsage();

}  // namespace preetiquetahost
