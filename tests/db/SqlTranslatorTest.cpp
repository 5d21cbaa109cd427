#include "db/sqlite/SqlTranslator.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/Exceptions.h"
#include "db/sqlite/Catalog.h"
#include "db/sqlite/DeclaredType.h"
#include "db/sqlite/OracleFunctions.h"
#include "db/sqlite/ServerObjects.h"

namespace db::sqlite {
namespace {

// The catalog of a real SQLite database whose tables carry Oracle type names.
class SqliteCatalog : public Catalog {
public:
    explicit SqliteCatalog(sqlite3* db) : db_(db) {}

    std::vector<std::pair<std::string, FieldType>> tableColumns(const std::string& table) override {
        std::vector<std::pair<std::string, FieldType>> columns;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "SELECT name, type FROM pragma_table_info(?1)", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto text = [&](int i) {
                return reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            };
            columns.emplace_back(text(0), fieldTypeFromDeclaredType(text(1)));
        }
        sqlite3_finalize(stmt);
        return columns;
    }

private:
    sqlite3* db_;
};

sqlite3* openDatabase() {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    return db;
}

struct Result {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

class SqlTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerOracleFunctions(db_, nls_);
        for (const char* name :
             {"ora_sysdate", "ora_user", "ora_call", "ora_nextval", "ora_pkgvar"}) {
            sqlite3_create_function(db_, name, -1, SQLITE_UTF8, nullptr, fixedSessionValue, nullptr,
                                    nullptr);
        }
        exec(R"(
            CREATE TABLE DUAL (DUMMY VARCHAR2(1));
            INSERT INTO DUAL VALUES ('X');
            CREATE TABLE EMPRESA (CODIGO_EMPRESA NUMBER(4), RAZAO_SOCIAL VARCHAR2(60), LOGOTIPO BLOB);
            CREATE TABLE LOTE_ENTRADA (ID_LOTE_ENTRADA NUMBER, NUMERO_CAIXA VARCHAR2(20),
                PESO NUMBER(12,3), DATA_PRODUCAO DATE, CODIGO_EMPRESA NUMBER, OBS CLOB);
            CREATE TABLE VORNA_SESSION (NAME VARCHAR2(64), C_VALUE VARCHAR2(200), N_VALUE NUMBER);
            CREATE TABLE PESAGEM ("Peso" NUMBER, ORIGEM VARCHAR2(10));
            INSERT INTO EMPRESA VALUES (1, 'Frigorifico Um', NULL), (2, 'Dois', NULL), (3, NULL, NULL);
            INSERT INTO LOTE_ENTRADA VALUES (10, 'CX10', 12.5, 45000.25, 1, NULL),
                                            (11, 'CX11', NULL, 45001, 1, NULL),
                                            (12, 'CX12', 7, 45002, 2, NULL);
        )");
        objects_.addRoutine("VORNA.PKG_VORNA.GET_EMPRESA",
                            [](Session&, const std::vector<Value>&) { return Value(1); });
        objects_.addRoutine("VORNA_PCP.PKG_HISTORICO.SITUACAO",
                            [](Session&, const std::vector<Value>&) { return Value("A"); });
        objects_.addPackageVariable("VORNA_PCP.PKG_LOTE_ENTRADA.V_CANCELANDO_IMPRESSAO", Value(0));
        objects_.addSequence("VORNA_PCP.SQ_PRE_ETIQUETA");
    }

    void TearDown() override { sqlite3_close(db_); }

    // The session's functions (sequences, routines, SYSDATE) belong to the
    // connection, not to the translator: here they answer a fixed 7.
    static void fixedSessionValue(sqlite3_context* context, int, sqlite3_value**) {
        sqlite3_result_int(context, 7);
    }

    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error;
            sqlite3_free(error);
            throw std::runtime_error(message);
        }
    }

    Translation translate(std::string_view oracle) {
        return translateSql(oracle, catalog_, objects_);
    }

    // Translates and runs on the real database; parameters bind as text in order.
    Result run(std::string_view oracle, const std::vector<std::string>& params = {}) {
        Translation t = translate(oracle);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, t.sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_) + (" in " + t.sql));
        }
        for (size_t i = 0; i < params.size(); ++i) {
            sqlite3_bind_text(stmt, static_cast<int>(i + 1), params[i].c_str(), -1,
                              SQLITE_TRANSIENT);
        }
        Result result;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            result.columns.emplace_back(sqlite3_column_name(stmt, i));
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const unsigned char* text = sqlite3_column_text(stmt, i);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "<null>");
            }
            result.rows.push_back(std::move(row));
        }
        std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        if (!error.empty())
            throw std::runtime_error(error);
        return result;
    }

    std::vector<std::string> columnNames(const Translation& t) {
        std::vector<std::string> names;
        for (const ColumnInfo& column : t.columns)
            names.push_back(column.name);
        return names;
    }

    db::sqlite::NlsSettings nls_;
    sqlite3* db_ = openDatabase();
    SqliteCatalog catalog_{db_};
    ServerObjects objects_;
};

TEST_F(SqlTranslatorTest, NamesResultColumnsAsOracleReportsThem) {
    struct Case {
        const char* oracle;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"select 1 peso from dual", {"PESO"}},
        {"select 1 \"Peso\" from dual", {"Peso"}},
        {"SELECT SYSDATE \"Data\" FROM DUAL", {"Data"}},
        {"select l.peso, numero_caixa as caixa, count(*) from vorna_pcp.lote_entrada l "
         "group by l.peso, numero_caixa",
         {"PESO", "CAIXA", "COUNT(*)"}},
        {"select nvl(l.peso, 0), 'a' || l.numero_caixa from vorna_pcp.lote_entrada l",
         {"NVL(L.PESO,0)", "'a'||L.NUMERO_CAIXA"}},
        {"select * from vorna_fis.empresa", {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "LOGOTIPO"}},
        {"select e.*, p.\"Peso\" from empresa e, pesagem p",
         {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "LOGOTIPO", "Peso"}},
        {"select * from empresa e, pesagem",
         {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "LOGOTIPO", "Peso", "ORIGEM"}},
        {"select * from (select 1 a, 'x' \"b\", razao_social from empresa)",
         {"A", "b", "RAZAO_SOCIAL"}},
        {"select x.* from (select 1 a from dual) x", {"A"}},
        {"select vorna.pkg_vorna.get_empresa from dual", {"VORNA.PKG_VORNA.GET_EMPRESA"}},
        {"select 1 a from dual union select 2 b from dual", {"A"}},
        {"with t as (select codigo_empresa c from empresa) select * from t", {"C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oracle);
        Translation t = translate(c.oracle);
        EXPECT_EQ(t.kind, Translation::Kind::Query);
        EXPECT_EQ(columnNames(t), c.names);
        EXPECT_EQ(run(c.oracle).columns, c.names) << t.sql;
    }
}

TEST_F(SqlTranslatorTest, CarriesColumnTypesThroughExpressions) {
    using F = FieldType;
    Translation t = translate(
        "select sysdate a, sysdate + 1 b, 1 + l.data_producao c, l.data_producao - 1 d,"
        " l.data_producao - sysdate e, trunc(l.data_producao) f, round(l.peso, 2) g, l.peso / 2 h,"
        " l.numero_caixa i, l.numero_caixa || 'x' j, l.obs k, nvl(l.data_producao, sysdate) m,"
        " decode(l.peso, null, l.data_producao, sysdate) n, to_char(l.data_producao, 'dd/mm') o,"
        " (select max(data_producao) from lote_entrada) p, :x q, to_date('01/01/20', 'dd/mm/yy') r,"
        " case when 1 = 1 then l.numero_caixa end s, add_months(sysdate, 1) u,"
        " substr(l.numero_caixa, 1, 2) v, nvl(:p, sysdate) w, (select count(*) from empresa) "
        "over_all,"
        " e.logotipo y,"
        " null z, trunc(:d, 'MM') aa, user bb, vorna_pcp.sq_pre_etiqueta.nextval cc"
        " from vorna_pcp.lote_entrada l, empresa e");
    const std::vector<F> expected = {
        F::DateTime, F::DateTime, F::DateTime, F::DateTime, F::Float,    F::DateTime, F::Float,
        F::Float,    F::String,   F::String,   F::Memo,     F::DateTime, F::DateTime, F::String,
        F::DateTime, F::Unknown,  F::DateTime, F::String,   F::DateTime, F::String,   F::DateTime,
        F::Float,    F::Blob,     F::Unknown,  F::DateTime, F::String,   F::Float};
    ASSERT_EQ(t.columns.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(t.columns[i].type, expected[i]) << t.columns[i].name;
    }

    Translation nested =
        translate("select x.d, n, x.* from (select data_producao d, peso n from lote_entrada) x");
    ASSERT_EQ(nested.columns.size(), 4u);
    EXPECT_EQ(nested.columns[0].type, F::DateTime);
    EXPECT_EQ(nested.columns[1].type, F::Float);
    EXPECT_EQ(nested.columns[2].type, F::DateTime);
}

TEST_F(SqlTranslatorTest, WritesTheSqliteForm) {
    struct Case {
        const char* oracle;
        const char* sqlite;
    };
    const Case cases[] = {
        {"select RAZAO_SOCIAL NOME from VORNA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa",
         "SELECT RAZAO_SOCIAL AS \"NOME\" FROM EMPRESA WHERE CODIGO_EMPRESA = ?1"},
        {"SELECT /*PRG #8214*/ vorna_pcp.sq_pre_etiqueta.NEXTVAL SEQUENCIAL FROM DUAL",
         "SELECT ora_nextval('VORNA_PCP.SQ_PRE_ETIQUETA') AS \"SEQUENCIAL\" FROM DUAL"},
        {"select VORNA.PKG_VORNA.Get_Empresa EMPRESA from dual",
         "SELECT ora_call('VORNA.PKG_VORNA.GET_EMPRESA') AS \"EMPRESA\" FROM DUAL"},
        {"select vorna.pkg_vorna.get_empresa() e from dual",
         "SELECT ora_call('VORNA.PKG_VORNA.GET_EMPRESA') AS \"E\" FROM DUAL"},
        {"SELECT substr(vorna_pcp.pkg_historico.situacao(:id_tabela_pcp),1,30) situacao FROM dual",
         "SELECT ora_substr(ora_call('VORNA_PCP.PKG_HISTORICO.SITUACAO', ?1), 1, 30) AS "
         "\"SITUACAO\" FROM DUAL"},
        {"select vorna_pcp.pkg_lote_entrada.v_cancelando_impressao v from dual",
         "SELECT ora_pkgvar('VORNA_PCP.PKG_LOTE_ENTRADA.V_CANCELANDO_IMPRESSAO') AS \"V\" FROM "
         "DUAL"},
        {"select sysdate d, user u from dual",
         "SELECT ora_sysdate() AS \"D\", ora_user() AS \"U\" FROM DUAL"},
        {"select decode(codigo_empresa, null, 'n', 1, 'um', 'outro') d from empresa",
         "SELECT CASE WHEN CODIGO_EMPRESA IS NULL THEN 'n' WHEN CODIGO_EMPRESA IS 1 THEN 'um' "
         "ELSE 'outro' END AS \"D\" FROM EMPRESA"},
        {"select 'a' || razao_social || null || 1 x from empresa",
         "SELECT ora_concat('a', RAZAO_SOCIAL, NULL, 1) AS \"X\" FROM EMPRESA"},
        {"select codigo_empresa / 2 * 3 x from empresa where razao_social = '' or 1 != 2 or 2 ^= 3",
         "SELECT ora_chain('/*', CODIGO_EMPRESA, 2, 3) AS \"X\" FROM EMPRESA WHERE RAZAO_SOCIAL = "
         "NULL OR "
         "1 <> 2 OR 2 <> 3"},
        {"delete vorna.vorna_session where name like '*BDE*%'",
         "DELETE FROM VORNA_SESSION WHERE NAME LIKE '*BDE*%'"},
        {"update vorna_fis.empresa e set razao_social = 'x' where e.codigo_empresa = :c",
         "UPDATE EMPRESA AS E SET RAZAO_SOCIAL = 'x' WHERE E.CODIGO_EMPRESA = ?1"},
        {"insert into vorna_fis.empresa (codigo_empresa, razao_social) values (:c, user)",
         "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (?1, ora_user())"},
        {"select razao_social from empresa order by razao_social desc, codigo_empresa, 1 nulls "
         "first",
         "SELECT RAZAO_SOCIAL AS \"RAZAO_SOCIAL\" FROM EMPRESA ORDER BY \"RAZAO_SOCIAL\" DESC "
         "NULLS FIRST, CODIGO_EMPRESA NULLS LAST, 1 NULLS FIRST"},
        {"select codigo_empresa c from empresa minus select 1 from dual",
         "SELECT CODIGO_EMPRESA AS \"C\" FROM EMPRESA EXCEPT SELECT 1 AS \"1\" FROM DUAL"},
        {"select (select e.razao_social from empresa e where e.codigo_empresa = l.codigo_empresa) "
         "n "
         "from lote_entrada l for update",
         "SELECT (SELECT ora_single(E.RAZAO_SOCIAL) AS \"RAZAO_SOCIAL\" FROM EMPRESA E WHERE "
         "E.CODIGO_EMPRESA = L.CODIGO_EMPRESA) AS \"N\" FROM LOTE_ENTRADA L"},
        {"select (select max(peso) from lote_entrada) m from dual",
         "SELECT (SELECT MAX(PESO) AS \"MAX(PESO)\" FROM LOTE_ENTRADA) AS \"M\" FROM DUAL"},
        {"select to_char(peso, '990D00', 'NLS_NUMERIC_CHARACTERS='',.''') a, "
         "to_char(data_producao) b, to_char(numero_caixa) c, to_char(:p, 'DD/MM/YYYY') d, "
         "trunc(peso) e from lote_entrada",
         "SELECT ora_to_char_num(PESO, '990D00', 'NLS_NUMERIC_CHARACTERS='',.''') AS \"A\", "
         "ora_to_char_date(DATA_PRODUCAO) AS \"B\", NUMERO_CAIXA AS \"C\", "
         "ora_to_char_date(?1, 'DD/MM/YYYY') AS \"D\", ora_trunc_num(PESO) AS \"E\" FROM "
         "LOTE_ENTRADA"},
        {"select count(distinct l.codigo_empresa) n from lote_entrada l "
         "left outer join empresa e on e.codigo_empresa = l.codigo_empresa",
         "SELECT COUNT(DISTINCT L.CODIGO_EMPRESA) AS \"N\" FROM LOTE_ENTRADA L LEFT JOIN EMPRESA E "
         "ON E.CODIGO_EMPRESA = L.CODIGO_EMPRESA"},
        {"select - -1 x from dual", "SELECT - -1 AS \"X\" FROM DUAL"},
        {"CREATE TABLE vorna_pcp.item (id NUMBER(10) NOT NULL, nome VARCHAR2(20) DEFAULT 'a')",
         "CREATE TABLE \"ITEM\" (\"ID\" NUMBER(10) NOT NULL, \"NOME\" VARCHAR2(20) DEFAULT 'a')"},
        {"drop table VORNA_PCP.item", "DROP TABLE \"ITEM\""},
        {"truncate table vorna.clausula_in", "DELETE FROM \"CLAUSULA_IN\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translate(c.oracle).sql, c.sqlite) << c.oracle;
    }
}

TEST_F(SqlTranslatorTest, TellsTheKindOfStatement) {
    EXPECT_EQ(translate("with t as (select 1 a from dual) select a from t").kind,
              Translation::Kind::Query);
    EXPECT_EQ(translate("(select 1 a from dual)").kind, Translation::Kind::Query);
    EXPECT_EQ(translate("delete from empresa").kind, Translation::Kind::Dml);
    EXPECT_EQ(translate("update empresa set codigo_empresa = 1").kind, Translation::Kind::Dml);
    EXPECT_EQ(translate("insert into empresa select * from empresa").kind, Translation::Kind::Dml);
    EXPECT_EQ(translate("create index vorna.ix on vorna.empresa (codigo_empresa)").kind,
              Translation::Kind::Ddl);
    EXPECT_EQ(translate("create view vorna.v as select * from empresa").kind,
              Translation::Kind::Ddl);
    EXPECT_TRUE(translate("delete from empresa").columns.empty());
}

TEST_F(SqlTranslatorTest, NumbersParametersInTextOrder) {
    Translation t = translate(
        "select :a x, ':b' y, 'a::b' z, \":c\" from (select 1 \":c\" from dual) /* :d */ -- :e\n"
        " where :a = :b and :f is null");
    EXPECT_EQ(t.parameterCount, 4);
    EXPECT_EQ(
        t.sql,
        "SELECT ?1 AS \"X\", ':b' AS \"Y\", 'a::b' AS \"Z\", \":c\" AS \":c\" FROM (SELECT 1 AS "
        "\":c\" FROM DUAL) WHERE ?2 = ?3 AND ?4 IS NULL");
}

TEST_F(SqlTranslatorTest, RefusesWhatOracleRefusesAndWhatTheDialectLacks) {
    struct Case {
        const char* oracle;
        int code;
    };
    const Case cases[] = {
        {"", 900},
        {"selec 1 from dual", 900},
        {"select 1 dual", 923},
        {"select 1 from dual where", 936},
        {"select from dual", 936},
        {"select 1 from dual d extra", 933},
        {"select 1 from dual;", 911},
        {"select (1 from dual", 907},
        {"select 'abc from dual", 1756},
        {"select * from vorna_pcp.nao_existe", 942},
        {"select * from outro_esquema.empresa", 942},
        {"delete nao_existe", 942},
        {"select vorna_pcp.sq_nada.nextval from dual", 2289},
        {"select vorna.pkg_vorna.nada from dual", 904},
        {"select vorna.pkg_vorna.nada(1) from dual", 904},
        {"select nada('a') from dual", 904},
        {"select nada from empresa", 904},
        {"select \"Razao_Social\" from empresa", 904},
        {"select codigo_empresa from empresa a, lote_entrada b", 918},
        {"select nvl(1) from dual", 909},
        {"select upper(distinct 'a') from dual", 30482},
        {"select (select 1, 2 from dual) from dual", 913},
        {"insert into empresa (codigo_empresa) values (1, 2)", 913},
        {"insert into empresa values (1, 2)", 947},
        {"insert into empresa (nada) values (1)", 904},
        {"update empresa set nada = 1", 904},
        {"select 1 a from dual union select 1, 2 from dual", 1789},
        {"select a.codigo_empresa from empresa a, lote_entrada b "
         "where a.codigo_empresa = b.codigo_empresa(+)",
         3001},
        {"select level from dual connect by level < 3", 3001},
        {"select rownum from empresa", 3001},
        {"merge into empresa e using dual on (1 = 1) when matched then update set e.x = 1", 3001},
        {"select row_number() over (order by codigo_empresa) from empresa", 3001},
        {"update empresa set (codigo_empresa, razao_social) = (select 1, 'a' from dual)", 3001},
        {"select regexp_substr('a', 'a') from dual", 3001},
        {"select cast(1 as interval day to second) from dual", 3001},
        {"select 1 into :x from dual", 3001},
        {"delete empresa returning codigo_empresa into :x", 3001},
        {"select max(sum(peso)) from lote_entrada", 978},
        {"select max(sum(peso)), codigo_empresa from lote_entrada group by codigo_empresa", 937},
        {"select max(sum(peso)) + (select 1 from dual where dummy = numero_caixa) from "
         "lote_entrada group by numero_caixa",
         937},
        {"select max(sum(count(*))) from lote_entrada group by codigo_empresa", 935},
    };
    for (const Case& c : cases) {
        try {
            translate(c.oracle);
            ADD_FAILURE() << "accepted: " << c.oracle;
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.code(), c.code) << c.oracle << ": " << e.what();
        }
    }
}

TEST_F(SqlTranslatorTest, ErrorTextsFollowOracleAndNeverQuoteTheStatement) {
    struct Case {
        const char* oracle;
        const char* message;
    };
    const Case cases[] = {
        {"select * from senha_secreta", "ORA-00942: table or view does not exist"},
        {"select vorna_pcp.sq_x.nextval from dual", "ORA-02289: sequence does not exist"},
        {"select vorna.pkg_vorna.nada from dual",
         "ORA-00904: \"VORNA\".\"PKG_VORNA\".\"NADA\": invalid identifier"},
        {"select 1 from empresa a, empresa b where a.codigo_empresa = b.codigo_empresa (+)",
         "ORA-03001: unimplemented feature: (+) outer join"},
        {"select 'secret", "ORA-01756: quoted string not properly terminated"},
    };
    for (const Case& c : cases) {
        try {
            translate(c.oracle);
            ADD_FAILURE() << "accepted: " << c.oracle;
        } catch (const DatabaseError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(SqlTranslatorTest, RunsWithOracleSemantics) {
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(run("select 'a' || null || 'b' x, decode(null, null, 'nulo', 'outro') y,"
                  " nvl('', 'vazio') z from dual")
                  .rows,
              (Rows{{"ab", "nulo", "vazio"}}));
    EXPECT_EQ(run("select numero_caixa from lote_entrada order by peso").rows,
              (Rows{{"CX12"}, {"CX10"}, {"CX11"}}));
    EXPECT_EQ(run("select numero_caixa from lote_entrada order by peso desc").rows,
              (Rows{{"CX11"}, {"CX10"}, {"CX12"}}));
    EXPECT_EQ(run("select codigo_empresa from empresa minus "
                  "(select codigo_empresa from lote_entrada) order by 1")
                  .rows,
              (Rows{{"3"}}));
    EXPECT_EQ(run("select count(*) n from lote_entrada l where exists "
                  "(select 1 from empresa e where e.codigo_empresa = l.codigo_empresa "
                  "and e.razao_social like 'F%') and l.peso between 1 and 20")
                  .rows,
              (Rows{{"1"}}));
    EXPECT_EQ(run("select x.n from (select numero_caixa n, peso from lote_entrada where peso is "
                  "not null) x where x.peso not in (7) fetch first 1 rows only")
                  .rows,
              (Rows{{"CX10"}}));
    EXPECT_THROW(run("select 1 / 0 from dual"), std::runtime_error);
    try {
        run("select (select numero_caixa from lote_entrada where codigo_empresa = 1) from dual");
        ADD_FAILURE() << "several rows accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-01427"), std::string::npos) << e.what();
    }
    EXPECT_EQ(run("select (select numero_caixa from lote_entrada where codigo_empresa = 2) c "
                  "from dual")
                  .rows,
              (Rows{{"CX12"}}));
}

TEST_F(SqlTranslatorTest, AggregatesTheGroupsOfANestedAggregate) {
    using Rows = std::vector<std::vector<std::string>>;
    Translation t = translate(
        "select max(sum(l.peso)) from vorna_pcp.lote_entrada l where l.peso > :p "
        "group by l.codigo_empresa");
    EXPECT_EQ(t.sql,
              "SELECT MAX(__a1) AS \"MAX(SUM(L.PESO))\" FROM (SELECT ora_decimal(SUM(L.PESO)) AS "
              "__a1 FROM "
              "LOTE_ENTRADA L WHERE L.PESO > ?1 GROUP BY L.CODIGO_EMPRESA)");

    const char* several =
        "select max(sum(peso)) m, min(sum(peso)) + 1 n, count(*) c, "
        "max(max(data_producao)) d, count(distinct sum(id_lote_entrada) * 0) z "
        "from lote_entrada group by codigo_empresa order by m";
    Translation types = translate(several);
    ASSERT_EQ(types.columns.size(), 5u);
    EXPECT_EQ(types.columns[0].type, FieldType::Float);
    EXPECT_EQ(types.columns[3].type, FieldType::DateTime);
    EXPECT_EQ(run(several).rows, (Rows{{"12.5", "8", "2", "45002", "1"}}));

    // As the scalar subquery of a bigger statement, still seeing the outer row.
    EXPECT_EQ(run("select e.codigo_empresa, (select max(sum(l.peso)) from lote_entrada l "
                  "where l.codigo_empresa = e.codigo_empresa group by l.id_lote_entrada) m "
                  "from empresa e order by 1")
                  .rows,
              (Rows{{"1", "12.5"}, {"2", "7"}, {"3", "<null>"}}));
}

// Values around the midnights of 15 March 2023 (day 45000), and a NULL.
class TruncatedDateTest : public SqlTranslatorTest {
protected:
    void SetUp() override {
        SqlTranslatorTest::SetUp();
        exec(R"(
            CREATE TABLE DIA (ID NUMBER, D DATE);
            CREATE INDEX IX_DIA_D ON DIA (D);
            INSERT INTO DIA VALUES (1, 44999.99998843), (2, 45000), (3, 45000.00001157),
                (4, 45000.5), (5, 45000.99998843), (6, 45001), (7, NULL), (8, 45001.25),
                (9, 44999);
            CREATE TABLE OUTRO (DATA DATE);
            INSERT INTO OUTRO VALUES (45000.5);
        )");
    }

    std::vector<std::string> plan(std::string_view oracle) {
        Translation t = translate(oracle);
        std::string sql = "EXPLAIN QUERY PLAN " + t.sql;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr);
        std::vector<std::string> details;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            details.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
        sqlite3_finalize(stmt);
        return details;
    }
};

TEST_F(TruncatedDateTest, ComparesAsTheLiteralFormDoes) {
    const std::vector<std::string> dates = {
        "date '2023-03-15'",
        "to_date('15/03/2023', 'dd/mm/yyyy')",
        "to_date('15/03/2023 12:00:00', 'dd/mm/yyyy hh24:mi:ss')",
        "to_date('15/03/2023 00:00:01', 'dd/mm/yyyy hh24:mi:ss')",
        "to_date('14/03/2023 23:59:59', 'dd/mm/yyyy hh24:mi:ss') + 1",
        "trunc(to_date('15/03/2023 12:00:00', 'dd/mm/yyyy hh24:mi:ss'), 'dd')",
        "to_date(null)",
    };
    std::vector<std::pair<std::string, std::string>> conditions;  // rewritten, literal
    for (const std::string& x : dates) {
        for (const char* op : {"=", "<", "<=", ">", ">="}) {
            conditions.emplace_back("trunc(d) " + std::string(op) + ' ' + x,
                                    "trunc(d + 0) " + std::string(op) + ' ' + x);
            conditions.emplace_back(x + ' ' + op + " trunc(d, 'DD')",
                                    x + ' ' + op + " trunc(d + 0)");
        }
        for (const std::string& y : {dates[0], dates[2]}) {
            conditions.emplace_back("trunc(d) between " + x + " and " + y,
                                    "trunc(d + 0) between " + x + " and " + y);
            conditions.emplace_back("trunc(d) not between " + x + " and " + y,
                                    "trunc(d + 0) not between " + x + " and " + y);
        }
    }
    conditions.emplace_back("trunc(d) = trunc(o.data)", "trunc(d + 0) = trunc(o.data)");
    conditions.emplace_back("trunc(d) >= o.data", "trunc(d + 0) >= o.data");
    for (const auto& [rewritten, literal] : conditions) {
        SCOPED_TRACE(rewritten);
        for (const char* form : {"select id from dia, outro o where %s order by id",
                                 "select id from dia, outro o where not (%s) order by id"}) {
            std::string query = form;
            std::string expected = query;
            query.replace(query.find("%s"), 2, rewritten);
            expected.replace(expected.find("%s"), 2, literal);
            EXPECT_EQ(translate(query).sql.find("ora_trunc_date(D)"), std::string::npos);
            EXPECT_EQ(run(query).rows, run(expected).rows) << translate(query).sql;
        }
    }
}

TEST_F(TruncatedDateTest, RangeOnTheColumnIsServedByItsIndex) {
    EXPECT_EQ(translate("select id from dia e where trunc(e.d) = trunc(sysdate)").sql,
              "SELECT ID AS \"ID\" FROM DIA E WHERE (E.D >= (SELECT ora_trunc_date(ora_sysdate())) "
              "AND E.D < (SELECT ora_trunc_date(ora_sysdate()) + 1))");
    for (const char* oracle : {"select id from dia e where trunc(e.d) = trunc(sysdate)",
                               "select id from dia where trunc(d) < trunc(sysdate)",
                               "select id from dia where trunc(d) between sysdate - 7 and sysdate",
                               "select count(*) from outro o, dia where trunc(dia.d) = o.data"}) {
        SCOPED_TRACE(oracle);
        std::vector<std::string> details = plan(oracle);
        EXPECT_TRUE(std::any_of(details.begin(), details.end(), [](const std::string& d) {
            return d.starts_with("SEARCH") && d.find("INDEX IX_DIA_D (D") != std::string::npos;
        })) << testing::PrintToString(details);
    }
}

TEST_F(TruncatedDateTest, KeepsTheLiteralFormWhereARangeWouldNotHold) {
    for (const char* oracle :
         {"select id from dia where trunc(d) = d - 1", "select id from dia where trunc(d) = :dia",
          "select id from dia where trunc(d) <> trunc(sysdate)",
          "select id from dia where trunc(d, 'MM') = trunc(sysdate)"}) {
        SCOPED_TRACE(oracle);
        EXPECT_NE(translate(oracle).sql.find("ora_trunc_date(D"), std::string::npos);
    }
}

TEST_F(SqlTranslatorTest, ChangesDataThroughTranslatedDml) {
    using Rows = std::vector<std::vector<std::string>>;
    run("insert into vorna.vorna_session (name, c_value, n_value) values (:n, '', 1)",
        {"*BDE*USER NAME"});
    run("insert into vorna.vorna_session select '*BDE*LANGUAGE', 'pt', 2 from dual");
    EXPECT_EQ(run("select name, c_value from vorna.vorna_session order by n_value").rows,
              (Rows{{"*BDE*USER NAME", "<null>"}, {"*BDE*LANGUAGE", "pt"}}));
    run("update vorna.vorna_session s set c_value = 'x' || s.c_value where s.n_value = 1");
    EXPECT_EQ(run("select c_value from vorna_session where n_value = 1").rows, (Rows{{"x"}}));
    run("delete vorna.vorna_session where name like '*BDE*%'");
    EXPECT_TRUE(run("select * from vorna.vorna_session").rows.empty());
    run("create view vorna.v_empresa as select codigo_empresa c, razao_social from empresa");
    EXPECT_EQ(run("select * from vorna.v_empresa where c = 2").rows, (Rows{{"2", "Dois"}}));
}

}  // namespace
}  // namespace db::sqlite
