#include "host/StandardMessage.h"

#include <iostream>
#include <mutex>

namespace host {

namespace {

std::mutex& windowMutex() {
    static std::mutex mutex;
    return mutex;
}

StandardMessageWindow& installedWindow() {
    static StandardMessageWindow window;
    return window;
}

}  // namespace

void installStandardMessageWindow(StandardMessageWindow window) {
    std::lock_guard lock(windowMutex());
    installedWindow() = std::move(window);
}

void exibirMensagemPadrao(const std::string& text, int fontSize, bool sound) {
    StandardMessageWindow window;
    {
        std::lock_guard lock(windowMutex());
        window = installedWindow();
    }
    if (window) {
        window(text, fontSize, sound);
        return;
    }
    std::cerr << "Mensagem: " << text << '\n';
}

}  // namespace host
