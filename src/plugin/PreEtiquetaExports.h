#pragma once

#include <cstdint>

#include "db/Connection.h"

// The library's three entry points, in the order a host calls them: DBSync
// after writing its session rows, Ex_F_PreEtiqueta as often as it wants,
// LibExit once every screen is closed.
extern "C" {
void DBSync(int32_t ignorado1, db::ConnectionHandle handle, int32_t ignorado2);
void Ex_F_PreEtiqueta(int32_t ignorado, uint8_t modal);
void LibExit();
}
