#pragma once

#include <QString>

namespace db {
class Dataset;
}

namespace labels {

// The ZPL text with the markers of every column of the dataset's current row
// filled in: "<<COLUMN>>" by the value as text, "<<UNICODE COLUMN>>" by the
// value decoded from UTF-16LE hexadecimal digits. A column's markers are
// replaced, in any letter case, only when the text holds them spelled exactly
// as the column is named; markers that name no column stay as they are.
QString preencherLayoutZpl(const QString& zpl, const db::Dataset& linha);

}  // namespace labels
