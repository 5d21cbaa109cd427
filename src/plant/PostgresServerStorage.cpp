#include "plant/PostgresServerStorage.h"

namespace plant {

namespace {

// The overview's leftovers read a line's year of pre-labels against every
// consumed one: parallel workers probing a B-tree all pass through its few
// upper pages and queue there, while a hash index of the consumed ones is
// probed without a descent. By their size alone the server would give that
// join four workers, and it needs twice as many. Earlier set-ups made an
// index on TRUNC(DATA_CRIACAO), which nothing reads since that comparison
// became a range on the column: it only slowed every pre-label written.
constexpr std::string_view kScript = R"sql(
DROP INDEX IF EXISTS vorna_pcp.pre_etiqueta_linha_dia;
CREATE INDEX IF NOT EXISTS producao_automatica_consumida ON vorna_pcp.producao_automatica
  USING hash (id_pre_etiqueta) WHERE id_lote_entrada IS NOT NULL;
ALTER TABLE vorna_pcp.pre_etiqueta SET (parallel_workers = 8);
ALTER TABLE vorna_pcp.producao_automatica SET (parallel_workers = 8);
)sql";

}  // namespace

std::string_view postgresServerStorageScript() {
    return kScript;
}

}  // namespace plant
