#include "db/Trace.h"

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <thread>

#include "db/Tokenizer.h"

namespace db {

namespace {

std::string timestamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()) %
                  std::chrono::seconds(1);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[64];
    size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(buffer + n, sizeof buffer - n, ".%06lld", static_cast<long long>(micros.count()));
    return buffer;
}

// Every line of the text indented, so no line of a statement can pass for
// the header of an entry.
std::string indented(std::string_view text) {
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    std::string out;
    for (;;) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        out += "    ";
        out += line;
        out += '\n';
        if (end == std::string_view::npos)
            return out;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

std::string maskPasswords(std::string_view text) {
    Tokenized tokenized = tokenize(text);
    std::string out;
    int pending = 0;  // 2 after IDENTIFIED, 1 after IDENTIFIED BY
    size_t consumed = 0;
    for (const Token& token : tokenized.tokens) {
        consumed = static_cast<size_t>(token.source.data() + token.source.size() - text.data());
        if (token.isTrivia()) {
            out += token.source;
            continue;
        }
        if (pending == 1) {
            out += "***";
            pending = 0;
            continue;
        }
        pending = pending == 2 && token.isWord("BY") ? 1 : token.isWord("IDENTIFIED") ? 2 : 0;
        out += token.source;
    }
    if (consumed < text.size()) {
        // The text breaks off inside a string or identifier: what follows a
        // password clause is never written.
        out += pending == 0 ? text.substr(consumed) : std::string_view("***");
    }
    return out;
}

Trace* Trace::active() {
    // Never destroyed: statements may still run while the process exits.
    static Trace* trace = []() -> Trace* {
        const char* path = std::getenv("PREETIQUETA_SQL_TRACE");
        if (!path || !*path)
            return nullptr;
        std::FILE* file = std::fopen(path, "a");
        return file ? new Trace(file) : nullptr;
    }();
    return trace;
}

void Trace::write(std::string_view database, std::string_view text,
                  std::chrono::microseconds duration, bool failed) {
    std::ostringstream entry;
    entry << timestamp() << " db=" << database << " thread=" << std::this_thread::get_id()
          << " us=" << duration.count() << (failed ? " failed" : "") << '\n'
          << indented(maskPasswords(text));
    std::string line = entry.str();
    std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

}  // namespace db
