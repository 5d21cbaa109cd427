#include "plant/PlantServerObjects.h"

#include <mutex>

#include "plant/PlantSequences.h"
#include "plant/RolePassword.h"
#include "plant/ServerPackages.h"
#include "plant/SessionConnectHook.h"

namespace plant {

namespace {

const char* const kRole = "VORNA_USER";

void registerAll(db::sqlite::ServerObjects& objects) {
    registerNlsParameters(objects);
    registerPkgVorna(objects);
    registerPkgErro(objects);
    registerPkgInconsistenciaContabil(objects);
    registerPkgContabilizacao(objects);
    registerPkgLayoutExp(objects);
    registerSequenceAlphanumerico(objects);
    registerPkgHistoricoHorasTabelaPcp(objects);
    registerPkgContaCorrenteLote(objects);
    registerPkgLoteEntrada(objects);
    for (const PlantSequence& sequence : plantSequences()) {
        objects.addSequence(sequence.name, sequence.startWith, sequence.cache);
    }
    objects.addRole(kRole, [](db::sqlite::Session& session, const std::string& password) {
        return rolePasswordMatches(session.handle(), kRole, password);
    });
    objects.addConnectHook(prepareSession);
}

}  // namespace

void registerPlantServerObjects() {
    static std::once_flag registered;
    std::call_once(registered, [] { registerAll(db::sqlite::ServerObjects::global()); });
}

}  // namespace plant
