#include "db/sqlite/OracleFunctions.h"

namespace db::sqlite {

void registerOracleFunctions(sqlite3*) {}

}  // namespace db::sqlite
