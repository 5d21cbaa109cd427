#include "plant/SessionConnectHook.h"

#include "plant/SessionTables.h"
#include "plant/SqliteStatement.h"

namespace plant {

namespace {

bool tableExists(sqlite3* db, const char* table) {
    SqliteStatement query(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    query.bind(1, table);
    return query.step();
}

// A file that is not yet a plant database (plantdb init) has no permissions
// to copy.
void fillPermittedCompanies(db::sqlite::Session& session) {
    if (!tableExists(session.handle(), "USUARIO_EMPRESA")) {
        return;
    }
    session.execute(
        "INSERT INTO vorna.empresas_permitidas (codigo_empresa) "
        "SELECT codigo_empresa FROM vorna.usuario_empresa WHERE usuario = :1",
        {db::Value(session.userName())});
}

}  // namespace

void prepareSession(db::sqlite::Session& session) {
    createSessionTables(session.handle());
    fillPermittedCompanies(session);
}

}  // namespace plant
