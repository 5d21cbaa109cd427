#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "PlantFile.h"
#include "db/Exceptions.h"
#include "db/sqlite/SqliteConnection.h"
#include "plant/PlantSchema.h"
#include "plant/PlantServerObjects.h"

namespace plant {
namespace {

using db::DateTime;
using db::Value;
using db::sqlite::SqliteConnection;

constexpr double kFebruary5th2024 = 45327;

struct Case {
    const char* expression;
    const char* oracle;
};

// A plant file with one lot, good until 05/02/2024 and weighing 12.5.
class NlsSession : public testing::Test {
protected:
    void SetUp() override {
        registerPlantServerObjects();
        createOrUpgradePlantSchema(file_.db());
        file_.exec(
            "INSERT INTO LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, PESO, DATA_VALIDADE) "
            "VALUES (1, '0001', 12.5, 45327)");
    }

    std::unique_ptr<SqliteConnection> connect() {
        return std::make_unique<SqliteConnection>(
            db::ConnectParams{{"SERVER NAME", file_.path().string()}, {"USER NAME", "operador"}});
    }

    // Numbers as C writes them, so the process's regional settings play no part.
    static std::string shown(const Value& value) {
        switch (value.kind()) {
            case Value::Kind::Integer:
                return std::to_string(value.integer());
            case Value::Kind::Double: {
                char text[32];
                std::snprintf(text, sizeof text, "%.15g", value.real());
                return text;
            }
            case Value::Kind::Text:
                return value.text();
            default:
                return "NULL";
        }
    }

    static std::string answer(SqliteConnection& connection, const std::string& sql,
                              const std::vector<Value>& params = {}) {
        try {
            return shown(connection.execute(sql, params).rows.at(0).at(0));
        } catch (const db::DatabaseError& error) {
            return error.what();
        }
    }

    static void expectAll(SqliteConnection& connection, std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            EXPECT_EQ(answer(connection, std::string("SELECT ") + c.expression +
                                             " FROM vorna_pcp.lote_entrada"),
                      c.oracle)
                << c.expression;
        }
    }

    PlantFile file_;
};

TEST_F(NlsSession, TheSessionReadsAndWritesAsSetNlsParametersSays) {
    auto connection = connect();
    connection->execute("BEGIN VORNA.SET_NLS_PARAMETERS; END;", {});
    expectAll(*connection,
              {
                  {"'Validade: ' || data_validade || ' Peso: ' || peso",
                   "Validade: 05/02/2024 Peso: 12,5"},
                  {"to_char(data_validade)", "05/02/2024"},
                  {"to_char(data_validade, 'DD-MON-YYYY')", "05-FEV-2024"},
                  {"to_char(peso)", "12,5"},
                  {"to_char(peso, '990D00')", "  12,50"},
                  {"to_number('12,5') + 1", "13.5"},
                  {"'12,5' + 1", "13.5"},
                  {"'12.5' + 1", "ORA-01722: invalid number"},
                  {"CASE WHEN to_date('05/02/2024') = data_validade THEN 'y' END", "y"},
                  {"CASE WHEN data_validade = '05/02/2024' THEN 'y' END", "y"},
              });

    connection->execute("UPDATE vorna_pcp.lote_entrada SET numero_caixa = :v",
                        {Value(DateTime{kFebruary5th2024})});
    EXPECT_EQ(answer(*connection, "SELECT numero_caixa FROM vorna_pcp.lote_entrada"), "05/02/2024");
    connection->execute("UPDATE vorna_pcp.lote_entrada SET numero_caixa = :v", {Value(0.5)});
    EXPECT_EQ(answer(*connection, "SELECT numero_caixa FROM vorna_pcp.lote_entrada"), ",5");
}

TEST_F(NlsSession, OtherSessionsKeepOraclesDefaults) {
    auto brazilian = connect();
    brazilian->execute("BEGIN VORNA.SET_NLS_PARAMETERS; END;", {});
    auto american = connect();
    expectAll(*american, {
                             {"'Validade: ' || data_validade || ' Peso: ' || peso",
                              "Validade: 05-FEB-24 Peso: 12.5"},
                             {"'12.5' + 1", "13.5"},
                         });
}

}  // namespace
}  // namespace plant
