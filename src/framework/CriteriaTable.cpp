#include "framework/CriteriaTable.h"

#include "db/Query.h"
#include "db/UpdateSql.h"

namespace framework {

void prepareCriteriaTable(db::Query& table, db::UpdateSql& noOpUpdate) {
    table.setDatabaseName("Data_base");
    table.sql().clear();
    table.sql().add("select rpad(' ', 2) CONECTOR,");
    table.sql().add("       rpad(' ', 30) CAMPO,");
    table.sql().add("       rpad(' ', 15) OPERADOR,");
    table.sql().add("       rpad(' ', 40) VALOR1,");
    table.sql().add("       rpad(' ', 40) VALOR2");
    table.sql().add("  from dual");
    table.sql().add(" where 1 = 0");
    noOpUpdate.modifySql().setText("/* inserido para permitir alterar */");
    noOpUpdate.insertSql().setText("/* inserido para permitir inserir */");
    noOpUpdate.deleteSql().setText("/* inserido para permitir excluir */");
    table.cachedUpdates = true;
    table.updateObject = &noOpUpdate;
}

}  // namespace framework
