#pragma once

#include <string>

namespace db::postgres {

// The version the script installs: a session finding another one installs
// the script again (under an advisory lock, so workstations starting at
// once do not race).
inline constexpr int kCompatibilitySchemaVersion = 8;

// The SQL that creates or replaces the compatibility schema.
std::string compatibilitySchemaScript();

}  // namespace db::postgres
