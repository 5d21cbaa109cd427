#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "host/StandardMessage.h"

namespace labels_test {

struct ShownMessage {
    std::string text;
    int fontSize;
    bool sound;
};

// Stands in for the standard message window while it lives, keeping what was
// shown.
class ShownMessages {
public:
    ShownMessages() {
        host::installStandardMessageWindow([this](const std::string& text, int size, bool sound) {
            std::lock_guard guard(mutex_);
            shown_.push_back({text, size, sound});
        });
    }
    ~ShownMessages() { host::installStandardMessageWindow(nullptr); }
    ShownMessages(const ShownMessages&) = delete;
    ShownMessages& operator=(const ShownMessages&) = delete;

    std::vector<ShownMessage> all() {
        std::lock_guard guard(mutex_);
        return shown_;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> result;
        for (const ShownMessage& message : all())
            result.push_back(message.text);
        return result;
    }

private:
    std::mutex mutex_;
    std::vector<ShownMessage> shown_;
};

}  // namespace labels_test
