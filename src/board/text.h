// Small text helpers the FEN reader, the move-list reader and every command handler use to
// pick words and numbers out of a line. They never fail: an absent key gives an empty text and
// a missing number reads as 0.
#pragma once

#include <cstdint>
#include <string>

int parseDigit(char c);
std::string formatInt(int64_t value);
bool contains(const std::string& text, const std::string& key);
std::string extractAfter(const std::string& text, const std::string& key);
std::string extractBetween(const std::string& text, const std::string& key1, const std::string& key2);
void squeezeSpaces(std::string& text);
int parseInt(const std::string& text);
int64_t parseLong(const std::string& text);
