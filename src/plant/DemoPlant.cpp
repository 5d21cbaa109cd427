#include "plant/DemoPlant.h"

#include "plant/DemoData.h"
#include "plant/RolePassword.h"
#include "plant/SqliteStatement.h"

namespace plant {

namespace {

constexpr const char* kRole = "VORNA_USER";

bool hasProductionLines(sqlite3* db) {
    return SqliteStatement(db, "SELECT 1 FROM LINHA_PRODUCAO LIMIT 1").step();
}

}  // namespace

void prepareDemoPlant(sqlite3* db, double today, const std::string& rolePassword) {
    if (!hasProductionLines(db))
        loadDemoData(db, today);
    if (!roleHasPassword(db, kRole))
        setRolePassword(db, kRole, rolePassword);
}

}  // namespace plant
