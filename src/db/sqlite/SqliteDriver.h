#pragma once

#include "db/Driver.h"

namespace db::sqlite {

// The embedded plant database: SQLite with the Oracle dialect. "SERVER NAME"
// is the database file (a "file:" URI is accepted too); "USER NAME" is the
// session's user.
class SqliteDriver : public Driver {
public:
    std::unique_ptr<DriverConnection> connect(const ConnectParams& params) override;
};

}  // namespace db::sqlite
