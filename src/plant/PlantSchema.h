#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct sqlite3;

namespace plant {

// Marks a SQLite file as a plant database (PRAGMA application_id, "VORN").
inline constexpr int32_t kPlantApplicationId = 0x564F524E;

// One step of the schema's history: brings a database of version - 1 to
// `version`. Steps run in order inside the upgrade's transaction.
struct SchemaStep {
    int version;
    std::function<void(sqlite3*)> apply;
};

// The plant schema's steps, version 1 first.
const std::vector<SchemaStep>& plantSchemaSteps();

// The schema version of a plant database (PRAGMA user_version).
int plantSchemaVersion(sqlite3* db);

// True when the file carries the plant application id.
bool isPlantDatabase(sqlite3* db);

// Creates the plant schema on an empty file or upgrades an older plant file
// to the latest version, keeping its rows; does nothing on a current one. A
// file holding other tables, or a plant file newer than this program, is
// refused with a GeneralError and left as it was.
void createOrUpgradePlantSchema(sqlite3* db);

// The same with an explicit history (steps numbered 1, 2, ... in order).
void createOrUpgradeSchema(sqlite3* db, const std::vector<SchemaStep>& steps);

}  // namespace plant
