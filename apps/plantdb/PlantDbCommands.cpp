#include "plantdb/PlantDbCommands.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>

#include "db/Command.h"
#include "db/Database.h"
#include "db/DateTimeText.h"
#include "db/Engine.h"
#include "db/Exceptions.h"
#include "host/DeploymentSettings.h"
#include "plant/DemoPlant.h"
#include "plant/PlantSchema.h"
#include "plant/PlantServerObjects.h"
#include "plant/VolumeData.h"
#include "plantdb/ResultPrinter.h"

namespace plantdb {

namespace {

constexpr const char* kDatabaseName = "PLANTDB";

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using RawDatabase = std::unique_ptr<sqlite3, SqliteCloser>;

RawDatabase openRaw(const std::string& file, int flags) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    RawDatabase owned(db);
    if (rc != SQLITE_OK) {
        throw db::GeneralError(file + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    }
    sqlite3_busy_timeout(db, 5000);
    return owned;
}

// Runs a step whose errors would otherwise not say which file they are about.
template <typename Step>
auto namingTheFile(const std::string& file, Step step) {
    try {
        return step();
    } catch (const std::exception& e) {
        throw db::GeneralError(file + ": " + e.what());
    }
}

double today() {
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return db::encodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void requirePlantDatabase(const std::string& file) {
    if (!std::filesystem::is_regular_file(file)) {
        throw db::GeneralError(file + ": no such plant database file");
    }
    RawDatabase raw = openRaw(file, SQLITE_OPEN_READONLY);
    if (!namingTheFile(file, [&] { return plant::isPlantDatabase(raw.get()); })) {
        throw db::GeneralError(file + ": not a plant database (run plantdb init first)");
    }
}

std::string readAll(std::istream& in) {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::shared_ptr<db::Database> openPlantDatabase(const SqlOptions& options) {
    plant::registerPlantServerObjects();
    auto database = db::Engine::global().createDatabase(kDatabaseName);
    database->setParams({"SERVER NAME=" + options.file, "USER NAME=" + options.user});
    database->connect();
    return database;
}

void bindParams(db::Command& command, const SqlOptions& options) {
    for (const auto& [name, value] : options.params) {
        if (!command.params().find(name)) {
            throw db::GeneralError("the statement has no parameter " + name);
        }
        command.params().setAll(name, value);
    }
}

}  // namespace

void runInit(const InitOptions& options) {
    const QString rolePassword = host::DeploymentSettings::load().rolePassword;
    if (options.demo) {
        try {
            host::DeploymentSettings::requireRolePassword(rolePassword);
        } catch (const db::GeneralError& e) {
            throw SettingsError(e.what());
        }
    }
    RawDatabase raw = openRaw(options.file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    namingTheFile(options.file, [&] { plant::createOrUpgradePlantSchema(raw.get()); });
    if (options.demo)
        plant::prepareDemoPlant(raw.get(), today(), rolePassword.toStdString());
    if (options.prelabels > 0)
        plant::addPrelabels(raw.get(), options.prelabels, today());
}

void runSql(const SqlOptions& options, std::istream& in, std::ostream& out) {
    requirePlantDatabase(options.file);
    auto database = openPlantDatabase(options);
    db::Command command(kDatabaseName);
    command.setText(options.statement == "-" ? readAll(in) : options.statement);
    bindParams(command, options);
    printResult(command.run(), out);
}

}  // namespace plantdb
