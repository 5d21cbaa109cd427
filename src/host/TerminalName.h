#pragma once

#include <string>

namespace host {

// The name of the terminal the library runs on: the remote-desktop client's
// name from "ClientName" when it is usable, else the computer name; letters
// a to z in capitals.
std::string obterNomeTerminal();

// The short host name (up to its first dot), cut to 15 characters as a
// Windows computer name is.
std::string computerName();

}  // namespace host
