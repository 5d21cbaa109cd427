#pragma once

#include <cstdint>

namespace db {
class ParamList;
}

namespace labels {

struct TEtiqueta;
class TParametrosEtiquetaList;

// The job's values as the named parameters of a layout's statement. A name is
// supplied only when the statement uses it.

// A ZPL layout: declares, in table order, the parameters that `usados` holds,
// then one text parameter per row of the job's additional parameters.
void declararParametrosZpl(const TEtiqueta& etiqueta, int32_t quantidadeEtiquetasInternas,
                           const db::ParamList& usados, TParametrosEtiquetaList& lista);

// A field-list layout: types and binds every parameter of the data statement
// whose name the field-list table knows; the others stay unbound. A value
// that must be converted and cannot be raises a conversion error.
void vincularParametrosListaCampos(const TEtiqueta& etiqueta, db::ParamList& parametros);

}  // namespace labels
