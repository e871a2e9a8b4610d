/*
 * Gives the service tests whole-file reading and writing plus line splitting.
 */
#pragma once
// The shared scratch folder (support/temp_dir.h) and small file helpers.

#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rl::services::testing {

using rl::test::TempDir;

// Binary mode keeps the bytes as they are; a file that cannot be opened reads as "".
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// A final newline adds no empty line: "a\n\nb\n" gives "a", "" and "b".
inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace rl::services::testing
