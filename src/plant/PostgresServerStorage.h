#pragma once

#include <string_view>

namespace plant {

// How a plant database is stored on a PostgreSQL server beyond its tables
// and indexes, in PostgreSQL's SQL; every set-up may run it again.
std::string_view postgresServerStorageScript();

}  // namespace plant
