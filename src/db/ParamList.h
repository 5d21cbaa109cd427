#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/Param.h"
#include "db/Tokenizer.h"

namespace db {

// The parameters of a statement text, one per occurrence in text order
// (a name written twice is two parameters). Names compare in any letter case.
class ParamList {
public:
    ParamList() = default;
    // Parses the parameters of `text` (strings, quoted identifiers, comments
    // and "::" are not parameters).
    static ParamList parse(std::string_view text);
    static ParamList fromTokens(const std::vector<Token>& tokens);

    size_t size() const { return params_.size(); }
    bool empty() const { return params_.empty(); }
    Param& operator[](size_t index) { return params_.at(index); }
    const Param& operator[](size_t index) const { return params_.at(index); }
    std::vector<Param>::iterator begin() { return params_.begin(); }
    std::vector<Param>::iterator end() { return params_.end(); }
    std::vector<Param>::const_iterator begin() const { return params_.begin(); }
    std::vector<Param>::const_iterator end() const { return params_.end(); }

    // The first parameter of that name; raises DatabaseError
    // "Parameter 'NAME' not found" when there is none.
    Param& byName(std::string_view name);
    Param* find(std::string_view name);
    // Sets every parameter of that name.
    void setAll(std::string_view name, const Value& value);

    // Takes over type and value from `previous` by name: the n-th occurrence
    // of a name gets the n-th old one of that name (or the last old one when
    // the new text has more).
    void keepValuesOf(const ParamList& previous);

    // The values in text order, converted to their declared types.
    std::vector<Value> boundValues() const;

private:
    std::vector<Param> params_;
};

}  // namespace db
