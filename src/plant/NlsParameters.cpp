#include "plant/ServerPackages.h"

namespace plant {

namespace {

const char* const kNumericCharacters = "VORNA.NLS.NUMERIC_CHARACTERS";
const char* const kDateFormat = "VORNA.NLS.DATE_FORMAT";
const char* const kLanguage = "VORNA.NLS.LANGUAGE";

}  // namespace

void registerNlsParameters(db::sqlite::ServerObjects& objects) {
    objects.addPackageVariable(kNumericCharacters, db::Value::null());
    objects.addPackageVariable(kDateFormat, db::Value::null());
    objects.addPackageVariable(kLanguage, db::Value::null());
    objects.addRoutine("VORNA.SET_NLS_PARAMETERS",
                       [](db::sqlite::Session& session, const std::vector<db::Value>& args) {
                           requireArguments("VORNA.SET_NLS_PARAMETERS", args, 0);
                           session.packageVariable(kNumericCharacters) = ",.";
                           session.packageVariable(kDateFormat) = "DD/MM/YYYY";
                           session.packageVariable(kLanguage) = "BRAZILIAN PORTUGUESE";
                           return db::Value();
                       });
}

}  // namespace plant
