#include "db/Trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "EngineTestDatabase.h"
#include "db/Exceptions.h"
#include "db/Query.h"

namespace {

constexpr const char* kChildFlag = "ENG_TRACE_CHILD";

TEST(Trace, MasksThePasswordAfterIdentifiedBy) {
    EXPECT_EQ(db::maskPasswords("SET ROLE VORNA_USER IDENTIFIED BY ABC123"),
              "SET ROLE VORNA_USER IDENTIFIED BY ***");
    EXPECT_EQ(db::maskPasswords("set role r identified  by \"Pw\" , s identified by x2;"),
              "set role r identified  by *** , s identified by ***;");
    EXPECT_EQ(db::maskPasswords("ALTER USER u IDENTIFIED BY 'unterminated"),
              "ALTER USER u IDENTIFIED BY ***");
    EXPECT_EQ(db::maskPasswords("select 'identified by x' from dual"),
              "select 'identified by x' from dual");
}

TEST(Trace, MasksEveryPartOfAPasswordWhateverItHolds) {
    const std::pair<const char*, const char*> cases[] = {
        {"SET ROLE R IDENTIFIED BY p@ss-w0rd!", "SET ROLE R IDENTIFIED BY ***"},
        {"SET ROLE R IDENTIFIED BY \"two words\" ", "SET ROLE R IDENTIFIED BY *** "},
        {"SET ROLE R IDENTIFIED BY two words", "SET ROLE R IDENTIFIED BY ***"},
        {"SET ROLE R IDENTIFIED BY 'a''b c'", "SET ROLE R IDENTIFIED BY ***"},
        {"SET ROLE R IDENTIFIED BY a.b/c , S IDENTIFIED BY x;",
         "SET ROLE R IDENTIFIED BY *** , S IDENTIFIED BY ***;"},
        {"SET ROLE R IDENTIFIED BY abc\"def", "SET ROLE R IDENTIFIED BY ***"},
        {"SET ROLE R IDENTIFIED\n BY /* c */ abc", "SET ROLE R IDENTIFIED\n BY /* c */ ***"},
    };
    for (const auto& [text, masked] : cases)
        EXPECT_EQ(db::maskPasswords(text), masked) << text;
}

// Runs in a child process started by the test below, with the trace variable
// set before the engine reads it.
TEST(TraceChild, RunsStatements) {
    if (!std::getenv(kChildFlag))
        GTEST_SKIP() << "runs only as the trace test's child";
    db::test::TestDatabase database;
    database.exec("CREATE TABLE T (X VARCHAR2(40))");
    db::Query insert("Data_Base");
    insert.setText("INSERT INTO T VALUES (:valor)");
    insert.paramByName("valor").setAsString("segredo-do-parametro");
    insert.execSQL();
    db::Query select("data_base");
    select.sql().add("SELECT X");
    select.sql().add("  FROM T");
    select.open();
    try {
        database.exec("SET ROLE VORNA_USER IDENTIFIED BY Sup3rSecret");
    } catch (const db::DatabaseError&) {
        // The trace records failed statements too.
    }
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> entryHeaders(const std::string& trace) {
    std::vector<std::string> headers;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != ' ')
            headers.push_back(line);
    }
    return headers;
}

TEST(Trace, WritesEveryStatementOnceInOrderWithoutValuesOrPasswords) {
    char self[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    auto tracePath =
        std::filesystem::temp_directory_path() / ("eng-trace-" + std::to_string(getpid()) + ".log");
    std::filesystem::remove(tracePath);
    std::string command = "PREETIQUETA_SQL_TRACE='" + tracePath.string() + "' " + kChildFlag +
                          "=1 '" + self + "' --gtest_filter=TraceChild.RunsStatements >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::string trace = readFile(tracePath);
    std::filesystem::remove(tracePath);
    std::vector<std::string> headers = entryHeaders(trace);
    ASSERT_EQ(headers.size(), 4u) << trace;
    for (const std::string& header : headers) {
        EXPECT_NE(header.find("db=Data_Base"), std::string::npos) << header;
        EXPECT_NE(header.find(" us="), std::string::npos) << header;
        EXPECT_NE(header.find("thread="), std::string::npos) << header;
    }
    size_t create = trace.find("    CREATE TABLE T");
    size_t insert = trace.find("    INSERT INTO T VALUES (:valor)");
    size_t select = trace.find("    SELECT X\n      FROM T\n");
    size_t role = trace.find("    SET ROLE VORNA_USER IDENTIFIED BY ***\n");
    EXPECT_LT(create, insert);
    EXPECT_LT(insert, select);
    EXPECT_LT(select, role);
    EXPECT_NE(role, std::string::npos) << trace;
    EXPECT_EQ(trace.find("segredo-do-parametro"), std::string::npos);
    EXPECT_EQ(trace.find("Sup3rSecret"), std::string::npos);
}

}  // namespace
