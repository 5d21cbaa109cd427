#pragma once

namespace db {
class Query;
class UpdateSql;
}  // namespace db

namespace framework {

// The filter's criteria rows: an in-memory table of five text columns
// (CONECTOR 2, CAMPO 30, OPERADOR 15, VALOR1 40, VALOR2 40) that opens empty
// and whose changes never reach the database.
void prepareCriteriaTable(db::Query& table, db::UpdateSql& noOpUpdate);

}  // namespace framework
