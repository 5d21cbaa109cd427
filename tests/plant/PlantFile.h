#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

// A SQLite file in a fresh temporary folder, open through the raw API; the
// folder is removed at the end.
class PlantFile {
public:
    PlantFile();
    ~PlantFile();
    PlantFile(const PlantFile&) = delete;
    PlantFile& operator=(const PlantFile&) = delete;

    sqlite3* db() const { return db_; }
    const std::filesystem::path& path() const { return path_; }
    // Opens another connection to the same file; the caller closes it.
    sqlite3* openAnother() const;

    void exec(const std::string& sql) const;
    long long scalar(const std::string& sql) const;
    double real(const std::string& sql) const;
    std::string text(const std::string& sql) const;

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
};
