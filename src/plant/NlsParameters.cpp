#include "plant/ServerPackages.h"

namespace plant {

// The plant's sessions read and write dates and numbers the Brazilian way.
void registerNlsParameters(db::sqlite::ServerObjects& objects) {
    objects.addRoutine("VORNA.SET_NLS_PARAMETERS",
                       [](db::sqlite::Session& session, const std::vector<db::Value>& args) {
                           requireArguments("VORNA.SET_NLS_PARAMETERS", args, 0);
                           db::sqlite::NlsSettings& nls = session.nls();
                           nls.dateFormat = "DD/MM/YYYY";
                           nls.decimal = ',';
                           nls.group = '.';
                           nls.dateLanguage = "BRAZILIAN PORTUGUESE";
                           return db::Value();
                       });
}

}  // namespace plant
