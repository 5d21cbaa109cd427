#pragma once

struct sqlite3;

namespace plant {

// Creates the tables private to one connection (Oracle: session-scoped
// tables of the VORNA schema): the host's parameter rows VORNA_SESSION, the
// session's permitted companies EMPRESAS_PERMITIDAS and the work table
// CLAUSULA_IN. Run on every new connection; harmless when they exist.
void createSessionTables(sqlite3* db);

}  // namespace plant
