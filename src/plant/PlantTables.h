#pragma once

struct sqlite3;

namespace plant {

// The tables and indexes of the first plant database version. Tables carry
// their bare upper-case name; the Oracle schema they belong to is noted above
// each group.
void createPlantTablesV1(sqlite3* db);

}  // namespace plant
