#include "framework/SearchCondition.h"

#include <QString>

#include "db/FieldType.h"
#include "framework/ClauseMarkers.h"
#include "framework/FilterLiteral.h"
#include "framework/QuotedIdentifier.h"
#include "host/TextConversions.h"

namespace framework {

std::string Predicado(const std::string& operador, const std::string& valor) {
    const std::string v = host::trim(valor);
    const auto literal = [](const std::string& text) {
        return filterLiteral(db::FieldType::String, text);
    };
    if (operador == "Contendo")
        return "LIKE " + literal("%" + v + "%") + " ";
    if (operador == "Iniciado")
        return "LIKE " + literal(v + "%") + " ";
    if (operador == "Finalizado")
        return "LIKE " + literal("%" + v) + " ";
    return operador + " " + literal(v) + " ";
}

std::string searchConditionLine(const std::string& campo, const std::string& operador,
                                const std::string& valor, LetterCase mode) {
    const std::string quoted = quotedIdentifier(campo);
    const QString value = QString::fromStdString(valor);
    switch (mode) {
        case LetterCase::Maiusculas:
            return "WHERE Upper(" + quoted + ") " +
                   Predicado(operador, value.toUpper().toStdString());
        case LetterCase::Minusculas:
            return "WHERE Lower(" + quoted + ") " +
                   Predicado(operador, value.toLower().toStdString());
        case LetterCase::Identico:
            break;
    }
    return "WHERE " + quoted + " " + Predicado(operador, valor);
}

void replaceSearchCondition(std::vector<std::string>& lines, const std::string& condition) {
    const size_t where = lastMarkerLine(lines, kWhereMarker).value_or(0);
    const size_t orderBy = lastMarkerLine(lines, kOrderByMarker).value_or(0);
    const auto at = [&lines](size_t index) {
        return lines.begin() + static_cast<std::ptrdiff_t>(index);
    };
    if (orderBy > where)
        lines.erase(at(where), at(orderBy));
    lines.insert(at(where), {std::string(kWhereMarker), condition});
}

}  // namespace framework
