#include "PrintedLabels.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

// The product pre-label's bar code holds its id.
constexpr const char* kBarCodeStart = "^BCN,120,Y,N,N^FD";
constexpr const char* kLabelEnd = "^XZ";

void countLabels(const std::string& bytes, std::map<int64_t, int>& printed) {
    const std::string start = kBarCodeStart;
    for (std::size_t at = bytes.find(start); at != std::string::npos; at = bytes.find(start, at)) {
        at += start.size();
        const std::size_t end = bytes.find("^FS", at);
        if (end == std::string::npos || bytes.find(kLabelEnd, end) == std::string::npos)
            return;
        ++printed[std::stoll(bytes.substr(at, end - at))];
    }
}

}  // namespace

std::map<int64_t, int> printedLabels(const std::filesystem::path& printerFolder) {
    std::map<int64_t, int> printed;
    for (const auto& entry : std::filesystem::directory_iterator(printerFolder)) {
        if (entry.path().extension() != ".prn")
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        countLabels(std::string(std::istreambuf_iterator<char>(file), {}), printed);
    }
    return printed;
}
