#include "labels/zpl/TParametrosEtiquetaList.h"

#include <QString>
#include <algorithm>

#include "db/Exceptions.h"
#include "db/SameName.h"

namespace labels {

namespace {

QString upperName(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toUpper();
}

bool isAscii(std::string_view name) {
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Names in ASCII have no letter outside a to z to fold; only another
// alphabet ("ı" upper-cases to "I") needs the full rule.
bool sameParamName(std::string_view a, std::string_view b) {
    if (isAscii(a) && isAscii(b))
        return db::sameName(a, b);
    return upperName(a) == upperName(b);
}

}  // namespace

int TParametrosEtiquetaList::Add(std::unique_ptr<TParametrosEtiqueta> value) {
    items_.push_back(std::move(value));
    return Count() - 1;
}

int TParametrosEtiquetaList::Add(std::string nome, db::Value valor, db::FieldType tipoDados) {
    return Add(std::make_unique<TParametrosEtiqueta>(
        TParametrosEtiqueta{std::move(nome), std::move(valor), tipoDados}));
}

PParametrosEtiqueta TParametrosEtiquetaList::Get(int index) const {
    if (index < 0 || index >= Count())
        throw db::GeneralError("List index out of bounds (" + std::to_string(index) + ")");
    return items_[static_cast<size_t>(index)].get();
}

PParametrosEtiqueta TParametrosEtiquetaList::GetParam(std::string_view paramName) const {
    for (const auto& item : items_) {
        if (sameParamName(item->nome, paramName))
            return item.get();
    }
    return nullptr;
}

}  // namespace labels
