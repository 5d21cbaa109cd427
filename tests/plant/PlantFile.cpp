#include "PlantFile.h"

#include <stdexcept>

#include "plant/SqliteStatement.h"

PlantFile::PlantFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plant-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    path_ = folder_ / "plant.db";
    db_ = openAnother();
}

PlantFile::~PlantFile() {
    sqlite3_close(db_);
    std::filesystem::remove_all(folder_);
}

sqlite3* PlantFile::openAnother() const {
    sqlite3* db = nullptr;
    if (sqlite3_open(path_.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open the test database");
    }
    return db;
}

void PlantFile::exec(const std::string& sql) const {
    plant::execSql(db_, sql);
}

long long PlantFile::scalar(const std::string& sql) const {
    plant::SqliteStatement query(db_, sql);
    return query.step() ? query.columnInteger(0) : 0;
}

double PlantFile::real(const std::string& sql) const {
    plant::SqliteStatement query(db_, sql);
    return query.step() ? query.columnDouble(0) : 0;
}

std::string PlantFile::text(const std::string& sql) const {
    plant::SqliteStatement query(db_, sql);
    return query.step() ? query.columnText(0) : std::string();
}
