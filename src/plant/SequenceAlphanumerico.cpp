#include <cmath>

#include "db/sqlite/OracleError.h"
#include "plant/AlphanumericCode.h"
#include "plant/ServerPackages.h"

namespace plant {

namespace {

using db::Value;

const char* const kRoutine = "VORNA_PCP.SEQUENCE_ALPHANUMERICO";

int64_t wholeNumber(const Value& value) {
    const double number = value.asFloat();
    if (std::trunc(number) != number || std::fabs(number) >= 9.2e18) {
        throw db::sqlite::oracleError(
            20002, "Número " + numberText(number) + " inválido para código alfanumérico.");
    }
    return static_cast<int64_t>(number);
}

}  // namespace

void registerSequenceAlphanumerico(db::sqlite::ServerObjects& objects) {
    objects.addRoutine(kRoutine, [](db::sqlite::Session&, const std::vector<Value>& args) {
        requireArguments(kRoutine, args, 2);
        if (args[0].isEmpty() || args[1].isEmpty()) {
            return Value::null();
        }
        return Value(alphanumericCode(wholeNumber(args[0]), wholeNumber(args[1])));
    });
}

}  // namespace plant
