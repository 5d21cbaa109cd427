#include "db/sqlite/OracleError.h"
#include "plant/PendingInconsistencies.h"
#include "plant/ServerPackages.h"

namespace plant {

namespace {

using db::Value;
using db::sqlite::Session;

// The online accounting of the plant: every product needs an accounting
// account for the company before anything of it can be posted.
std::vector<Inconsistency> productsWithoutAccount(Session& session, const Value& empresa) {
    const Value today = session.execute("SELECT TRUNC(SYSDATE) FROM dual", {}).rows.at(0).at(0);
    const db::StatementResult products = session.execute(
        "SELECT p.sequencial_produto, p.codigo_produto"
        "  FROM vorna_ven.produto p"
        " WHERE NOT EXISTS (SELECT 1"
        "                     FROM vorna_fis.produto_conta_contabil c"
        "                    WHERE c.sequencial_produto = p.sequencial_produto"
        "                      AND c.codigo_empresa = :1)"
        " ORDER BY p.sequencial_produto",
        {empresa});
    std::vector<Inconsistency> inconsistencies;
    for (const std::vector<Value>& product : products.rows) {
        const std::string code = product[1].isEmpty() ? std::string() : product[1].asString();
        inconsistencies.push_back({empresa, today, product[0], Value("PRODUTO"), Value(code),
                                   Value("Produto " + code + " sem conta contábil na empresa " +
                                         numberText(empresa.asFloat()) + ".")});
    }
    return inconsistencies;
}

Value contabilizar(Session& session, const std::vector<Value>& args) {
    requireArguments("VORNA_FIS.PKG_CONTABILIZACAO.CONTABILIZAR", args, 1);
    const Value empresa = args[0].isEmpty() ? Value::null() : Value(args[0].asFloat());
    const std::vector<Inconsistency> inconsistencies = productsWithoutAccount(session, empresa);
    keepPendingInconsistencies(session, inconsistencies);
    if (!inconsistencies.empty()) {
        throw db::sqlite::oracleError(
            20900, "CTB_ONLINE: " + std::to_string(inconsistencies.size()) +
                       " inconsistência(s) contábil(eis) encontrada(s) na contabilização.");
    }
    return Value();
}

}  // namespace

void registerPkgContabilizacao(db::sqlite::ServerObjects& objects) {
    objects.addRoutine("VORNA_FIS.PKG_CONTABILIZACAO.CONTABILIZAR", contabilizar);
}

}  // namespace plant
