#include "db/RegionalSettings.h"

#include <langinfo.h>
#include <locale.h>

namespace db {

namespace {

// Reads the numeric locale the environment asks for (LC_ALL, LC_NUMERIC,
// LANG) without touching the process's global locale.
RegionalSettings fromEnvironment() {
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return {};
    std::string decimal = nl_langinfo_l(RADIXCHAR, locale);
    std::string group = nl_langinfo_l(THOUSEP, locale);
    freelocale(locale);
    if (decimal.empty())
        decimal = ".";
    // Locales without a group separator still need one for pictures.
    if (group.empty())
        group = decimal == "," ? "." : ",";
    return RegionalSettings{decimal, group};
}

RegionalSettings& instance() {
    static RegionalSettings settings = fromEnvironment();
    return settings;
}

}  // namespace

const RegionalSettings& RegionalSettings::current() {
    return instance();
}

void RegionalSettings::setCurrent(RegionalSettings settings) {
    instance() = std::move(settings);
}

}  // namespace db
