#pragma once

#include <string_view>

namespace db::sqlite {

// Whether Oracle has a built-in SQL function of that upper-case name, so that a
// call the dialect cannot run is refused as unimplemented rather than taken
// for an unknown identifier.
bool isOracleFunctionName(std::string_view upperName);

}  // namespace db::sqlite
