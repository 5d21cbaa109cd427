#include "db/ParamList.h"

#include "db/Exceptions.h"
#include "db/SameName.h"
#include "db/Tokenizer.h"

namespace db {

ParamList ParamList::parse(std::string_view text) {
    return fromTokens(tokenize(text).tokens);
}

ParamList ParamList::fromTokens(const std::vector<Token>& tokens) {
    ParamList list;
    for (const Token& token : tokens) {
        if (token.is(Token::Kind::Parameter))
            list.params_.emplace_back(std::string(token.text));
    }
    return list;
}

Param* ParamList::find(std::string_view name) {
    for (Param& p : params_) {
        if (sameName(p.name(), name))
            return &p;
    }
    return nullptr;
}

Param& ParamList::byName(std::string_view name) {
    Param* p = find(name);
    if (!p)
        throw DatabaseError("Parameter '" + std::string(name) + "' not found");
    return *p;
}

void ParamList::setAll(std::string_view name, const Value& value) {
    for (Param& p : params_) {
        if (sameName(p.name(), name))
            p.setValue(value);
    }
}

void ParamList::keepValuesOf(const ParamList& previous) {
    for (size_t i = 0; i < params_.size(); ++i) {
        size_t occurrence = 0;
        for (size_t j = 0; j < i; ++j)
            occurrence += sameName(params_[j].name(), params_[i].name());
        const Param* source = nullptr;
        for (const Param& old : previous.params_) {
            if (!sameName(old.name(), params_[i].name()))
                continue;
            source = &old;
            if (occurrence-- == 0)
                break;
        }
        if (source) {
            params_[i].setType(source->type());
            params_[i].setValue(source->value());
        }
    }
}

std::vector<Value> ParamList::boundValues() const {
    std::vector<Value> values;
    values.reserve(params_.size());
    for (const Param& p : params_)
        values.push_back(p.boundValue());
    return values;
}

}  // namespace db
