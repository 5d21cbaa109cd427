#pragma once

#include "db/sqlite/Session.h"

namespace plant {

// Sets up a new connection: its private session tables and the companies its
// user may see.
void prepareSession(db::sqlite::Session& session);

}  // namespace plant
