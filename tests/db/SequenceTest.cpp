#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "db/Exceptions.h"
#include "db/sqlite/ServerObjects.h"
#include "db/sqlite/SqliteConnection.h"

namespace {

using db::DatabaseError;
using db::StatementResult;
using db::Value;
using db::sqlite::ServerObjects;
using db::sqlite::SqliteConnection;

class SequenceTest : public ::testing::Test {
protected:
    ServerObjects objects;
    std::filesystem::path dir;

    void SetUp() override {
        objects.addSequence("VORNA_PCP.SQ_CAIXA", 100);
        dir = std::filesystem::temp_directory_path() /
              ("seq-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto c = connect();
        c->execute("CREATE TABLE CAIXA (ID NUMBER PRIMARY KEY, OUTRO NUMBER, ORIGEM NUMBER)", {});
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::unique_ptr<SqliteConnection> connect() {
        return std::make_unique<SqliteConnection>(
            db::ConnectParams{{"SERVER NAME", (dir / "plant.db").string()}}, objects);
    }

    static int64_t number(SqliteConnection& c, const std::string& sql) {
        return c.execute(sql, {}).rows.at(0).at(0).integer();
    }

    static std::string errorOf(SqliteConnection& c, const std::string& sql) {
        try {
            c.execute(sql, {});
        } catch (const DatabaseError& e) {
            return e.what();
        }
        return "no error";
    }
};

constexpr const char* kNext = "SELECT vorna_pcp.sq_caixa.NEXTVAL FROM DUAL";
constexpr const char* kCurrent = "SELECT vorna_pcp.sq_caixa.CURRVAL FROM DUAL";

TEST_F(SequenceTest, EveryNextvalOfARowIsOneValueAndCurrvalEqualsIt) {
    auto c = connect();
    EXPECT_EQ(errorOf(*c, kCurrent),
              "ORA-08002: sequence SQ_CAIXA.CURRVAL is not yet defined in this session");
    StatementResult row = c->execute(
        "SELECT vorna_pcp.sq_caixa.CURRVAL a, vorna_pcp.sq_caixa.NEXTVAL b,"
        " vorna_pcp.sq_caixa.NEXTVAL + 0 c FROM DUAL",
        {});
    EXPECT_EQ(row.rows.at(0), (std::vector<Value>{Value(100), Value(100), Value(100)}));

    c->execute(
        "INSERT INTO vorna_pcp.caixa (ID, OUTRO) VALUES"
        " (vorna_pcp.sq_caixa.NEXTVAL, vorna_pcp.sq_caixa.NEXTVAL)",
        {});
    c->execute(
        "INSERT INTO caixa (ID, OUTRO, ORIGEM) SELECT vorna_pcp.sq_caixa.NEXTVAL,"
        " vorna_pcp.sq_caixa.NEXTVAL, ID FROM caixa",
        {});
    c->execute(
        "INSERT INTO caixa (ID, OUTRO, ORIGEM) SELECT vorna_pcp.sq_caixa.NEXTVAL,"
        " vorna_pcp.sq_caixa.NEXTVAL, ID FROM caixa",
        {});
    EXPECT_EQ(number(*c, "SELECT COUNT(*) FROM caixa WHERE ID = OUTRO"), 4);
    EXPECT_EQ(number(*c, "SELECT COUNT(DISTINCT ID) FROM caixa"), 4);
    EXPECT_EQ(number(*c, "SELECT MAX(ID) FROM caixa"), 104);

    c->execute(
        "UPDATE caixa SET OUTRO = vorna_pcp.sq_caixa.NEXTVAL,"
        " ORIGEM = vorna_pcp.sq_caixa.CURRVAL",
        {});
    EXPECT_EQ(number(*c, "SELECT COUNT(*) FROM caixa WHERE OUTRO = ORIGEM AND OUTRO > 104"), 4);
    EXPECT_EQ(number(*c, "SELECT COUNT(DISTINCT OUTRO) FROM caixa"), 4);
    EXPECT_EQ(number(*c, kCurrent), 108);
    EXPECT_EQ(number(*c, "SELECT vorna_pcp.sq_caixa.NEXTVAL FROM caixa WHERE ID = 101"), 109);
}

TEST_F(SequenceTest, SequencesAreRefusedWhereOracleRefusesThem) {
    auto c = connect();
    number(*c, kNext);
    for (const char* sql : {
             "SELECT ID FROM caixa WHERE ID = vorna_pcp.sq_caixa.NEXTVAL",
             "SELECT (SELECT vorna_pcp.sq_caixa.NEXTVAL FROM DUAL) FROM DUAL",
             "SELECT DISTINCT vorna_pcp.sq_caixa.NEXTVAL FROM DUAL",
             "SELECT vorna_pcp.sq_caixa.NEXTVAL FROM DUAL UNION SELECT 1 FROM DUAL",
             "SELECT vorna_pcp.sq_caixa.CURRVAL FROM caixa ORDER BY 1",
             "DELETE FROM caixa WHERE ID = vorna_pcp.sq_caixa.CURRVAL",
         }) {
        EXPECT_EQ(errorOf(*c, sql), "ORA-02287: sequence number not allowed here") << sql;
    }
}

// A value read inside a transaction that then rolls back stays taken, as
// Oracle's sequences stand outside transactions.
TEST_F(SequenceTest, ValuesOfRolledBackWorkAreNeverHandedOutAgain) {
    auto a = connect();
    auto b = connect();
    a->execute("INSERT INTO caixa (ID) VALUES (1)", {});
    EXPECT_EQ(errorOf(*a,
                      "DECLARE v NUMBER; BEGIN UPDATE caixa SET OUTRO = 1;"
                      " SELECT vorna_pcp.sq_caixa.NEXTVAL INTO v FROM DUAL; v := 1 / 0; END;")
                  .substr(0, 9),
              "ORA-01476");
    EXPECT_EQ(number(*a, kCurrent), 100);
    EXPECT_EQ(number(*b, kNext), 101);

    a->execute(
        "BEGIN UPDATE caixa SET OUTRO = 2;"
        " INSERT INTO caixa (ID) VALUES (vorna_pcp.sq_caixa.NEXTVAL); ROLLBACK; END;",
        {});
    EXPECT_EQ(number(*a, kCurrent), 102);
    EXPECT_EQ(number(*b, kNext), 103);

    EXPECT_EQ(errorOf(*a,
                      "INSERT INTO caixa (ID) SELECT 1 + 0 * vorna_pcp.sq_caixa.NEXTVAL"
                      " FROM DUAL")
                  .substr(0, 9),
              "ORA-00001");
    EXPECT_EQ(number(*a, kCurrent), 104);
    EXPECT_EQ(number(*b, kNext), 105);
    EXPECT_EQ(number(*a, "SELECT COUNT(*) FROM caixa WHERE OUTRO IS NOT NULL"), 0);
}

// Each child takes values, half of them in blocks that fail, and writes
// every value it was given to the pipe.
void takeValues(SqliteConnection& c, int count, FILE* out) {
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0) {
            try {
                c.execute(
                    "DECLARE v NUMBER; BEGIN INSERT INTO caixa (ID)"
                    " VALUES (vorna_pcp.sq_caixa.NEXTVAL); v := 1 / 0; END;",
                    {});
            } catch (const DatabaseError& e) {
                if (e.code() != 1476)
                    throw;
            }
            std::fprintf(
                out, "%lld\n",
                static_cast<long long>(c.execute(kCurrent, {}).rows.at(0).at(0).integer()));
        } else {
            std::fprintf(out, "%lld\n",
                         static_cast<long long>(c.execute(kNext, {}).rows.at(0).at(0).integer()));
        }
    }
}

TEST_F(SequenceTest, TwoProcessesNeverGetTheSameValue) {
    constexpr int kProcesses = 2;
    constexpr int kValuesEach = 150;
    std::vector<pid_t> children;
    std::vector<FILE*> pipes;
    for (int p = 0; p < kProcesses; ++p) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            FILE* out = ::fdopen(fds[1], "w");
            int status = 0;
            try {
                auto c = connect();
                takeValues(*c, kValuesEach, out);
            } catch (const std::exception& e) {
                std::fprintf(out, "failed: %s\n", e.what());
                status = 1;
            }
            std::fclose(out);
            ::_exit(status);
        }
        ::close(fds[1]);
        children.push_back(pid);
        pipes.push_back(::fdopen(fds[0], "r"));
    }
    std::vector<std::string> values;
    for (FILE* in : pipes) {
        char line[512];
        while (std::fgets(line, sizeof line, in))
            values.emplace_back(line);
        std::fclose(in);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (const std::string& value : values)
        EXPECT_FALSE(value.starts_with("failed")) << value;
    std::set<std::string> distinct(values.begin(), values.end());
    EXPECT_EQ(values.size(), static_cast<size_t>(kProcesses * kValuesEach));
    EXPECT_EQ(distinct.size(), values.size());
}

// Oracle's CACHE n: each connection reserves n values at a time, so two
// sessions interleave in blocks, never share a value, and a session that
// ends leaves the rest of its block as a gap.
TEST_F(SequenceTest, ACachedSequenceHandsOutBlocksPerConnectionAndNeverAValueTwice) {
    objects.addSequence("VORNA_PCP.SQ_LOTE", 1, 3);
    constexpr const char* next = "SELECT vorna_pcp.sq_lote.NEXTVAL FROM DUAL";
    std::vector<int64_t> first, second;
    {
        auto a = connect();
        auto b = connect();
        for (int i = 0; i < 4; ++i) {
            first.push_back(number(*a, next));
            second.push_back(number(*b, next));
        }
    }
    EXPECT_EQ(first, (std::vector<int64_t>{1, 2, 3, 7}));
    EXPECT_EQ(second, (std::vector<int64_t>{4, 5, 6, 10}));
    auto later = connect();
    EXPECT_EQ(number(*later, next), 13);
}

}  // namespace
