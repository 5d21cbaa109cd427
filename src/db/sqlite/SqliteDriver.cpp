#include "db/sqlite/SqliteDriver.h"

#include "db/sqlite/SqliteConnection.h"

namespace db::sqlite {

std::unique_ptr<DriverConnection> SqliteDriver::connect(const ConnectParams& params) {
    return std::make_unique<SqliteConnection>(params);
}

}  // namespace db::sqlite
