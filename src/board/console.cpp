#include "board/console.h"

#include <cstdio>

std::mutex OutputMutex;

void writeLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(OutputMutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void writeText(const std::string& text) {
    std::lock_guard<std::mutex> lock(OutputMutex);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}
