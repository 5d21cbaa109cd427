#pragma once

#include <string>
#include <vector>

namespace screens {

// Q_Empresa of TF_PreEtiqueta: the active automated-conveyor lines of the
// session's permitted companies that the connected user is assigned to.
std::vector<std::string> preEtiquetaLinhasSql();

// MainTable of TF_PreEtiqueta: per product and production order of a line,
// the pre-labels left over from earlier days, generated today, consumed
// today, and the balance. Parameter id_linha_producao (double), written in
// both halves of the union.
std::vector<std::string> preEtiquetaCountsSql();

}  // namespace screens
