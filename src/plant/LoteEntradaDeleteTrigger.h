#pragma once

struct sqlite3;

namespace plant {

// The server's delete logic on production lots: while a label undo deletes a
// lot (vorna_pcp.pkg_lote_entrada.v_cancelando_impressao = 1) the lot and the
// reason are recorded in LOTE_ENTRADA_CANCELADO. Needs LOTE_ENTRADA.
void createLoteEntradaDeleteTrigger(sqlite3* db);

}  // namespace plant
