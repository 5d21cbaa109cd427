#include "plant/RoutineArguments.h"

#include <cmath>
#include <cstdio>

#include "db/sqlite/OracleError.h"

namespace plant {

void requireArguments(const std::string& routine, const std::vector<db::Value>& args,
                      size_t count) {
    if (args.size() != count) {
        throw db::sqlite::oracleError(
            6553, "PLS-306: wrong number or types of arguments in call to '" + routine + "'");
    }
}

std::string numberText(double number) {
    if (std::trunc(number) == number && std::fabs(number) < 1e15) {
        return std::to_string(static_cast<int64_t>(number));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", number);
    return text;
}

}  // namespace plant
