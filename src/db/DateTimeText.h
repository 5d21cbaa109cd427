#pragma once

#include <string>
#include <string_view>

namespace db {

// A date-time's calendar parts (day counts since 30 Dec 1899, time as the fraction).
struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

DateParts decodeDateTime(double days);
double encodeDate(int year, int month, int day);
double encodeDateTime(const DateParts& parts);

// "dd/mm/yyyy", the library's short date format.
std::string dateToStr(double days);
// "dd/mm/yyyy hh:nn:ss"; the time is left out when it is exactly midnight.
std::string dateTimeToStr(double days);
// Reads "dd/mm/yyyy" with an optional " hh:nn[:ss]". Raises ConversionError
// "'x' is not a valid date and time".
double strToDateTime(std::string_view text);

}  // namespace db
