#include "framework/ClauseMarkers.h"

#include <algorithm>

#include "db/Tokenizer.h"

namespace framework {

std::optional<size_t> lastMarkerLine(const std::vector<std::string>& lines,
                                     std::string_view marker) {
    std::string text;
    std::vector<size_t> lineStarts;
    for (const std::string& line : lines) {
        lineStarts.push_back(text.size());
        text += line + "\n";
    }
    std::optional<size_t> found;
    for (const db::Token& token : db::tokenize(text).tokens) {
        if (!token.is(db::Token::Kind::Comment))
            continue;
        for (size_t at = token.source.find(marker); at != std::string_view::npos;
             at = token.source.find(marker, at + 1)) {
            const size_t offset = static_cast<size_t>(token.source.data() - text.data()) + at;
            const auto next = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
            found = static_cast<size_t>(next - lineStarts.begin()) - 1;
        }
    }
    return found;
}

}  // namespace framework
