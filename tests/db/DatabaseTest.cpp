#include "db/Database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "EngineTestDatabase.h"
#include "db/Engine.h"
#include "db/Exceptions.h"
#include "db/Query.h"

namespace {

using db::Engine;

int64_t countRows(const std::string& database, const std::string& table) {
    db::Query q(database);
    q.setText("SELECT COUNT(*) N FROM " + table);
    q.open();
    return q.field(0).asInteger();
}

TEST(Database, NamesMatchInAnyLetterCase) {
    db::test::TestDatabase database("Data_Base");
    EXPECT_EQ(Engine::global().findDatabase("DATA_BASE").get(), &*database);
    EXPECT_EQ(Engine::global().findDatabase("data_base").get(), &*database);
    EXPECT_THROW(Engine::global().createDatabase("data_BASE"), db::DatabaseError);
    EXPECT_THROW(Engine::global().database("Other_Base"), db::DatabaseError);

    database.exec("CREATE TABLE T (X NUMBER)");
    database.exec("INSERT INTO T VALUES (1)");
    EXPECT_EQ(countRows("data_base", "T"), 1);
    EXPECT_EQ(database->param("server name"), database.uri());
}

TEST(Database, ConnectingByItselfRunsAfterConnectOnce) {
    db::test::TestDatabase database;
    int runs = 0;
    database->afterConnect = [&](db::Database& d) {
        ++runs;
        db::Command setUp(d.name());
        setUp.setText("CREATE TABLE SESSAO (X NUMBER)");
        setUp.execute();
    };
    EXPECT_FALSE(database->connected());
    EXPECT_EQ(countRows("Data_Base", "SESSAO"), 0);
    EXPECT_EQ(countRows("Data_Base", "SESSAO"), 0);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(database->connected());
    EXPECT_FALSE(database->attached());
    EXPECT_THROW(database->setParams({}), db::DatabaseError);
}

TEST(Database, AnAfterConnectErrorReachesTheStatementAndTheConnectionStays) {
    db::test::TestDatabase database;
    database->afterConnect = [](db::Database&) {
        throw db::DatabaseError("ORA-01924: role not granted");
    };
    EXPECT_THROW(database.exec("CREATE TABLE T (X NUMBER)"), db::DatabaseError);
    EXPECT_TRUE(database->connected());
    database.exec("CREATE TABLE T (X NUMBER)");
    EXPECT_EQ(countRows("Data_Base", "T"), 0);
}

TEST(Database, AttachesOnlyHandlesTheEngineHandedOut) {
    db::test::TestDatabase database;
    bool afterConnectRan = false;
    database->afterConnect = [&](db::Database&) { afterConnectRan = true; };

    // A private in-memory database: only the host's own connection sees its table.
    auto host = Engine::global().openConnection("oracle", {{"SERVER NAME", ":memory:"}});
    host->driver().execute("CREATE TABLE HOST_ONLY (X NUMBER)", {});
    host->driver().execute("INSERT INTO HOST_ONLY VALUES (42)", {});

    database->attach(host->handle());
    EXPECT_TRUE(database->attached());
    EXPECT_EQ(database->handle(), host->handle());
    EXPECT_EQ(countRows("Data_Base", "HOST_ONLY"), 1);
    EXPECT_FALSE(afterConnectRan);

    database->close();
    EXPECT_FALSE(database->connected());
    EXPECT_EQ(host->driver().execute("SELECT X FROM HOST_ONLY", {}).rows.size(), 1u);

    int foreign = 0;
    EXPECT_THROW(database->attach(&foreign), db::DatabaseError);
    EXPECT_THROW(database->attach(nullptr), db::DatabaseError);
    EXPECT_FALSE(database->connected());

    database->attach(host->handle());
    database->detach();
    EXPECT_FALSE(database->connected());
    EXPECT_FALSE(afterConnectRan);
}

TEST(Database, AHandleOfAClosedConnectionIsRefused) {
    db::test::TestDatabase database;
    auto host = Engine::global().openConnection("ORACLE", {{"SERVER NAME", ":memory:"}});
    db::ConnectionHandle handle = host->handle();
    host.reset();
    EXPECT_THROW(database->attach(handle), db::DatabaseError);
    // A newer connection, even at the same address, never answers to the old handle.
    auto newer = Engine::global().openConnection("ORACLE", {{"SERVER NAME", ":memory:"}});
    EXPECT_NE(newer->handle(), handle);
    EXPECT_THROW(database->attach(handle), db::DatabaseError);
}

TEST(Database, ADroppedDatabaseNeverConnectsAgain) {
    auto database = Engine::global().createDatabase("DROPPED_DB");
    database->setParams({"SERVER NAME=:memory:"});
    int connections = 0;
    database->afterConnect = [&](db::Database&) { ++connections; };
    database->execute("SELECT 1 FROM DUAL", {});
    Engine::global().dropDatabase("dropped_db");
    EXPECT_THROW(database->execute("SELECT 1 FROM DUAL", {}), db::DatabaseError);
    EXPECT_EQ(connections, 1);
}

TEST(Database, TwoThreadsShareOneConnection) {
    db::test::TestDatabase database;
    database.exec("CREATE TABLE T (ID NUMBER, ORIGEM NUMBER)");
    constexpr int kPerThread = 200;
    std::atomic<int> failures{0};
    auto worker = [&](int origin) {
        try {
            db::Query insert("Data_Base");
            insert.setText("INSERT INTO T VALUES (:id, :origem)");
            db::Query count("data_base");
            count.setText("SELECT COUNT(*) FROM T WHERE ORIGEM = :origem");
            for (int i = 1; i <= kPerThread; ++i) {
                insert.paramByName("id").setAsInteger(i);
                insert.paramByName("origem").setAsInteger(origin);
                insert.execSQL();
                count.close();
                count.paramByName("origem").setAsInteger(origin);
                count.open();
                if (count.field(0).asInteger() != i)
                    ++failures;
            }
        } catch (const std::exception&) {
            ++failures;
        }
    };
    std::thread a(worker, 1);
    std::thread b(worker, 2);
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(countRows("Data_Base", "T"), 2 * kPerThread);
}

TEST(Database, ReattachingWhileAnotherThreadRunsStatements) {
    db::test::TestDatabase database;
    database.exec("CREATE TABLE T (X NUMBER)");
    auto host = Engine::global().openConnection("ORACLE", {{"SERVER NAME", database.uri()}});
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    std::thread worker([&] {
        try {
            for (int i = 0; i < 300; ++i)
                database.exec("INSERT INTO T VALUES (1)");
        } catch (const std::exception&) {
            ++failures;
        }
        done = true;
    });
    while (!done) {
        database->attach(host->handle());
        database->close();
    }
    worker.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(countRows("Data_Base", "T"), 300);
}

TEST(Database, UnknownDriverIsADatabaseError) {
    db::test::TestDatabase database;
    database->setDriverName("NO_SUCH_DRIVER");
    EXPECT_THROW(database->connect(), db::DatabaseError);
    EXPECT_FALSE(database->connected());
}

}  // namespace
