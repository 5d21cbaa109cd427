#include <cmath>

#include "db/sqlite/OracleError.h"
#include "plant/ServerPackages.h"

namespace plant {

namespace {

using db::Value;
using db::sqlite::Session;

const char* const kEmpresa = "VORNA.PKG_VORNA.V_EMPRESA";

bool companyExists(Session& session, double code) {
    const db::StatementResult result = session.execute(
        "SELECT codigo_empresa FROM vorna_fis.empresa WHERE codigo_empresa = :1", {Value(code)});
    return !result.rows.empty();
}

Value companyValue(double code) {
    if (std::trunc(code) == code) {
        return Value(static_cast<int64_t>(code));
    }
    return Value(code);
}

Value setEmpresa(Session& session, const std::vector<Value>& args) {
    requireArguments("VORNA.PKG_VORNA.SET_EMPRESA", args, 1);
    if (args[0].isEmpty()) {
        throw db::sqlite::oracleError(20001, "Empresa não informada.");
    }
    const double code = args[0].asFloat();
    if (!companyExists(session, code)) {
        throw db::sqlite::oracleError(20001, "Empresa " + numberText(code) + " não cadastrada.");
    }
    session.packageVariable(kEmpresa) = companyValue(code);
    return Value();
}

// The user's right column: 1 forbids the action; no row for the user is null.
db::sqlite::Routine rightGetter(const std::string& routine, const std::string& column) {
    const std::string statement =
        "SELECT " + column + " FROM vorna.usuario_direito WHERE usuario = :1";
    return [routine, statement](Session& session, const std::vector<Value>& args) {
        requireArguments(routine, args, 0);
        const db::StatementResult result = session.execute(statement, {Value(session.userName())});
        return result.rows.empty() ? Value::null() : result.rows.front().front();
    };
}

}  // namespace

void registerPkgVorna(db::sqlite::ServerObjects& objects) {
    objects.addPackageVariable(kEmpresa, Value::null(), db::sqlite::PackageAccess::Private);
    objects.addRoutine("VORNA.PKG_VORNA.SET_EMPRESA", setEmpresa);
    objects.addRoutine("VORNA.PKG_VORNA.GET_EMPRESA",
                       [](Session& session, const std::vector<Value>& args) {
                           requireArguments("VORNA.PKG_VORNA.GET_EMPRESA", args, 0);
                           return session.packageVariable(kEmpresa);
                       });
    for (const std::string action : {"INSERT", "UPDATE", "DELETE"}) {
        const std::string routine = "VORNA.PKG_VORNA.GET_NO_" + action;
        objects.addRoutine(routine, rightGetter(routine, "no_" + action));
    }
}

}  // namespace plant
