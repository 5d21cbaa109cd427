#pragma once

#include <string>

#include "db/FieldType.h"
#include "db/Value.h"

namespace labels {

// One label parameter declared by the renderer for a layout's statement.
struct TParametrosEtiqueta {
    std::string nome;
    db::Value valor;
    db::FieldType tipoDados = db::FieldType::Unknown;
};

using PParametrosEtiqueta = TParametrosEtiqueta*;

}  // namespace labels
