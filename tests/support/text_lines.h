// Captured output as lines.
#pragma once

#include <sstream>
#include <string>
#include <vector>

// A final newline adds no empty line: "a\n\nb\n" gives three lines, empty text none.
inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}
