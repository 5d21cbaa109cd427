#include "db/Dataset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestDatabase.h"
#include "db/Exceptions.h"
#include "db/Query.h"
#include "db/RegionalSettings.h"
#include "db/UpdateSql.h"

namespace {

using db::Dataset;
using db::Query;
using db::Value;

class DatasetTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = db::RegionalSettings::current();
        db::RegionalSettings::setCurrent({",", "."});
        database_.exec(
            "CREATE TABLE ITEM (ID NUMBER PRIMARY KEY, NOME VARCHAR2(40), PESO NUMBER, DATA DATE)");
        database_.exec("INSERT INTO ITEM VALUES (1, 'Alfa', 12.5, 45000)");
        database_.exec("INSERT INTO ITEM VALUES (2, 'beta', NULL, 45000.5)");
        database_.exec("INSERT INTO ITEM VALUES (3, 'Gama', 3, NULL)");
        query_.setText("SELECT ID, NOME, PESO, DATA FROM ITEM ORDER BY ID");
    }
    void TearDown() override { db::RegionalSettings::setCurrent(saved_); }

    std::vector<std::string> tableRows() {
        Query q("data_base");
        q.setText("SELECT ID, NOME, PESO FROM ITEM ORDER BY ID");
        q.open();
        std::vector<std::string> rows;
        for (; !q.eof(); q.next()) {
            rows.push_back(q.field(0).asString() + ":" + q.field(1).asString() + ":" +
                           q.field(2).asString());
        }
        return rows;
    }

    void useUpdateObject() {
        update_.modifySql().setText(
            "UPDATE ITEM SET ID = :ID, NOME = :NOME, PESO = :PESO WHERE ID = :OLD_ID");
        update_.insertSql().setText("INSERT INTO ITEM (ID, NOME, PESO) VALUES (:ID, :NOME, :PESO)");
        update_.deleteSql().setText("DELETE FROM ITEM WHERE ID = :OLD_ID");
        query_.cachedUpdates = true;
        query_.updateObject = &update_;
    }

    db::test::TestDatabase database_;
    Query query_{"DATA_BASE"};
    db::UpdateSql update_;

private:
    db::RegionalSettings saved_;
};

TEST_F(DatasetTest, NavigatesAndLocates) {
    query_.open();
    EXPECT_EQ(query_.recordCount(), 3);
    EXPECT_TRUE(query_.bof());
    EXPECT_FALSE(query_.eof());
    EXPECT_EQ(query_.fieldByName("nome").asString(), "Alfa");

    query_.next();
    EXPECT_FALSE(query_.bof());
    EXPECT_EQ(query_.recNo(), 2);
    EXPECT_EQ(query_.moveBy(5), 1);
    EXPECT_TRUE(query_.eof());
    EXPECT_EQ(query_.field(1).asString(), "Gama");
    query_.next();
    EXPECT_EQ(query_.recNo(), 3);

    query_.first();
    query_.prior();
    EXPECT_TRUE(query_.bof());
    EXPECT_EQ(query_.recNo(), 1);
    query_.last();
    EXPECT_TRUE(query_.eof());

    EXPECT_TRUE(query_.locate("NOME", Value("BETA"), true));
    EXPECT_EQ(query_.recNo(), 2);
    EXPECT_FALSE(query_.locate("NOME", Value("gama")));
    EXPECT_EQ(query_.recNo(), 2);
    EXPECT_TRUE(query_.locate("ID", Value("3")));
    EXPECT_EQ(query_.recNo(), 3);
    EXPECT_TRUE(query_.locate("PESO", Value::null()));
    EXPECT_EQ(query_.recNo(), 2);

    EXPECT_EQ(query_.findField("missing"), nullptr);
    EXPECT_THROW(query_.fieldByName("missing"), db::DatabaseError);
}

TEST_F(DatasetTest, EmptyResultIsBofAndEofAndReadsNullFields) {
    query_.setText("SELECT ID, NOME FROM ITEM WHERE ID < 0");
    query_.open();
    EXPECT_TRUE(query_.isEmpty());
    EXPECT_TRUE(query_.bof());
    EXPECT_TRUE(query_.eof());
    EXPECT_EQ(query_.recNo(), 0);
    EXPECT_TRUE(query_.field(0).isNull());
    EXPECT_EQ(query_.field(1).asString(), "");
}

TEST_F(DatasetTest, RepeatedResultNamesGetACounter) {
    query_.setText("SELECT ID X1, NOME X1, PESO x1, ID X1_1 FROM ITEM");
    query_.open();
    std::vector<std::string> names;
    for (const db::Field& f : query_.fields())
        names.push_back(f.name());
    EXPECT_EQ(names, (std::vector<std::string>{"X1", "X1_1", "X1_2", "X1_1_1"}));
}

TEST_F(DatasetTest, FieldsReadNullAsEmptyAndConvertByType) {
    query_.open();
    EXPECT_EQ(query_.fieldByName("PESO").asString(), "12,5");
    EXPECT_EQ(query_.fieldByName("DATA").asString(), "15/03/2023");
    EXPECT_EQ(query_.fieldByName("ID").asInteger(), 1);
    query_.next();
    const db::Field& peso = query_.fieldByName("PESO");
    EXPECT_TRUE(peso.isNull());
    EXPECT_TRUE(peso.value().isNull());
    EXPECT_EQ(peso.asString(), "");
    EXPECT_EQ(peso.asFloat(), 0);
    EXPECT_EQ(peso.asInteger(), 0);
    EXPECT_EQ(query_.fieldByName("DATA").asString(), "15/03/2023 12:00:00");
    EXPECT_EQ(query_.fieldByName("DATA").asDateTime(), 45000.5);
}

TEST_F(DatasetTest, EventsFireInThePlatformOrder) {
    std::vector<std::string> log;
    auto record = [&](const char* name) { return [&log, name](Dataset&) { log.push_back(name); }; };
    query_.beforeOpen = record("beforeOpen");
    query_.afterOpen = record("afterOpen");
    query_.beforeClose = record("beforeClose");
    query_.afterClose = record("afterClose");
    query_.beforeScroll = record("beforeScroll");
    query_.afterScroll = record("afterScroll");
    query_.onNewRecord = record("onNewRecord");
    query_.beforeInsert = record("beforeInsert");
    query_.afterInsert = record("afterInsert");
    query_.beforeEdit = record("beforeEdit");
    query_.afterEdit = record("afterEdit");
    query_.beforePost = record("beforePost");
    query_.afterPost = record("afterPost");
    query_.beforeCancel = record("beforeCancel");
    query_.afterCancel = record("afterCancel");
    query_.beforeDelete = record("beforeDelete");
    query_.afterDelete = record("afterDelete");
    query_.onStateChange = [&log](Dataset& d) {
        const char* names[] = {"state:Inactive", "state:Browse", "state:Edit", "state:Insert"};
        log.push_back(names[static_cast<int>(d.state())]);
    };
    query_.cachedUpdates = true;
    auto step = [&](const char* title, auto action) {
        log.clear();
        action();
        return std::make_pair(std::string(title), log);
    };
    using Log = std::vector<std::string>;

    EXPECT_EQ(step("open", [&] { query_.open(); }).second,
              (Log{"beforeOpen", "state:Browse", "afterOpen", "afterScroll"}));
    EXPECT_EQ(step("next", [&] { query_.next(); }).second, (Log{"beforeScroll", "afterScroll"}));
    EXPECT_EQ(step("append", [&] { query_.append(); }).second,
              (Log{"beforeInsert", "beforeScroll", "state:Insert", "onNewRecord", "afterInsert",
                   "afterScroll"}));
    query_.fieldByName("ID").setAsInteger(9);
    EXPECT_EQ(step("post", [&] { query_.post(); }).second,
              (Log{"beforePost", "state:Browse", "afterPost"}));
    EXPECT_EQ(step("edit", [&] { query_.edit(); }).second,
              (Log{"beforeEdit", "state:Edit", "afterEdit"}));
    EXPECT_EQ(step("cancel edit", [&] { query_.cancel(); }).second,
              (Log{"beforeCancel", "state:Browse", "afterCancel"}));
    query_.insert();
    EXPECT_EQ(step("cancel insert", [&] { query_.cancel(); }).second,
              (Log{"beforeCancel", "state:Browse", "afterCancel", "afterScroll"}));
    EXPECT_EQ(step("delete", [&] { query_.deleteRecord(); }).second,
              (Log{"beforeDelete", "beforeScroll", "afterDelete", "afterScroll"}));
    query_.edit();
    query_.fieldByName("NOME").setAsString("changed");
    EXPECT_EQ(step("scroll posts a changed row", [&] { query_.first(); }).second,
              (Log{"beforePost", "state:Browse", "afterPost", "beforeScroll", "afterScroll"}));
    EXPECT_EQ(step("close", [&] { query_.close(); }).second,
              (Log{"beforeClose", "state:Inactive", "afterClose"}));
}

TEST_F(DatasetTest, AbortInBeforePostKeepsTheRowInEdit) {
    query_.cachedUpdates = true;
    query_.beforePost = [](Dataset& d) {
        if (d.fieldByName("NOME").asString().empty())
            throw db::Abort();
    };
    query_.open();
    query_.edit();
    query_.fieldByName("NOME").setAsString("");
    EXPECT_THROW(query_.post(), db::Abort);
    EXPECT_EQ(query_.state(), Dataset::State::Edit);
    EXPECT_EQ(query_.fieldByName("NOME").asString(), "");

    query_.fieldByName("NOME").setAsString("Novo");
    query_.post();
    EXPECT_EQ(query_.state(), Dataset::State::Browse);
    EXPECT_EQ(query_.fieldByName("NOME").asString(), "Novo");
    EXPECT_EQ(query_.updateStatus(), Dataset::UpdateStatus::Modified);
}

TEST_F(DatasetTest, CachedUpdatesStayInMemoryUntilAppliedThroughTheUpdateObject) {
    useUpdateObject();
    query_.open();
    query_.edit();
    query_.fieldByName("ID").setAsInteger(10);
    query_.fieldByName("PESO").setAsString("1,5");
    query_.post();
    query_.append();
    query_.fieldByName("ID").setAsInteger(4);
    query_.fieldByName("NOME").setAsString("Delta");
    query_.post();
    ASSERT_TRUE(query_.locate("ID", Value(2)));
    query_.deleteRecord();

    EXPECT_EQ(query_.recordCount(), 3);
    EXPECT_TRUE(query_.updatesPending());
    EXPECT_EQ(tableRows(), (std::vector<std::string>{"1:Alfa:12,5", "2:beta:", "3:Gama:3"}));

    query_.applyUpdates();
    EXPECT_EQ(tableRows(), (std::vector<std::string>{"3:Gama:3", "4:Delta:", "10:Alfa:1,5"}));
    // Applied changes are not run twice before the cache is committed.
    query_.applyUpdates();
    query_.commitUpdates();
    EXPECT_FALSE(query_.updatesPending());

    query_.first();
    query_.edit();
    query_.fieldByName("NOME").setAsString("Alfa 2");
    query_.post();
    query_.applyUpdates();
    query_.commitUpdates();
    EXPECT_EQ(tableRows(), (std::vector<std::string>{"3:Gama:3", "4:Delta:", "10:Alfa 2:1,5"}));
}

TEST_F(DatasetTest, CancelUpdatesRestoresTheFetchedRows) {
    useUpdateObject();
    query_.open();
    query_.edit();
    query_.fieldByName("NOME").setAsString("x");
    query_.post();
    query_.insert();
    query_.fieldByName("ID").setAsInteger(7);
    query_.post();
    query_.last();
    query_.deleteRecord();

    query_.cancelUpdates();
    EXPECT_FALSE(query_.updatesPending());
    std::vector<std::string> names;
    for (query_.first(); !query_.eof(); query_.next())
        names.push_back(query_.field(1).asString());
    EXPECT_EQ(names, (std::vector<std::string>{"Alfa", "beta", "Gama"}));
}

TEST_F(DatasetTest, BlankUpdateStatementsChangeNothing) {
    update_.modifySql().add("/* inserido para permitir alterar */");
    update_.insertSql().add("/* inserido para permitir inserir */");
    update_.deleteSql().add("/* inserido para permitir excluir */");
    query_.cachedUpdates = true;
    query_.updateObject = &update_;
    query_.open();
    query_.edit();
    query_.fieldByName("NOME").setAsString("x");
    query_.post();
    query_.append();
    query_.post();
    query_.first();
    query_.deleteRecord();
    query_.applyUpdates();
    query_.commitUpdates();
    EXPECT_EQ(tableRows(), (std::vector<std::string>{"1:Alfa:12,5", "2:beta:", "3:Gama:3"}));
}

TEST_F(DatasetTest, WithoutCachedUpdatesAPostIsAppliedAtOnce) {
    query_.open();
    EXPECT_THROW(query_.edit(), db::DatabaseError);

    useUpdateObject();
    query_.cachedUpdates = false;
    query_.edit();
    query_.fieldByName("NOME").setAsString("Direto");
    query_.post();
    EXPECT_FALSE(query_.updatesPending());
    EXPECT_EQ(tableRows()[0], "1:Direto:12,5");
}

TEST_F(DatasetTest, WritingAFieldNeedsEditAndConvertsToItsType) {
    query_.cachedUpdates = true;
    query_.open();
    EXPECT_THROW(query_.fieldByName("NOME").setAsString("x"), db::DatabaseError);
    query_.edit();
    query_.fieldByName("PESO").setAsString("");
    EXPECT_TRUE(query_.fieldByName("PESO").isNull());
    EXPECT_THROW(query_.fieldByName("PESO").setAsString("1.5"), db::ConversionError);
    query_.fieldByName("DATA").setAsString("15/03/2023 06:00");
    EXPECT_EQ(query_.fieldByName("DATA").value(), Value(db::DateTime{45000.25}));
    EXPECT_EQ(query_.fieldByName("DATA").oldValue(), Value(db::DateTime{45000}));
}

TEST_F(DatasetTest, ChangingTheTextClosesTheQueryAndKeepsParameterValues) {
    query_.setText("SELECT NOME FROM ITEM WHERE ID = :id");
    query_.paramByName("ID").setAsInteger(2);
    query_.open();
    EXPECT_EQ(query_.field(0).asString(), "beta");

    query_.sql().add("AND 1 = 1");
    EXPECT_FALSE(query_.active());
    query_.open();
    EXPECT_EQ(query_.field(0).asString(), "beta");
}

TEST_F(DatasetTest, OpeningWithAnUnsetParameterNamesIt) {
    query_.setText("SELECT NOME FROM ITEM WHERE ID = :codigo");
    try {
        query_.open();
        FAIL() << "no error";
    } catch (const db::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "No value for parameter 'codigo'");
    }
    EXPECT_FALSE(query_.active());
}

TEST_F(DatasetTest, ParametersBindByPositionAndDuplicatesEachTakeTheirValue) {
    query_.setText("SELECT COUNT(*) N FROM ITEM WHERE ID = :k OR ID = :k");
    query_.params()[0].setAsInteger(1);
    query_.params()[1].setAsString("3");
    query_.open();
    EXPECT_EQ(query_.field(0).asInteger(), 2);
    query_.close();
    query_.params().setAll("K", Value(2));
    query_.open();
    EXPECT_EQ(query_.field(0).asInteger(), 1);
}

}  // namespace
