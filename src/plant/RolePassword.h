#pragma once

#include <string>

struct sqlite3;

namespace plant {

// Role passwords live in the plant database as a salted SHA-256 hash
// (table ORA_ROLE); the password itself is never stored.
void setRolePassword(sqlite3* db, const std::string& role, const std::string& password);

// True when the role exists and the password hashes to its stored hash.
bool rolePasswordMatches(sqlite3* db, const std::string& role, const std::string& password);

}  // namespace plant
