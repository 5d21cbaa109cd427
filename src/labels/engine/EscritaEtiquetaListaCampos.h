#pragma once

#include <string>
#include <vector>

namespace db {
class Dataset;
}

namespace labels {

// The lines of a field-list label from its open print statement: one line per
// register and row, the fields of a register joined, each line trimmed. The
// register of a column is its name up to the first underscore. Every row
// starts with an empty line, so no line is written twice.
std::vector<std::string> linhasEtiquetaListaCampos(db::Dataset& impressao);

// The label of a layout with Unicode fields as one UTF-8 text: every value of
// every row in order, nothing between them; columns whose name holds
// "UNICODE" are decoded from UTF-16LE hexadecimal digits.
std::string textoEtiquetaUnicode(db::Dataset& impressao);

}  // namespace labels
