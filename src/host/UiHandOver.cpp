#include "host/UiHandOver.h"

#include <mutex>

namespace host {

namespace {

class DirectHandOver : public UiHandOver {
public:
    void run(const std::function<void()>& step) override { step(); }
};

std::mutex& installedMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<UiHandOver>& installed() {
    static std::shared_ptr<UiHandOver> handOver = std::make_shared<DirectHandOver>();
    return handOver;
}

}  // namespace

UiHandOver& uiHandOver() {
    std::lock_guard lock(installedMutex());
    return *installed();
}

void installUiHandOver(std::shared_ptr<UiHandOver> handOver) {
    std::lock_guard lock(installedMutex());
    installed() = handOver ? std::move(handOver) : std::make_shared<DirectHandOver>();
}

}  // namespace host
