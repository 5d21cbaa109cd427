#pragma once

#include <cstdint>
#include <string>

namespace db::sqlite {

// Numbers in English words, in capitals, as Oracle's SP and TH suffixes write
// them: 21 -> "TWENTY-ONE", "TWENTY-FIRST", "21ST".
std::string spelledNumber(int64_t n);
std::string spelledOrdinal(int64_t n);
std::string ordinalSuffix(int64_t n);

}  // namespace db::sqlite
