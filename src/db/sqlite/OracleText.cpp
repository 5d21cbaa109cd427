#include "db/sqlite/OracleText.h"

#include "db/sqlite/OracleError.h"

#include <algorithm>

namespace db::sqlite {

namespace {

// PL/SQL's longest VARCHAR2, which also bounds what LPAD and RPAD build.
constexpr int64_t kLongestText = 32767;

std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

std::size_t characterLength(std::string_view text, std::size_t at) {
    const std::size_t length = sequenceLength(static_cast<unsigned char>(text[at]));
    if (length == 0 || at + length > text.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[at + i])))
            return 1;
    }
    return length;
}

char32_t decode(std::string_view character) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(character[i]); };
    switch (character.size()) {
        case 2:
            return (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
        case 3:
            return (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
        case 4:
            return (byte(0) & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6 |
                   (byte(3) & 0x3Fu);
        default:
            return byte(0);
    }
}

void appendEncoded(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Latin Extended-A pairs each capital with the small letter after it; the
// pairs start on an even code point in some runs and on an odd one in others.
bool inEvenCapitalRun(char32_t c) {
    return (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
}
bool inOddCapitalRun(char32_t c) {
    return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
}
bool isLatin1Small(char32_t c) {
    return c >= 0xE0 && c <= 0xFE && c != 0xF7;
}
bool isLatin1Capital(char32_t c) {
    return c >= 0xC0 && c <= 0xDE && c != 0xD7;
}

char32_t upperOf(char32_t c) {
    if ((c >= 'a' && c <= 'z') || isLatin1Small(c))
        return c - 32;
    if (c == 0xFF)
        return 0x178;
    if (c == 0x131)
        return 'I';
    if (c == 0x17F)
        return 'S';
    if (inEvenCapitalRun(c) && c % 2 == 1)
        return c - 1;
    if (inOddCapitalRun(c) && c % 2 == 0)
        return c - 1;
    return c;
}

char32_t lowerOf(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || isLatin1Capital(c))
        return c + 32;
    if (c == 0x178)
        return 0xFF;
    if (c == 0x130)
        return 'i';
    if (inEvenCapitalRun(c) && c % 2 == 0)
        return c + 1;
    if (inOddCapitalRun(c) && c % 2 == 1)
        return c + 1;
    return c;
}

template <typename Mapping>
std::string mapCase(std::string_view text, Mapping mapping) {
    std::string out;
    out.reserve(text.size());
    for (std::string_view character : splitCharacters(text)) {
        if (character.size() == 1 && static_cast<unsigned char>(character[0]) >= 0x80) {
            out += character;  // a stray byte stays as it was
        } else {
            appendEncoded(out, mapping(decode(character)));
        }
    }
    return out;
}

std::string joined(const std::vector<std::string_view>& characters, std::size_t from,
                   std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        out += characters[i];
    return out;
}

bool matchesAt(const std::vector<std::string_view>& characters, std::size_t at,
               std::string_view search) {
    std::string_view rest(
        characters[at].data(),
        characters.back().data() + characters.back().size() - characters[at].data());
    return rest.substr(0, search.size()) == search;
}

}  // namespace

std::vector<std::string_view> splitCharacters(std::string_view text) {
    std::vector<std::string_view> characters;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLength(text, at);
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

std::size_t characterCount(std::string_view text) {
    return splitCharacters(text).size();
}

std::string upperText(std::string_view text) {
    return mapCase(text, upperOf);
}

std::string lowerText(std::string_view text) {
    return mapCase(text, lowerOf);
}

std::string substrText(std::string_view text, int64_t position, std::optional<int64_t> length) {
    const std::vector<std::string_view> characters = splitCharacters(text);
    const auto count = static_cast<int64_t>(characters.size());
    const int64_t start = position > 0 ? position - 1 : position == 0 ? 0 : count + position;
    if (start < 0 || start >= count || (length && *length < 1))
        return {};
    const int64_t end = length && *length < count - start ? start + *length : count;
    return joined(characters, static_cast<std::size_t>(start), static_cast<std::size_t>(end));
}

int64_t instrText(std::string_view text, std::string_view search, int64_t position,
                  int64_t occurrence) {
    if (occurrence < 1)
        throw oracleError(1428, "argument '" + std::to_string(occurrence) + "' is out of range");
    const std::vector<std::string_view> characters = splitCharacters(text);
    const auto count = static_cast<int64_t>(characters.size());
    if (position == 0 || search.empty())
        return 0;
    const int64_t step = position > 0 ? 1 : -1;
    int64_t found = 0;
    for (int64_t i = position > 0 ? position - 1 : count + position; i >= 0 && i < count;
         i += step) {
        if (matchesAt(characters, static_cast<std::size_t>(i), search) && ++found == occurrence)
            return i + 1;
    }
    return 0;
}

std::string trimText(std::string_view text, std::string_view set, TrimSide side) {
    const std::vector<std::string_view> characters = splitCharacters(text);
    const std::vector<std::string_view> members = splitCharacters(set);
    const auto inSet = [&members](std::string_view c) {
        return std::find(members.begin(), members.end(), c) != members.end();
    };
    std::size_t from = 0;
    std::size_t to = characters.size();
    if (side != TrimSide::Trailing) {
        while (from < to && inSet(characters[from]))
            ++from;
    }
    if (side != TrimSide::Leading) {
        while (to > from && inSet(characters[to - 1]))
            --to;
    }
    return joined(characters, from, to);
}

std::string padText(std::string_view text, int64_t length, std::string_view pad, PadSide side) {
    if (length < 1)
        return {};
    const std::vector<std::string_view> characters = splitCharacters(text);
    const auto target = static_cast<std::size_t>(std::min(length, kLongestText));
    if (characters.size() >= target)
        return joined(characters, 0, target);
    const std::vector<std::string_view> padCharacters = splitCharacters(pad);
    if (padCharacters.empty())
        return {};
    std::string fill;
    for (std::size_t i = 0; i < target - characters.size(); ++i)
        fill += padCharacters[i % padCharacters.size()];
    return side == PadSide::Left ? fill + std::string(text) : std::string(text) + fill;
}

std::string replaceText(std::string_view text, std::string_view search,
                        std::string_view replacement) {
    if (search.empty())
        return std::string(text);
    std::string out;
    std::size_t from = 0;
    for (std::size_t hit = text.find(search); hit != std::string_view::npos;
         hit = text.find(search, from)) {
        out.append(text.substr(from, hit - from)).append(replacement);
        from = hit + search.size();
    }
    return out.append(text.substr(from));
}

std::string chrText(int64_t code) {
    if (code < 0)
        throw oracleError(1428, "argument '" + std::to_string(code) + "' is out of range");
    std::string out;
    if (code <= 0xFF) {
        appendEncoded(out, static_cast<char32_t>(code));
        return out;
    }
    for (int shift = 56; shift >= 0; shift -= 8) {
        const auto byte = static_cast<char>((code >> shift) & 0xFF);
        if (!out.empty() || byte != 0)
            out += byte;
    }
    return out;
}

int64_t asciiCode(std::string_view text) {
    const std::string_view first = text.substr(0, characterLength(text, 0));
    const char32_t code = decode(first);
    if (first.size() == 1 || code <= 0xFF)
        return code;
    int64_t bytes = 0;
    for (char byte : first)
        bytes = bytes << 8 | static_cast<unsigned char>(byte);
    return bytes;
}

}  // namespace db::sqlite
