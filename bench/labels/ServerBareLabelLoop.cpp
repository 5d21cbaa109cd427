#include "ServerBareLabelLoop.h"

#include <libpq-fe.h>

#include <stdexcept>
#include <vector>

#include "BareLabelValues.h"
#include "LabelExchange.h"
#include "db/postgres/ServerLogin.h"
#include "host/TerminalName.h"
#include "plant/DemoLayouts.h"

namespace {

void check(PGconn* conn, PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(std::string("bare loop: ") + PQerrorMessage(conn));
}

}  // namespace

ServerBareLabelLoop::ServerBareLabelLoop(const db::ConnectParams& params, uint16_t printerPort)
    : conn_(db::postgres::logOnToServer(params).release()),
      printerPort_(printerPort),
      station_(host::obterNomeTerminal()) {
    check(conn_, PQexec(conn_,
                        "SET search_path TO vorna, vorna_pcp, vorna_ven, vorna_fis, vorna_mat, "
                        "vorna_pec, pg_catalog"));
    prepare("layout",
            "SELECT id_layout_exp, descricao, prefixo, extensao, tipo, id_idioma, sql, ativo, "
            "COALESCE(novo_layout, 0) FROM layout_exp WHERE id_layout_exp = $1::numeric");
    prepare("company", "SELECT $1::numeric");
    prepare("resolution",
            "SELECT resolucao_impressora_zebra FROM parametro_balanca "
            "WHERE codigo_empresa = $1::numeric AND estacao = $2::text");
    prepare("zpl",
            "SELECT sql, layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi "
            "FROM layout_exp WHERE id_layout_exp = $1::numeric AND novo_layout = 1");
    prepare("data",
            "SELECT e.id_pre_etiqueta, e.id_alfa, p.codigo_produto, p.descricao, "
            "(SELECT pp.descricao_unicode FROM produto_pcp pp "
            "  WHERE pp.sequencial_produto = p.sequencial_produto "
            "    AND pp.id_idioma = COALESCE($1::numeric, 1)), "
            "f.descricao, COALESCE(e.pecas, 0), e.data_criacao, p.peso_liquido, emp.razao_social "
            "FROM pre_etiqueta e, produto p, familia f, linha_producao l, empresa emp "
            "WHERE e.id_pre_etiqueta = $2::numeric AND p.sequencial_produto = e.sequencial_produto "
            "AND f.id_familia = e.id_familia_rendimento "
            "AND l.id_linha_producao = e.id_linha_producao "
            "AND emp.codigo_empresa = l.codigo_empresa");
    prepare("usage",
            "UPDATE layout_exp SET data_utilizacao = "
            "timestamp '1899-12-30' + $1::float8 * interval '1 day' "
            "WHERE id_layout_exp = $2::numeric");
}

ServerBareLabelLoop::~ServerBareLabelLoop() {
    PQfinish(conn_);
}

void ServerBareLabelLoop::prepare(const char* name, const char* sql) {
    check(conn_, PQprepare(conn_, name, sql, 0, nullptr));
}

void ServerBareLabelLoop::run(const char* name, std::initializer_list<std::string> params) {
    std::vector<const char*> values;
    for (const std::string& param : params)
        values.push_back(param.c_str());
    check(conn_, PQexecPrepared(conn_, name, static_cast<int>(values.size()), values.data(),
                                nullptr, nullptr, 0));
}

// The layout's use is recorded after the label has been sent, as the engine
// records it: the server waits idle while the printer answers, and waking it
// costs the next statement a slower round trip.
void ServerBareLabelLoop::print(int64_t prelabel, const std::string& label) {
    readLabel(prelabel);
    sendLabel(printerPort_, label);
    recordLayoutUse();
}

void ServerBareLabelLoop::readLabel(int64_t prelabel) {
    const std::string layout = std::to_string(plant::kLayoutProductZpl);
    const std::string company = std::to_string(kBareLabelCompany);
    run("layout", {layout});
    run("company", {company});
    run("resolution", {company, station_});
    run("zpl", {layout});
    run("data", {std::to_string(kBareLabelLanguage), std::to_string(prelabel)});
}

void ServerBareLabelLoop::recordLayoutUse() {
    run("usage", {std::to_string(bareLabelNow()), std::to_string(plant::kLayoutProductZpl)});
}
