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

// The password runs from the word after IDENTIFIED BY up to the next "," or
// ";" (or the end), as SET ROLE reads it, whatever words and symbols it holds.
std::string maskPasswords(std::string_view text) {
    Tokenized tokenized = tokenize(text);
    std::string out;
    enum class State { Text, Identified, IdentifiedBy, Password } state = State::Text;
    constexpr size_t kNone = std::string_view::npos;
    size_t blanksFrom = kNone;  // trivia after the password, kept if the password ends there
    size_t consumed = 0;
    for (const Token& token : tokenized.tokens) {
        const size_t start = static_cast<size_t>(token.source.data() - text.data());
        consumed = start + token.source.size();
        if (token.isTrivia()) {
            if (state != State::Password)
                out += token.source;
            else if (blanksFrom == kNone)
                blanksFrom = start;
            continue;
        }
        if (state == State::IdentifiedBy) {
            out += "***";
            state = State::Password;
            continue;
        }
        if (state == State::Password) {
            if (!token.isSymbol(",") && !token.isSymbol(";")) {
                blanksFrom = kNone;
                continue;
            }
            if (blanksFrom != kNone)
                out += text.substr(blanksFrom, start - blanksFrom);
            blanksFrom = kNone;
        }
        state = state == State::Identified && token.isWord("BY") ? State::IdentifiedBy
                : token.isWord("IDENTIFIED")                     ? State::Identified
                                                                 : State::Text;
        out += token.source;
    }
    if (state == State::Password && blanksFrom != kNone)
        out += text.substr(blanksFrom, consumed - blanksFrom);
    if (consumed < text.size()) {
        // The text breaks off inside a string or identifier: what follows a
        // password clause is never written.
        if (state == State::IdentifiedBy)
            out += "***";
        else if (state != State::Password)
            out += text.substr(consumed);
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
