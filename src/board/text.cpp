#include "board/text.h"

#include <cstdlib>
#include <sstream>

int parseDigit(char c) { return static_cast<int>(static_cast<signed char>(c)) - '0'; }

std::string formatInt(int64_t value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

bool contains(const std::string& text, const std::string& key) { return text.find(key) != std::string::npos; }

std::string extractAfter(const std::string& text, const std::string& key) {
    const size_t at = text.find(key);
    if (at == std::string::npos) return std::string();
    return text.substr(at + key.size());
}

std::string extractBetween(const std::string& text, const std::string& key1, const std::string& key2) {
    const size_t at1 = text.find(key1);
    if (at1 == std::string::npos) return std::string();
    const size_t start = at1 + key1.size();
    // Both keys are searched from the start, so key2 found before key1 ends means "to the end".
    const size_t at2 = text.find(key2);
    if (at2 == std::string::npos || at2 < start) return text.substr(start);
    return text.substr(start, at2 - start);
}

void squeezeSpaces(std::string& text) {
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') continue;
        text[out++] = text[i];
    }
    text.resize(out);
}

int64_t parseLong(const std::string& text) {
    // strtoll, not strtol: long is 32 bits on the 32-bit target and both must read alike.
    return static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

int parseInt(const std::string& text) {
    // The low 32 bits of the 64-bit value, taken as signed (two's complement on both targets).
    const uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(parseLong(text)));
    return static_cast<int>(low);
}
