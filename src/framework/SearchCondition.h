#pragma once

#include <string>
#include <vector>

namespace framework {

// How a search compares letters: both sides upper-cased, both lower-cased, or
// the column as stored against the value as typed.
enum class LetterCase { Maiusculas, Minusculas, Identico };

// The comparison of a search for an operator as the drop-downs name it
// ("Contendo", "Iniciado", "Finalizado", "=", "<", ...), the value trimmed and
// written as a text literal.
std::string Predicado(const std::string& operador, const std::string& valor);

// The line "WHERE " + column + " " + comparison, with the field quoted and
// both sides shaped by the letter-case mode.
std::string searchConditionLine(const std::string& campo, const std::string& operador,
                                const std::string& valor, LetterCase mode);

// Puts the WHERE marker and `condition` in place of the condition between the
// WHERE and the ORDER BY markers.
void replaceSearchCondition(std::vector<std::string>& lines, const std::string& condition);

}  // namespace framework
