#pragma once

#include <cstdint>
#include <filesystem>
#include <map>

// What a capture printer's folder shows was printed: how many whole labels
// (up to their "^XZ") of each pre-label it stored. A connection cut before
// the end of its label printed nothing.
std::map<int64_t, int> printedLabels(const std::filesystem::path& printerFolder);
