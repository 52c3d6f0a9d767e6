#include "board/console.h"

#include <cstdio>

std::mutex OutputMutex;

void writeLine(const std::string& line) {
    // One write per line: standard output is unbuffered, and a reader must never see a line
    // without its end.
    const std::string whole = line + '\n';
    std::lock_guard<std::mutex> lock(OutputMutex);
    std::fwrite(whole.data(), 1, whole.size(), stdout);
    std::fflush(stdout);
}

void writeText(const std::string& text) {
    std::lock_guard<std::mutex> lock(OutputMutex);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}
