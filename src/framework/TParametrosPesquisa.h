#pragma once

#include <string>

#include "framework/PesquisaStyle.h"

namespace framework {

// What a caller asks of the multi-select search, filled anew before each use.
struct TParametrosPesquisa {
    std::string Sql;
    // In multi-selection mode, the field returned from each ticked row, the
    // selection field counting as 0.
    int ResultField = 1;
    // 1-based positions in the field and operator drop-downs.
    int DefaultField = 2;
    int DefaultOperator = 3;
    // The active-flag column (1 active, 0 inactive).
    std::string nomeCampoAtivo;
    // Not read: the multi-select search always shows its search panel.
    pgStyle Style = pgStyle::pgWordSearch;
    bool utilizaMultiplasSelecao = false;
    bool EscondeCheckAtivoInativo = false;
};

}  // namespace framework
