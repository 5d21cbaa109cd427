#pragma once

#include <string_view>

namespace plant {

// How a plant database is stored on a PostgreSQL server only, beyond the
// tables and indexes it has everywhere, in PostgreSQL's SQL; every set-up may
// run it again.
std::string_view postgresServerStorageScript();

}  // namespace plant
