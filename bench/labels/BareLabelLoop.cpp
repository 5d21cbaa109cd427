#include "BareLabelLoop.h"

#include <sqlite3.h>

#include <stdexcept>

#include "BareLabelValues.h"
#include "LabelExchange.h"
#include "host/TerminalName.h"
#include "plant/DemoLayouts.h"
#include "plant/SqliteStatement.h"

namespace {

void readAll(plant::SqliteStatement& statement) {
    while (statement.step()) {
    }
    statement.reset();
}

}  // namespace

BareLabelLoop::BareLabelLoop(const std::filesystem::path& plantFile, uint16_t printerPort)
    : printerPort_(printerPort), station_(host::obterNomeTerminal()) {
    if (sqlite3_open(plantFile.c_str(), &db_) != SQLITE_OK)
        throw std::runtime_error("cannot open " + plantFile.string());
    // The engine's connection settings. The engine's connection switches the
    // file to WAL itself, which leaves it syncing commits as NORMAL does; a
    // connection that finds the file in WAL already keeps FULL unless told.
    plant::execSql(
        db_,
        "PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; "
        "PRAGMA secure_delete = ON; PRAGMA synchronous = NORMAL; PRAGMA case_sensitive_like = ON");
    layout_ = std::make_unique<plant::SqliteStatement>(
        db_,
        "SELECT ID_LAYOUT_EXP, DESCRICAO, PREFIXO, EXTENSAO, TIPO, ID_IDIOMA, SQL, ATIVO, "
        "IFNULL(NOVO_LAYOUT, 0) FROM LAYOUT_EXP WHERE ID_LAYOUT_EXP = ?");
    company_ = std::make_unique<plant::SqliteStatement>(db_, "SELECT ?");
    resolution_ = std::make_unique<plant::SqliteStatement>(
        db_,
        "SELECT RESOLUCAO_IMPRESSORA_ZEBRA FROM PARAMETRO_BALANCA "
        "WHERE CODIGO_EMPRESA = ? AND ESTACAO = ?");
    zpl_ = std::make_unique<plant::SqliteStatement>(
        db_,
        "SELECT SQL, LAYOUT_ETIQUETA, LAYOUT_ETIQUETA_300DPI, LAYOUT_ETIQUETA_600DPI "
        "FROM LAYOUT_EXP WHERE ID_LAYOUT_EXP = ? AND NOVO_LAYOUT = 1");
    data_ = std::make_unique<plant::SqliteStatement>(
        db_,
        "SELECT e.ID_PRE_ETIQUETA, e.ID_ALFA, p.CODIGO_PRODUTO, p.DESCRICAO, "
        "(SELECT pp.DESCRICAO_UNICODE FROM PRODUTO_PCP pp "
        "  WHERE pp.SEQUENCIAL_PRODUTO = p.SEQUENCIAL_PRODUTO AND pp.ID_IDIOMA = IFNULL(?, 1)), "
        "f.DESCRICAO, IFNULL(e.PECAS, 0), e.DATA_CRIACAO, p.PESO_LIQUIDO, emp.RAZAO_SOCIAL "
        "FROM PRE_ETIQUETA e, PRODUTO p, FAMILIA f, LINHA_PRODUCAO l, EMPRESA emp "
        "WHERE e.ID_PRE_ETIQUETA = ? AND p.SEQUENCIAL_PRODUTO = e.SEQUENCIAL_PRODUTO "
        "AND f.ID_FAMILIA = e.ID_FAMILIA_RENDIMENTO AND l.ID_LINHA_PRODUCAO = e.ID_LINHA_PRODUCAO "
        "AND emp.CODIGO_EMPRESA = l.CODIGO_EMPRESA");
    usage_ = std::make_unique<plant::SqliteStatement>(
        db_, "UPDATE LAYOUT_EXP SET DATA_UTILIZACAO = ? WHERE ID_LAYOUT_EXP = ?");
}

BareLabelLoop::~BareLabelLoop() {
    layout_.reset();
    company_.reset();
    resolution_.reset();
    zpl_.reset();
    data_.reset();
    usage_.reset();
    sqlite3_close(db_);
}

// The layout's use is recorded after the label has been sent, as the engine
// records it: the database waits idle while the printer answers.
void BareLabelLoop::print(int64_t prelabel, const std::string& label) {
    readLabel(prelabel);
    sendLabel(printerPort_, label);
    recordLayoutUse();
}

void BareLabelLoop::readLabel(int64_t prelabel) {
    layout_->bind(1, plant::kLayoutProductZpl);
    readAll(*layout_);
    company_->bind(1, kBareLabelCompany);
    readAll(*company_);
    resolution_->bind(1, kBareLabelCompany).bind(2, station_);
    readAll(*resolution_);
    zpl_->bind(1, plant::kLayoutProductZpl);
    readAll(*zpl_);
    data_->bind(1, kBareLabelLanguage).bind(2, prelabel);
    readAll(*data_);
}

void BareLabelLoop::recordLayoutUse() {
    usage_->bind(1, bareLabelNow()).bind(2, plant::kLayoutProductZpl);
    usage_->run();
}
