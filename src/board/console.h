// The one writer of standard output. Both threads print through it, and each call writes its
// text whole, with the end of line and the flush, under OutputMutex, so lines never interleave.
#pragma once

#include <mutex>
#include <string>

extern std::mutex OutputMutex;

// Writes the text followed by an end of line.
void writeLine(const std::string& line);
// Writes a block of text that already carries its own line ends.
void writeText(const std::string& text);
