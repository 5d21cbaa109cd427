#pragma once

#include <string>

namespace plant {

// The message shown to the user for a raw error text: a Portuguese text for
// the Oracle errors it knows, the application's own text for ORA-20000 to
// ORA-20999 (up to the first line break), and any other text unchanged.
std::string mensagemErro(const std::string& raw);

}  // namespace plant
