#pragma once

#include <string>

namespace framework {

// A field name as a quoted identifier, inner double quotes doubled, so that a
// name spliced into a statement can never end the identifier early.
std::string quotedIdentifier(const std::string& name);

}  // namespace framework
