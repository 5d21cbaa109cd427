#pragma once

#include <filesystem>

namespace labels {

// The user's private folder for print files: the system temporary folder +
// "VORNA-" + the user id, created with mode 0700 on first use. Raises
// db::GeneralError when the folder cannot be made or is not private to the
// user (another owner, a link, access for others), so no print file is ever
// written where someone else could read or replace it.
std::filesystem::path pastaImpressao();

}  // namespace labels
