#pragma once

#include "db/sqlite/ServerObjects.h"
#include "db/sqlite/Session.h"
#include "plant/RoutineArguments.h"

namespace plant {

// Each adds one stored package (or standalone routine) of the plant database
// to the registry.
void registerNlsParameters(db::sqlite::ServerObjects& objects);
void registerPkgVorna(db::sqlite::ServerObjects& objects);
void registerPkgErro(db::sqlite::ServerObjects& objects);
void registerPkgInconsistenciaContabil(db::sqlite::ServerObjects& objects);
void registerPkgContabilizacao(db::sqlite::ServerObjects& objects);
void registerPkgLayoutExp(db::sqlite::ServerObjects& objects);
void registerSequenceAlphanumerico(db::sqlite::ServerObjects& objects);
void registerPkgHistoricoHorasTabelaPcp(db::sqlite::ServerObjects& objects);
void registerPkgContaCorrenteLote(db::sqlite::ServerObjects& objects);
void registerPkgLoteEntrada(db::sqlite::ServerObjects& objects);

}  // namespace plant
