#include "db/sqlite/DateLanguage.h"

#include "db/sqlite/OracleError.h"

#include <algorithm>
#include <cctype>

namespace db::sqlite {

namespace {

constexpr DateLanguage kEnglish = {
    "AMERICAN",
    {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER",
     "OCTOBER", "NOVEMBER", "DECEMBER"},
    {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
    {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"},
    {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"},
};

constexpr DateLanguage kBrazilianPortuguese = {
    "BRAZILIAN PORTUGUESE",
    {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO", "AGOSTO", "SETEMBRO",
     "OUTUBRO", "NOVEMBRO", "DEZEMBRO"},
    {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"},
    {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA",
     "SÁBADO"},
    {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"},
};

constexpr DateLanguage kSpanish = {
    "SPANISH",
    {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE",
     "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"},
    {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"},
    {"DOMINGO", "LUNES", "MARTES", "MIÉRCOLES", "JUEVES", "VIERNES", "SÁBADO"},
    {"DOM", "LUN", "MAR", "MIÉ", "JUE", "VIE", "SÁB"},
};

struct NamedLanguage {
    std::string_view name;
    const DateLanguage* language;
};

constexpr NamedLanguage kLanguages[] = {
    {"AMERICAN", &kEnglish},
    {"ENGLISH", &kEnglish},
    {"BRAZILIAN PORTUGUESE", &kBrazilianPortuguese},
    {"SPANISH", &kSpanish},
};

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

}  // namespace

const DateLanguage* findDateLanguage(std::string_view name) {
    for (const NamedLanguage& entry : kLanguages) {
        if (equalIgnoringCase(entry.name, name))
            return entry.language;
    }
    return nullptr;
}

const DateLanguage& dateLanguage(std::string_view name) {
    const DateLanguage* language = findDateLanguage(name);
    if (language == nullptr)
        throw oracleError(12702, "invalid NLS parameter string used in SQL function");
    return *language;
}

}  // namespace db::sqlite
