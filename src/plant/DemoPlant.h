#pragma once

#include <string>

struct sqlite3;

namespace plant {

// Makes a plant database with the schema in place the demo plant: the demo
// data when it has no production line yet (pre-labels printed before are
// kept), and `rolePassword` for the role VORNA_USER unless the plant holds a
// password for it already.
void prepareDemoPlant(sqlite3* db, double today, const std::string& rolePassword);

}  // namespace plant
