#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/Value.h"

namespace plant {

// Raises Oracle's wrong-arguments error unless the call has `count` values.
void requireArguments(const std::string& routine, const std::vector<db::Value>& args, size_t count);

// The number as Oracle writes it in a message: whole numbers without decimals.
std::string numberText(double number);

}  // namespace plant
