#include "plant/VolumeData.h"

#include <cmath>
#include <string>
#include <vector>

#include "db/Exceptions.h"
#include "plant/PlantSequences.h"
#include "plant/SqliteStatement.h"
#include "plant/SqliteTransaction.h"

namespace plant {

namespace {

constexpr double kDaysSpread = 365;

struct LineProduct {
    int64_t line;
    int64_t product;
    int64_t family;
};

std::vector<LineProduct> programmedProducts(sqlite3* db) {
    SqliteStatement query(db, R"(
SELECT DISTINCT t.ID_LINHA_PRODUCAO, i.SEQUENCIAL_PRODUTO, t.ID_FAMILIA
  FROM TABELA_PCP t JOIN ITEM_TABELA_PCP i ON i.ID_TABELA_PCP = t.ID_TABELA_PCP
 ORDER BY 1, 2)");
    std::vector<LineProduct> result;
    while (query.step()) {
        result.push_back({query.columnInteger(0), query.columnInteger(1), query.columnInteger(2)});
    }
    if (result.empty()) {
        throw db::GeneralError("Não há programação de produção para distribuir as pré-etiquetas.");
    }
    return result;
}

int64_t nextId(sqlite3* db, const char* table, const char* key, int64_t count, int64_t limit) {
    SqliteStatement query(db, std::string("SELECT IFNULL(MAX(") + key + "), 0) FROM " + table);
    query.step();
    const int64_t first = query.columnInteger(0) + 1;
    if (first + count > limit) {
        throw db::GeneralError(std::string("Os ids de ") + table +
                               " alcançariam os valores da sequência.");
    }
    return first;
}

}  // namespace

void addPrelabels(sqlite3* db, int64_t count, double today) {
    if (count <= 0)
        return;
    SqliteTransaction transaction(db);
    const std::vector<LineProduct> combinations = programmedProducts(db);
    const int64_t firstPrelabel =
        nextId(db, "PRE_ETIQUETA", "ID_PRE_ETIQUETA", count, kPreLabelIdStart);
    const int64_t firstLot = nextId(db, "LOTE_ENTRADA", "ID_LOTE_ENTRADA", count, kLotIdStart);
    const int64_t firstProduction = nextId(db, "PRODUCAO_AUTOMATICA", "ID_PRODUCAO_AUTOMATICA",
                                           count, kAutomaticProductionIdStart);
    SqliteStatement prelabel(db, R"(
INSERT INTO PRE_ETIQUETA (ID_PRE_ETIQUETA, USUARIO_CRIACAO, DATA_CRIACAO, SEQUENCIAL_PRODUTO,
                          ID_FAMILIA_RENDIMENTO, ID_LINHA_PRODUCAO)
VALUES (?, 'VORNA', ?, ?, ?, ?))");
    SqliteStatement lot(db, R"(
INSERT INTO LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, DATA_PRODUCAO, SEQUENCIAL_PRODUTO, PESO,
                          TIPO_MOVIMENTO, ESPECIE_MOVIMENTO, ID_PARAMETRO_LOTE, DATA_VALIDADE,
                          QUANTIDADE, PRODUCAO, ID_LINHA_PRODUCAO, NOME_TERMINAL, DATA_IMPRESSA)
VALUES (?, ?, ?, ?, ?, 1, 'E', 1, ?, 6, 1, ?, 'BALANCA01', ?))");
    SqliteStatement production(db, R"(
INSERT INTO PRODUCAO_AUTOMATICA (ID_PRODUCAO_AUTOMATICA, ID_LINHA_PRODUCAO, ID_PRE_ETIQUETA,
                                 ID_LOTE_ENTRADA, DATA_PRODUCAO, DATA_CRIACAO, USUARIO_CRIACAO,
                                 MENSAGEM_ERRO, ORIGEM_AUTOMATICA)
VALUES (?, ?, ?, ?, ?, ?, 'VORNA', 'Gerado Lote Entrada (Saída de Produção)', 1))");
    const double start = std::floor(today) - kDaysSpread;
    int64_t lotId = firstLot;
    int64_t productionId = firstProduction;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t id = firstPrelabel + i;
        const LineProduct& where = combinations[i % combinations.size()];
        const double created = start + kDaysSpread * static_cast<double>(i) / count;
        prelabel.bind(1, id).bind(2, created).bind(3, where.product).bind(4, where.family);
        prelabel.bind(5, where.line).run();
        if (i % 10 == 9)
            continue;
        const double boxTime = created + 0.02;
        const double boxDay = std::floor(boxTime);
        const double weight = 5 + static_cast<double>(i % 1000) / 100;
        lot.bind(1, lotId).bind(2, std::to_string(id)).bind(3, boxDay).bind(4, where.product);
        lot.bind(5, weight).bind(6, boxDay + 90).bind(7, where.line).bind(8, boxDay).run();
        production.bind(1, productionId).bind(2, where.line).bind(3, id).bind(4, lotId);
        production.bind(5, boxDay).bind(6, boxTime).run();
        ++lotId;
        ++productionId;
    }
    transaction.commit();
}

}  // namespace plant
