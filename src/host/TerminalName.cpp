#include "host/TerminalName.h"

#include <unistd.h>

#include <cstdlib>

#include "db/Tokenizer.h"
#include "host/TextConversions.h"

namespace host {

std::string computerName() {
    char buffer[256] = {};
    if (gethostname(buffer, sizeof buffer - 1) != 0)
        return {};
    std::string name(buffer);
    name = name.substr(0, name.find('.'));
    return name.substr(0, 15);
}

namespace {

size_t characterCount(const std::string& utf8) {
    size_t count = 0;
    for (char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

// The remote-desktop service leaves placeholders or garbage in ClientName
// when there is no real client.
bool isUsableClientName(const std::string& raw) {
    const std::string trimmed = trim(raw);
    if (trimmed.empty() || trimmed == "Console" || trimmed == "MS Sans Serif")
        return false;
    if (characterCount(trimmed) <= 3)
        return false;
    return raw.find('?') == std::string::npos && raw.find("\xC3\xBF") == std::string::npos &&
           raw.find('\xFF') == std::string::npos;
}

}  // namespace

std::string obterNomeTerminal() {
    const char* client = std::getenv("ClientName");
    std::string value = client ? client : "";
    if (!isUsableClientName(value))
        value = computerName();
    return db::upperAscii(value);
}

}  // namespace host
