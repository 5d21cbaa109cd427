#include "labels/zpl/TParametrosEtiquetaList.h"

#include <QString>

#include "db/Exceptions.h"

namespace labels {

namespace {

QString upperName(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toUpper();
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
    const QString wanted = upperName(paramName);
    for (const auto& item : items_) {
        if (upperName(item->nome) == wanted)
            return item.get();
    }
    return nullptr;
}

}  // namespace labels
