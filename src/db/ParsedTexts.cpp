#include "db/ParsedTexts.h"

#include "db/Tokenizer.h"

namespace db {

namespace {

constexpr size_t kCachedTexts = 512;

std::shared_ptr<const ParsedText> parse(std::string_view text) {
    const Tokenized tokenized = tokenize(text);
    auto parsed = std::make_shared<ParsedText>();
    parsed->params = ParamList::fromTokens(tokenized.tokens);
    parsed->blank = tokenized.error.empty();
    for (const Token& token : tokenized.tokens)
        parsed->blank = parsed->blank && token.isTrivia();
    return parsed;
}

}  // namespace

ParsedTexts& ParsedTexts::global() {
    static ParsedTexts texts(kCachedTexts);
    return texts;
}

// Parsed outside the lock: two threads meeting a new text both parse it.
std::shared_ptr<const ParsedText> ParsedTexts::of(const std::string& text) {
    if (std::shared_ptr<const ParsedText> known = find(text))
        return known;
    std::shared_ptr<const ParsedText> parsed = parse(text);
    insert(text, parsed);
    return parsed;
}

std::shared_ptr<const ParsedText> ParsedTexts::find(std::string_view text) {
    std::lock_guard guard(mutex_);
    const auto it = byText_.find(text);
    if (it == byText_.end())
        return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->second;
}

void ParsedTexts::insert(const std::string& text, std::shared_ptr<const ParsedText> parsed) {
    std::lock_guard guard(mutex_);
    if (byText_.count(text) != 0)
        return;
    entries_.emplace_front(text, std::move(parsed));
    byText_.emplace(entries_.front().first, entries_.begin());
    while (entries_.size() > capacity_) {
        byText_.erase(entries_.back().first);
        entries_.pop_back();
    }
}

}  // namespace db
