#include "labels/engine/PortWriteLock.h"

#include <map>
#include <memory>

namespace labels {

std::unique_lock<std::mutex> lockPortWrites(const std::string& portKey) {
    static std::mutex registryMutex;
    // A plant has a handful of ports; their locks live as long as the process.
    static std::map<std::string, std::unique_ptr<std::mutex>> locks;
    std::mutex* portMutex = nullptr;
    {
        std::lock_guard guard(registryMutex);
        std::unique_ptr<std::mutex>& entry = locks[portKey];
        if (!entry)
            entry = std::make_unique<std::mutex>();
        portMutex = entry.get();
    }
    return std::unique_lock(*portMutex);
}

}  // namespace labels
