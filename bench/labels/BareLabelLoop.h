#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;

namespace plant {
class SqliteStatement;
}

// What a product pre-label costs without the label engine: the statements a
// ZPL label runs, written for SQLite and prepared once, and the label's bytes
// sent over a fresh loopback connection with the host status question, the
// answer awaited, as the engine sends and confirms them, in the engine's
// order (the layout's use recorded once the label is sent).
class BareLabelLoop {
public:
    BareLabelLoop(const std::filesystem::path& plantFile, uint16_t printerPort);
    ~BareLabelLoop();
    BareLabelLoop(const BareLabelLoop&) = delete;
    BareLabelLoop& operator=(const BareLabelLoop&) = delete;

    void print(int64_t prelabel, const std::string& label);

private:
    void readLabel(int64_t prelabel);
    void recordLayoutUse();

    sqlite3* db_ = nullptr;
    uint16_t printerPort_;
    std::string station_;
    std::unique_ptr<plant::SqliteStatement> layout_;
    std::unique_ptr<plant::SqliteStatement> company_;
    std::unique_ptr<plant::SqliteStatement> resolution_;
    std::unique_ptr<plant::SqliteStatement> zpl_;
    std::unique_ptr<plant::SqliteStatement> data_;
    std::unique_ptr<plant::SqliteStatement> usage_;
};
