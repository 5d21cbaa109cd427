#pragma once

#include <string>
#include <vector>

namespace screens {

// MainTable of TF_PreEtiquetaProduto: the products the line's programme of
// the day asks for, with the suggested number of pre-labels (programmed
// quantity in boxes plus the margin). Parameters margem (double, four
// times), id_linha_producao (double), data_programacao (date) and
// id_tabela_pcp (number, twice; 0 means every order).
std::vector<std::string> preEtiquetaProdutoListSql();

}  // namespace screens
