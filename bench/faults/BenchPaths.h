#pragma once

#include <filesystem>

// Where a fault bench run keeps its plant, settings, printer and operator's log.
struct BenchPaths {
    std::filesystem::path folder;
    std::filesystem::path plant() const { return folder / "plant.db"; }
    std::filesystem::path printer() const { return folder / "printer"; }
    std::filesystem::path operatorLog() const { return folder / "operator.log"; }
    std::filesystem::path settings() const { return folder / "preetiqueta.ini"; }
};
