#pragma once

#include "db/sqlite/NlsSettings.h"

#include <string>
#include <string_view>

namespace db::sqlite {

// Numbers as Oracle writes and reads them: the plain text of TO_CHAR(n) and
// number models made of 9, 0, $, B, C, D, G, L, ',', '.', V, X, EEEE, FM, S,
// MI, PR, RN and TM. D and G, L and C take their characters from the settings.

// TO_CHAR(n) without a model: 1.5 -> "1.5", 10 -> "10", 0.5 -> ".5", -0.5 -> "-.5".
std::string numberToText(double value);

// TO_CHAR(n, model). A value too wide for the model gives '#' over the whole
// field; unknown model elements raise ORA-01481.
std::string toCharNumber(double value, std::string_view model, const NlsSettings& nls = {});

// Whether the text is a valid number model (for telling '999MI' from a date model).
bool isNumberModel(std::string_view model);

// TO_NUMBER(text[, model]); blanks around the number are allowed, a text that
// is not a number raises ORA-01722.
double toNumber(std::string_view text);
double toNumber(std::string_view text, std::string_view model, const NlsSettings& nls = {});

}  // namespace db::sqlite
