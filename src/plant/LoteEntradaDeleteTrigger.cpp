#include "plant/LoteEntradaDeleteTrigger.h"

#include "plant/SqliteStatement.h"

namespace plant {

void createLoteEntradaDeleteTrigger(sqlite3* db) {
    execSql(db, R"(
CREATE TRIGGER IF NOT EXISTS LOTE_ENTRADA_BD_CANCELAMENTO
BEFORE DELETE ON LOTE_ENTRADA FOR EACH ROW
WHEN ora_pkgvar('VORNA_PCP.PKG_LOTE_ENTRADA.V_CANCELANDO_IMPRESSAO') = 1
BEGIN
    SELECT ora_call('VORNA_PCP.PKG_LOTE_ENTRADA.REGISTRAR_CANCELAMENTO',
                    OLD.ID_LOTE_ENTRADA, OLD.NUMERO_CAIXA);
END;
)");
}

}  // namespace plant
