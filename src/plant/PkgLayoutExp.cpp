#include "plant/ServerPackages.h"

namespace plant {

void registerPkgLayoutExp(db::sqlite::ServerObjects& objects) {
    objects.addRoutine("VORNA_VEN.PKG_LAYOUT_EXP.SETAR_DATA_UTILIZACAO",
                       [](db::sqlite::Session& session, const std::vector<db::Value>& args) {
                           requireArguments("VORNA_VEN.PKG_LAYOUT_EXP.SETAR_DATA_UTILIZACAO", args,
                                            1);
                           session.execute(
                               "UPDATE vorna_ven.layout_exp SET data_utilizacao = SYSDATE "
                               "WHERE id_layout_exp = :1",
                               {args[0]});
                           return db::Value();
                       });
}

}  // namespace plant
