#include "plant/PostgresServerStorage.h"

namespace plant {

namespace {

// The overview's leftovers read a line's year of pre-labels against every
// consumed one; by their size alone the server would give that join four
// workers, and it needs twice as many. Earlier set-ups made an index on
// TRUNC(DATA_CRIACAO), which nothing reads since that comparison became a
// range on the column: it only slowed every pre-label written.
constexpr std::string_view kScript = R"sql(
DROP INDEX IF EXISTS vorna_pcp.pre_etiqueta_linha_dia;
ALTER TABLE vorna_pcp.pre_etiqueta SET (parallel_workers = 8);
ALTER TABLE vorna_pcp.producao_automatica SET (parallel_workers = 8);
)sql";

}  // namespace

std::string_view postgresServerStorageScript() {
    return kScript;
}

}  // namespace plant
