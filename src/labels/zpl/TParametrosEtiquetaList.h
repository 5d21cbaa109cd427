#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "labels/zpl/TParametrosEtiqueta.h"

namespace labels {

// The declared label parameters in insertion order; owns its items. Two items
// may share a name: a look-up by name returns the first.
class TParametrosEtiquetaList {
public:
    // Appends the item and takes it over; returns its position from 0.
    int Add(std::unique_ptr<TParametrosEtiqueta> value);
    int Add(std::string nome, db::Value valor, db::FieldType tipoDados);

    PParametrosEtiqueta Get(int index) const;
    PParametrosEtiqueta Items(int index) const { return Get(index); }
    PParametrosEtiqueta operator[](int index) const { return Get(index); }

    // The first item whose name matches in any letter case (accented letters
    // included), or null.
    PParametrosEtiqueta GetParam(std::string_view paramName) const;
    PParametrosEtiqueta Params(std::string_view paramName) const { return GetParam(paramName); }

    int Count() const { return static_cast<int>(items_.size()); }

private:
    std::vector<std::unique_ptr<TParametrosEtiqueta>> items_;
};

}  // namespace labels
