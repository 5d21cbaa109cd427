#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "capture-printer/CapturePrinter.h"

// capture-printer FOLDER [PORT]: a network label printer on 127.0.0.1 that
// stores each connection's bytes as a numbered file in FOLDER, until
// interrupted.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: capture-printer FOLDER [PORT]\n";
        return 2;
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        const int port = argc == 3 ? std::stoi(argv[2]) : 0;
        if (port < 0 || port > 65535)
            throw std::invalid_argument("port out of range");
        capture::CapturePrinter printer(argv[1], static_cast<uint16_t>(port));
        std::cout << "listening on " << printer.address() << std::endl;
        int signal = 0;
        sigwait(&stopSignals, &signal);
        std::cout << printer.storedCount() << " labels stored in " << printer.folder().string()
                  << std::endl;
    } catch (const std::exception& error) {
        std::cerr << "capture-printer: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
