#pragma once

#include <cstddef>
#include <cstdio>

class Reporter;

// Writes count bytes to the file; returns 1 when all were written, else shows
// why (caption "WriteFromPointer()") and returns 0.
int WriteFromPointer(std::FILE* file, const void* buffer, std::size_t count, Reporter& reporter);
