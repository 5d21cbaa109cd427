#include "db/sqlite/StatementCache.h"

namespace db::sqlite {

std::shared_ptr<CachedStatement> StatementCache::find(std::string_view text) {
    auto it = byText_.find(text);
    if (it == byText_.end())
        return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->second;
}

void StatementCache::insert(std::string_view text, std::shared_ptr<CachedStatement> statement) {
    if (auto it = byText_.find(text); it != byText_.end()) {
        it->second->second = std::move(statement);
        return;
    }
    entries_.emplace_front(std::string(text), std::move(statement));
    byText_.emplace(entries_.front().first, entries_.begin());
    if (entries_.size() > capacity_) {
        byText_.erase(entries_.back().first);
        entries_.pop_back();
    }
}

void StatementCache::clear() {
    byText_.clear();
    entries_.clear();
}

}  // namespace db::sqlite
