#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

class Reporter;

// Reads the whole file into text and its byte count into count; returns 1, or
// 0 after reporting why, with text empty and count 0. An empty file is a failure.
int Load_File(std::string& text, std::size_t& count, const std::filesystem::path& name, Reporter& reporter);

// The picture loaders' form: the same, but a failed open is captioned
// "Load_File(): CreateFile()". A string literal picks this form.
int Load_File(std::string& text, std::size_t& count, const char* name, Reporter& reporter);
