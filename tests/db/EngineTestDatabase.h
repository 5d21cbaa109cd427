#pragma once

#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>

#include "db/Command.h"
#include "db/Database.h"
#include "db/Engine.h"

namespace db::test {

// A named database on a fresh shared in-memory SQLite database, registered
// for the test's lifetime. The data lives while some connection holds it.
class TestDatabase {
public:
    explicit TestDatabase(std::string name = "Data_Base")
        : name_(std::move(name)), uri_(freshUri()) {
        database_ = Engine::global().createDatabase(name_);
        database_->setParams({"SERVER NAME=" + uri_, "USER NAME=TESTER"});
    }
    ~TestDatabase() { Engine::global().dropDatabase(name_); }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    Database& operator*() { return *database_; }
    Database* operator->() { return database_.get(); }
    const std::string& name() const { return name_; }
    const std::string& uri() const { return uri_; }

    int64_t exec(std::string_view text) {
        Command command(name_);
        command.setText(text);
        return command.execute();
    }

private:
    static std::string freshUri() {
        static std::atomic<int> counter{0};
        return "file:eng-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
               "?mode=memory&cache=shared";
    }

    std::string name_;
    std::string uri_;
    std::shared_ptr<Database> database_;
};

}  // namespace db::test
