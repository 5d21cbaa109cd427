#pragma once

#include <string>

namespace labels {

// Print files are written in the plant's legacy code page (setting
// "printers/codePage", an iconv name; "CP1252" by default), as the label
// printers of field-list layouts expect.

// A UTF-8 text in the legacy code page; characters it lacks become "?".
std::string paraPaginaCodigoLegado(const std::string& utf8);

// Legacy code-page bytes as UTF-8; a byte the code page leaves undefined
// stands for the character of the same number.
std::string dePaginaCodigoLegado(const std::string& bytes);

}  // namespace labels
