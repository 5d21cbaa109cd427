#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db::sqlite {

// Oracle's text functions on UTF-8, counting characters (code points); a byte
// that is not valid UTF-8 counts as one character and is kept as it is. An
// empty result stands for NULL.

std::vector<std::string_view> splitCharacters(std::string_view text);
std::size_t characterCount(std::string_view text);

// Letter case for ASCII, Latin-1 Supplement and Latin Extended-A.
std::string upperText(std::string_view text);
std::string lowerText(std::string_view text);

// SUBSTR: position 0 counts as 1, a negative one counts from the end.
std::string substrText(std::string_view text, int64_t position,
                       std::optional<int64_t> length = std::nullopt);
// INSTR: 1-based, 0 when absent; a negative position searches backwards from
// that many characters before the end. An occurrence below 1 raises ORA-01428.
int64_t instrText(std::string_view text, std::string_view search, int64_t position = 1,
                  int64_t occurrence = 1);

enum class TrimSide { Leading, Trailing, Both };
// Removes the characters of the set from the chosen ends.
std::string trimText(std::string_view text, std::string_view set, TrimSide side);

enum class PadSide { Left, Right };
// LPAD/RPAD: fills to the length with the pad repeated, or cuts to it.
std::string padText(std::string_view text, int64_t length, std::string_view pad, PadSide side);

std::string replaceText(std::string_view text, std::string_view search,
                        std::string_view replacement);

// CHR: codes up to 255 are Latin-1 characters; larger ones are the bytes of a
// multi-byte character, most significant first.
std::string chrText(int64_t code);
// ASCII: the inverse of CHR for the first character of a non-empty text.
int64_t asciiCode(std::string_view text);

}  // namespace db::sqlite
