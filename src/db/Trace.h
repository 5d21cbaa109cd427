#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace db {

// The statement trace: when PREETIQUETA_SQL_TRACE names a file, every
// statement and block the engine runs is appended to it with its time,
// database, thread and duration. Parameter values are never written and the
// password of "IDENTIFIED BY" is masked.
class Trace {
public:
    // The trace, or null when the variable is unset (read once per process).
    static Trace* active();

    void write(std::string_view database, std::string_view text, std::chrono::microseconds duration,
               bool failed);

    ~Trace();

private:
    explicit Trace(std::FILE* file) : file_(file) {}
    std::FILE* file_;
    std::mutex mutex_;
};

// The text as the trace writes it: passwords after "IDENTIFIED BY" become "***".
std::string maskPasswords(std::string_view text);

}  // namespace db
