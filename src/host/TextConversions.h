#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "db/Value.h"

namespace host {

// The platform's Trim: drops every character at or below the blank from both ends.
std::string trim(std::string_view text);

// Every occurrence of `from` replaced by `to` (exact case).
std::string replaceAll(std::string text, std::string_view from, std::string_view to);

// Hexadecimal digits (either case), two per byte, read as UTF-16 little-endian
// code units; a last odd digit or byte is ignored, and the conversion stops
// at the first pair that is not two hexadecimal digits.
QString hexParaTexto(std::string_view hex);

// The value if true when the condition reads as true, else the value if false.
db::Value escolherValor(const db::Value& condition, const db::Value& ifTrue,
                        const db::Value& ifFalse);

}  // namespace host
