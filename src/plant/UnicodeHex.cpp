#include "plant/UnicodeHex.h"

#include <cstdint>

#include "db/Exceptions.h"

namespace plant {

namespace {

char32_t decodeUtf8(std::string_view text, size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    int extra = 0;
    char32_t code = lead;
    if (lead >= 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else if (lead >= 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if (lead >= 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if (lead >= 0x80) {
        throw db::ConversionError("Texto UTF-8 inválido");
    }
    for (; extra > 0; --extra) {
        if (pos >= text.size())
            throw db::ConversionError("Texto UTF-8 inválido");
        code = (code << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return code;
}

void appendUnit(std::string& out, uint16_t unit) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (const unsigned byte : {unsigned{unit} & 0xFFu, unsigned{unit} >> 8u}) {
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0x0F];
    }
}

}  // namespace

std::string utf16LeHex(std::string_view utf8) {
    std::string out;
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t code = decodeUtf8(utf8, pos);
        if (code >= 0x10000) {
            const char32_t offset = code - 0x10000;
            appendUnit(out, static_cast<uint16_t>(0xD800 + (offset >> 10)));
            appendUnit(out, static_cast<uint16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
            appendUnit(out, static_cast<uint16_t>(code));
        }
    }
    return out;
}

}  // namespace plant
