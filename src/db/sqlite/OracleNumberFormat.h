#pragma once

#include <string>
#include <string_view>

namespace db::sqlite {

// Numbers as Oracle writes and reads them: the plain text of TO_CHAR(n) and
// number models made of 9, 0, D, G, ',', '.', FM, S and MI.

// The characters D and G stand for, from an argument such as
// "NLS_NUMERIC_CHARACTERS=',.'" (decimal first); empty keeps '.' and ','.
struct NumericCharacters {
    char decimal = '.';
    char group = ',';
};
NumericCharacters numericCharacters(std::string_view nlsParameter);

// TO_CHAR(n) without a model: 1.5 -> "1.5", 10 -> "10", 0.5 -> ".5", -0.5 -> "-.5".
std::string numberToText(double value);

// TO_CHAR(n, model[, nls]). A value too wide for the model gives '#' over the
// whole field; unknown model elements raise ORA-01481.
std::string toCharNumber(double value, std::string_view model, std::string_view nls = "");

// TO_NUMBER(text[, model[, nls]]); blanks around the number are allowed, a text
// that is not a number raises ORA-01722.
double toNumber(std::string_view text);
double toNumber(std::string_view text, std::string_view model, std::string_view nls = "");

}  // namespace db::sqlite
