#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "capture-printer/CapturePrinter.h"

namespace {

constexpr const char* kUsage =
    "usage: capture-printer FOLDER [PORT] [FAULT...]\n"
    "       capture-printer --help | --version\n"
    "A network label printer on 127.0.0.1 that answers ~HS and stores each connection's\n"
    "other bytes as a numbered file in FOLDER. PORT 0 (the default) takes a free one.\n"
    "Faults, to stand in for a faulty printer:\n"
    "  --refuse            refuse every connection\n"
    "  --reset-after N     reset each connection after N bytes\n"
    "  --reset-every K     reset every K-th connection at once\n"
    "  --stall             accept connections and never read them\n"
    "  --report FLAG       answer ~HS with a fault: paper-out, paused, head-open,\n"
    "                      ribbon-out, buffer-full, under-temperature, over-temperature\n"
    "  --delay MS          answer ~HS after MS milliseconds\n"
    "It runs until interrupted (Ctrl+C, SIGTERM), then says how many labels it stored.\n"
    "Exit status: 0 when stopped, 2 on bad usage, 1 when it cannot listen or store.\n";

bool asksFor(int argc, char** argv, const std::string& name) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == name)
            return true;
    }
    return false;
}

// A whole number of at most `digits` digits, or -1.
long long numberOf(const std::string& text, std::size_t digits) {
    if (text.empty() || text.size() > digits ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoll(text);
}

bool parseFault(const std::string& option, const std::string& value, capture::Faults& faults) {
    static const std::map<std::string, capture::StatusFlag> kFlags{
        {"paper-out", capture::StatusFlag::PaperOut},
        {"paused", capture::StatusFlag::Paused},
        {"head-open", capture::StatusFlag::HeadOpen},
        {"ribbon-out", capture::StatusFlag::RibbonOut},
        {"buffer-full", capture::StatusFlag::BufferFull},
        {"under-temperature", capture::StatusFlag::UnderTemperature},
        {"over-temperature", capture::StatusFlag::OverTemperature}};
    const long long number = numberOf(value, 9);
    if (option == "--reset-after" && number > 0)
        faults.resetAfterBytes = static_cast<std::size_t>(number);
    else if (option == "--reset-every" && number > 0)
        faults.resetEveryConnection = static_cast<std::size_t>(number);
    else if (option == "--delay" && number >= 0)
        faults.answerDelay = std::chrono::milliseconds(number);
    else if (option == "--report" && kFlags.count(value) != 0)
        faults.statusFlag = kFlags.at(value);
    else
        return false;
    return true;
}

}  // namespace

// capture-printer FOLDER [PORT] [FAULT...]: runs until interrupted, then says
// how many labels it stored.
int main(int argc, char** argv) {
    if (asksFor(argc, argv, "--help") || asksFor(argc, argv, "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (asksFor(argc, argv, "--version")) {
        std::cout << "capture-printer " PREETIQUETA_VERSION "\n";
        return 0;
    }
    // A FOLDER that starts with "-" is an option put first, not a folder to make.
    if (argc < 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
        std::cerr << "capture-printer: no FOLDER given\n" << kUsage;
        return 2;
    }
    int next = 2;
    long long port = 0;
    if (argc > 2 && argv[2][0] != '-') {
        port = numberOf(argv[2], 5);
        if (port < 0 || port > 65535) {
            std::cerr << "capture-printer: PORT must be a number from 0 to 65535 (0 takes a free "
                         "one), not '"
                      << argv[2] << "'\n";
            return 2;
        }
        next = 3;
    }
    capture::Faults faults;
    for (; next < argc; ++next) {
        const std::string option = argv[next];
        if (option == "--refuse") {
            faults.refuseConnections = true;
        } else if (option == "--stall") {
            faults.stall = true;
        } else if (next + 1 >= argc || !parseFault(option, argv[next + 1], faults)) {
            std::cerr << "capture-printer: bad option '" << option << "'\n" << kUsage;
            return 2;
        } else {
            ++next;
        }
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        capture::CapturePrinter printer(argv[1], static_cast<uint16_t>(port), faults);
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
