#include "HostSession.h"

#include <sqlite3.h>

#include <QDate>
#include <QRegularExpression>
#include <stdexcept>

#include "db/Command.h"
#include "db/Database.h"
#include "db/DateTimeText.h"
#include "db/Engine.h"
#include "db/Exceptions.h"
#include "plant/DemoData.h"
#include "plant/PlantSchema.h"
#include "plant/PlantServerObjects.h"
#include "plant/RolePassword.h"

namespace preetiquetahost {

namespace {

constexpr const char* kHostAlias = "PreEtiquetaHost";

double hoje() {
    const QDate today = QDate::currentDate();
    return db::encodeDate(today.year(), today.month(), today.day());
}

bool temLinhas(sqlite3* raw) {
    sqlite3_stmt* statement = nullptr;
    const int rc =
        sqlite3_prepare_v2(raw, "SELECT 1 FROM LINHA_PRODUCAO LIMIT 1", -1, &statement, nullptr);
    const bool has = rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return has;
}

}  // namespace

void prepararPlantaDemo(const std::string& file, const QString& rolePassword) {
    sqlite3* raw = nullptr;
    if (sqlite3_open(file.c_str(), &raw) != SQLITE_OK) {
        sqlite3_close(raw);
        throw std::runtime_error("cannot create the plant database " + file);
    }
    try {
        plant::createOrUpgradePlantSchema(raw);
        if (!temLinhas(raw)) {
            plant::loadDemoData(raw, hoje());
            if (!rolePassword.isEmpty())
                plant::setRolePassword(raw, "VORNA_USER", rolePassword.toStdString());
        }
    } catch (...) {
        sqlite3_close(raw);
        throw;
    }
    sqlite3_close(raw);
}

HostSession::HostSession(const std::string& file, const std::string& user,
                         const host::DeploymentSettings& settings)
    : file_(file), user_(user) {
    plant::registerPlantServerObjects();
    connection_ =
        db::Engine::global().openConnection("ORACLE", {{"SERVER NAME", file}, {"USER NAME", user}});
    auto database = db::Engine::global().createDatabase(kHostAlias);
    database->attach(connection_->handle());
    // Only the form the database contract gives a role password reaches the statement.
    static const QRegularExpression kRolePassword("^[A-Z0-9]+$");
    if (!kRolePassword.match(settings.rolePassword).hasMatch())
        throw db::GeneralError("The setting rolePassword must be upper-case letters and digits.");
    run("SET ROLE VORNA_USER IDENTIFIED BY " + settings.rolePassword.toStdString());
    run("BEGIN VORNA.SET_NLS_PARAMETERS; END;");
    run("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(1); END;");
}

HostSession::~HostSession() {
    db::Engine::global().dropDatabase(kHostAlias);
}

void HostSession::run(const std::string& statement) {
    db::Command command(kHostAlias);
    command.setText(statement);
    command.execute();
}

void HostSession::escreverParametrosSessao(int language) {
    const std::pair<const char*, std::string> rows[] = {
        {"SERVER NAME", file_},
        {"USER NAME", user_},
        {"LANGUAGE", std::to_string(language)},
    };
    int order = 1;
    for (const auto& [name, value] : rows) {
        db::Command insert(kHostAlias);
        insert.sql().add("insert into vorna.vorna_session (name, c_value, n_value)");
        insert.sql().add("values (:name, :c_value, :n_value)");
        insert.paramByName("name").setAsString(std::string("*BDE*") + name);
        insert.paramByName("c_value").setAsString(value);
        insert.paramByName("n_value").setAsFloat(order++);
        insert.execute();
    }
}

db::ConnectionHandle HostSession::handle() const {
    return connection_->handle();
}

}  // namespace preetiquetahost
