#pragma once

#include <mutex>
#include <string>

namespace labels {

// Serialises the writes to one port (by its device, file or address), so
// jobs that hold no port lock never interleave their bytes on a printer.
std::unique_lock<std::mutex> lockPortWrites(const std::string& portKey);

}  // namespace labels
