#pragma once

#include <string>

namespace db::sqlite {

// The session's national-language settings: what TO_CHAR, TO_DATE, TO_NUMBER
// and the implicit conversions use when no format or NLS argument is given.
// Each connection has its own; VORNA.SET_NLS_PARAMETERS changes them.
struct NlsSettings {
    std::string dateFormat = "DD-MON-RR";
    char decimal = '.';
    char group = ',';
    std::string dateLanguage = "AMERICAN";
    std::string currency = "$";       // L in number models
    std::string isoCurrency = "USD";  // C in number models
};

}  // namespace db::sqlite
