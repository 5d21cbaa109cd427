#pragma once

#include "db/sqlite/NlsSettings.h"

#include <string_view>

namespace db::sqlite {

// The settings one TO_CHAR, TO_DATE or TO_NUMBER call uses: the session's,
// changed by its NLS argument, such as "NLS_DATE_LANGUAGE = SPANISH" or
// "NLS_NUMERIC_CHARACTERS = ',.' NLS_CURRENCY = 'R$'". Also NLS_ISO_CURRENCY
// (a territory: AMERICA, BRAZIL, SPAIN...). Anything else raises ORA-12702.
NlsSettings withNlsArgument(NlsSettings settings, std::string_view argument);

}  // namespace db::sqlite
