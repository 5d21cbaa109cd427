#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "capture-printer/CapturePrinter.h"

// capture-printer FOLDER [PORT]: a network label printer on 127.0.0.1 that
// stores each connection's bytes as a numbered file in FOLDER, after the
// files already there, until interrupted; then it says how many it stored.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || argv[1][0] == '\0') {
        std::cerr << "usage: capture-printer FOLDER [PORT]\n";
        return 2;
    }
    const std::string portText = argc == 3 ? argv[2] : "0";
    if (portText.empty() || portText.size() > 5 ||
        portText.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(portText) > 65535) {
        std::cerr << "capture-printer: PORT must be a number from 0 to 65535 (0 takes a free "
                     "one), not '"
                  << portText << "'\n";
        return 2;
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        capture::CapturePrinter printer(argv[1], static_cast<uint16_t>(std::stoi(portText)));
        std::cout << "listening on " << printer.address() << std::endl;
        int signal = 0;
        sigwait(&stopSignals, &signal);
        const std::size_t count = printer.storedCount();
        std::cout << count << (count == 1 ? " label" : " labels") << " stored in "
                  << printer.folder().string();
        if (count > 0) {
            std::cout << " (" << printer.fileOf(1).filename().string() << " to "
                      << printer.fileOf(count).filename().string() << ")";
        }
        std::cout << std::endl;
    } catch (const std::exception& error) {
        std::cerr << "capture-printer: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
