#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "BenchPaths.h"

// The pre-labels of the run recorded so far, read from the plant file.
int64_t recordedSoFar(const std::filesystem::path& plantFile);

// A workstation's process: records what is left of the run's labels to the
// printer and waits for every outcome, as its operator steers them; a
// restarted process first takes up what the earlier one left. 0 when every
// label settled and no other message was shown.
int runWorkstation(const BenchPaths& paths, const std::string& printer, int64_t labels,
                   bool restarted);
