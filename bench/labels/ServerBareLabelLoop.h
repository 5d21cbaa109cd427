#pragma once

#include <cstdint>
#include <string>

#include "db/Driver.h"

struct pg_conn;

// BareLabelLoop on a plant database on a PostgreSQL server: the same
// statements written for PostgreSQL and prepared once over raw libpq, and
// the label sent and confirmed between them as BareLabelLoop sends it.
class ServerBareLabelLoop {
public:
    ServerBareLabelLoop(const db::ConnectParams& params, uint16_t printerPort);
    ~ServerBareLabelLoop();
    ServerBareLabelLoop(const ServerBareLabelLoop&) = delete;
    ServerBareLabelLoop& operator=(const ServerBareLabelLoop&) = delete;

    void print(int64_t prelabel, const std::string& label);

private:
    void prepare(const char* name, const char* sql);
    void run(const char* name, std::initializer_list<std::string> params);
    void readLabel(int64_t prelabel);
    void recordLayoutUse();

    pg_conn* conn_;
    uint16_t printerPort_;
    std::string station_;
};
