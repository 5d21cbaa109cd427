#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/Value.h"

namespace labels {

// One slaughter lot of a box and the pieces it contributes.
struct TLoteAbate {
    db::Value idLoteAbate;
    db::Value quantidadePeca;
};

// The caller's string list of slaughter lots: each line's object is a
// TLoteAbate. The engine releases it once it has linked the lots.
using ListaLoteAbate = std::vector<std::pair<std::string, std::unique_ptr<TLoteAbate>>>;

}  // namespace labels
