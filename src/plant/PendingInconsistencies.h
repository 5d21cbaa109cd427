#pragma once

#include <array>
#include <vector>

#include "db/Value.h"
#include "db/sqlite/ServerObjects.h"
#include "db/sqlite/Session.h"

namespace plant {

// One accounting inconsistency, in the column order of
// VORNA_FIS.INCONSISTENCIA_CONTABILIZACAO: CODIGO_EMPRESA, DATA, CHAVE,
// ESPECIE, DOCUMENTO, DESCRICAO_ERRO.
using Inconsistency = std::array<db::Value, 6>;

// The inconsistencies of the session's last failed accounting run. They are
// package state, as on the server, so the rollback of the failed statement
// does not take them away.
void registerPendingInconsistencies(db::sqlite::ServerObjects& objects);
void keepPendingInconsistencies(db::sqlite::Session& session,
                                const std::vector<Inconsistency>& inconsistencies);
std::vector<Inconsistency> pendingInconsistencies(db::sqlite::Session& session);
void clearPendingInconsistencies(db::sqlite::Session& session);

}  // namespace plant
