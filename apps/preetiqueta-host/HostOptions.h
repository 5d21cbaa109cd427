#pragma once

#include <optional>
#include <string>
#include <vector>

namespace preetiquetahost {

struct HostOptions {
    std::string database;
    std::string user;
    int language = 1;
    bool modal = true;
    bool demo = false;
    bool help = false;
};

// The command line over the defaults of the settings file. A bad option or
// value is a std::invalid_argument whose message is one line for the user.
HostOptions parseHostOptions(const std::vector<std::string>& arguments, HostOptions defaults);

std::string hostUsage();

}  // namespace preetiquetahost
