#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class Reporter;

// Reads the whole file into text and its byte count into count; returns 1, or
// 0 after reporting why, with text empty and count 0. An empty file is a failure.
int Load_File(std::string& text, std::size_t& count, const std::filesystem::path& name, Reporter& reporter);

// A test of a file's first bytes (`length` of them, or all of a shorter file):
// whether the rest of the file is wanted at all.
struct FirstBytes {
    std::size_t length;
    std::function<bool(std::string_view first)> wanted;
};

// The same, but a file longer than first.length has its first bytes read and
// tested before any more of it is read or room is made for it. When the test
// refuses them (for a shorter file: the whole of it), text holds only those
// bytes and the result is 2; nothing is reported.
int Load_File(std::string& text, std::size_t& count, const std::filesystem::path& name, Reporter& reporter,
              const FirstBytes& first);

// The picture loaders' form: the same, but a failed open is captioned
// "Load_File(): CreateFile()". A string literal picks this form.
int Load_File(std::string& text, std::size_t& count, const char* name, Reporter& reporter);
