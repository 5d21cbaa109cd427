#include "host/DatabaseHelpers.h"

#include "db/Command.h"
#include "db/Exceptions.h"
#include "db/Query.h"
#include "db/Tokenizer.h"
#include "host/DataModuleLibrary.h"
#include "host/TextConversions.h"

namespace host {

double obterDataHoraServidor() {
    db::Query q(kDataBaseAlias);
    q.sql().add(std::string("SELECT SYSDATE ") + "\"Data\"" + " FROM DUAL");
    q.open();
    return q.fieldByName("Data").asDateTime();
}

namespace {
constexpr int kSequenciaInexistente = 2289;
}

double obterProximoSequencial(const std::string& sequence) {
    const std::string name = trim(sequence);
    try {
        db::Query q(kDataBaseAlias);
        q.sql().add("SELECT " + name + ".NEXTVAL SEQUENCIAL FROM DUAL");
        q.open();
        return q.fieldByName("SEQUENCIAL").asFloat();
    } catch (const db::DatabaseError& causa) {
        // A lock or a full disk is not a missing sequence: the operator is
        // told the real cause after the usual text.
        const std::string mensagem = "Sequence " + name + " não existe!";
        throw db::GeneralError(
            causa.code() == kSequenciaInexistente ? mensagem : mensagem + "\r" + causa.what());
    } catch (const std::exception&) {
        throw db::GeneralError("Sequence " + name + " não existe!");
    }
}

db::Value obterEmpresaConectada() {
    db::Query q(kDataBaseAlias);
    q.sql().add("select VORNA.PKG_VORNA.Get_Empresa EMPRESA from dual");
    q.open();
    return db::Value(q.fieldByName("EMPRESA").asInteger());
}

std::string obterNomeEmpresa(double empresa) {
    if (empresa <= 0)
        return "<Todas>";
    db::Query q(kDataBaseAlias);
    q.sql().add("select RAZAO_SOCIAL NOME from VORNA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    q.paramByName("empresa").setAsFloat(empresa);
    q.open();
    return db::upperAscii(q.fieldByName("NOME").asString());
}

std::optional<std::string> obterLogotipoEmpresa() {
    try {
        db::Query q(kDataBaseAlias);
        q.sql().add("SELECT LOGOTIPO FROM VORNA_FIS.EMPRESA");
        q.sql().add(" WHERE CODIGO_EMPRESA = VORNA.PKG_VORNA.GET_EMPRESA");
        q.open();
        if (q.isEmpty() || q.fieldByName("LOGOTIPO").isNull())
            return std::nullopt;
        return q.fieldByName("LOGOTIPO").asString();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

db::Value obterValorCampo(const std::string& table, const std::string& column,
                          const std::string& keyColumn, const std::string& condition,
                          const db::Value& key) {
    db::Query q("data_base");
    q.sql().add("SELECT " + column + " FROM " + table + " WHERE " + keyColumn + " = :1");
    if (!condition.empty())
        q.sql().add("AND (" + condition + ")");
    q.paramByName("1").setAsString(key.asString());
    q.open();
    if (q.isEmpty())
        return db::Value::null();
    return q.field(0).value();
}

void registrarUsoLayout(const std::string& databaseName, double idLayout) {
    db::Command command(databaseName);
    command.sql().add(" begin ");
    command.sql().add("   vorna_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); ");
    command.sql().add(" end; ");
    command.paramByName("id_layout_exp").setAsFloat(idLayout);
    command.execute();
}

std::string lerParametrosSessao() {
    db::Query q("data_base");
    q.sql().add("select * from vorna.vorna_session where name like '*BDE*%' order by n_value");
    q.open();
    std::string lines;
    for (q.first(); !q.eof(); q.next()) {
        lines += replaceAll(q.fieldByName("NAME").asString(), "*BDE*", "") + "=" +
                 q.fieldByName("C_VALUE").asString() + "\r\n";
    }
    q.close();
    q.sql().clear();
    q.sql().add("delete vorna.vorna_session where name like '*BDE*%'");
    q.execSQL();
    return lines;
}

}  // namespace host
