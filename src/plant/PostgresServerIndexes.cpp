#include "plant/PostgresServerIndexes.h"

namespace plant {

namespace {

// TRUNC(c) = TRUNC(SYSDATE) reads as date_trunc on the column, which an index
// on the column itself does not serve (a file's dialect turns it into a range
// instead): today's pre-labels of a line, for the overview and the product
// list, come from this index alone. The overview's leftovers read a line's
// year of pre-labels against every consumed one; by their size alone the
// server would give that hash join four workers, and it needs twice as many.
constexpr std::string_view kScript = R"sql(
CREATE INDEX IF NOT EXISTS pre_etiqueta_linha_dia ON vorna_pcp.pre_etiqueta
  (id_linha_producao, oracompat.trunc(data_criacao))
  INCLUDE (id_pre_etiqueta, sequencial_produto, id_familia_rendimento, id_tabela_pcp);
ALTER TABLE vorna_pcp.pre_etiqueta SET (parallel_workers = 8);
ALTER TABLE vorna_pcp.producao_automatica SET (parallel_workers = 8);
)sql";

}  // namespace

std::string_view postgresServerIndexesScript() {
    return kScript;
}

}  // namespace plant
