#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/DeploymentSettings.h"

namespace db {
class Database;
}

namespace host {

// The library's alias: every statement names it, in any letter case.
inline constexpr const char* kDataBaseAlias = "Data_Base";

// The shared data module's database side: the one database component
// `Database1` under the alias "Data_Base", its parameter list and the session
// set-up that runs when it connects by itself.
class TDataModule_Library {
public:
    explicit TDataModule_Library(DeploymentSettings settings = DeploymentSettings::load());
    ~TDataModule_Library();
    TDataModule_Library(const TDataModule_Library&) = delete;
    TDataModule_Library& operator=(const TDataModule_Library&) = delete;

    db::Database& Database1() { return *database1_; }

    // Makes `codigo` the session's current company.
    void SetEmpresa(double codigo);

    // The parameter list used when the library connects by itself.
    static std::vector<std::string> defaultParams(const DeploymentSettings& settings);

private:
    void Database1AfterConnect(db::Database& sender);
    void enableRole();
    double defaultCompany() const;

    DeploymentSettings settings_;
    std::shared_ptr<db::Database> database1_;
};

// The single instance, created at library load and destroyed by LibExit.
extern TDataModule_Library* DataModule_Library;

}  // namespace host
