#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

// The comments that mark the replaceable parts of a filterable statement.
inline constexpr std::string_view kWhereMarker = "/* Clausula WHERE */";
inline constexpr std::string_view kOrderByMarker = "/* Clausula ORDER BY */";

// The index of the last line on which `marker` stands in a comment of the
// statement. A marker's text inside a literal or a quoted identifier (a value
// the user typed) is no marker.
std::optional<size_t> lastMarkerLine(const std::vector<std::string>& lines,
                                     std::string_view marker);

}  // namespace framework
