#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "db/ParamList.h"

namespace db {

// What a statement text declares: its parameters (without values) and
// whether it holds anything but blanks and comments.
struct ParsedText {
    ParamList params;
    bool blank = true;
};

// Parsed statement texts, shared by every statement of the process: a label
// job builds its statements anew for each label from the same few texts. The
// least recently used are dropped beyond the capacity.
class ParsedTexts {
public:
    explicit ParsedTexts(size_t capacity) : capacity_(capacity) {}

    static ParsedTexts& global();

    std::shared_ptr<const ParsedText> of(const std::string& text);

private:
    using Entries = std::list<std::pair<std::string, std::shared_ptr<const ParsedText>>>;

    std::shared_ptr<const ParsedText> find(std::string_view text);
    void insert(const std::string& text, std::shared_ptr<const ParsedText> parsed);

    size_t capacity_;
    std::mutex mutex_;
    Entries entries_;                                                 // most recent first
    std::unordered_map<std::string_view, Entries::iterator> byText_;  // keys view entries_' texts
};

}  // namespace db
