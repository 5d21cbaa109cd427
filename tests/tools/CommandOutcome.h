#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// What a tool run by a test left behind: its exit status and what it wrote.
struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
