#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class Reporter;

// How a load ended: failed after reporting why (text empty), read whole, or
// refused by the test of its first bytes (text holds only those).
enum class LoadResult { Failed, Read, Refused };

// A file's bytes and how far they were read.
struct LoadedFile {
    LoadResult result = LoadResult::Failed;
    std::string text;
};

// Reads the whole file: Read with its bytes, or Failed after reporting why. An
// empty file is a failure.
LoadedFile Load_File(const std::filesystem::path& name, Reporter& reporter);

// A test of a file's first bytes (`length` of them, or all of a shorter file):
// whether the rest of the file is wanted at all.
struct FirstBytes {
    std::size_t length;
    std::function<bool(std::string_view first)> wanted;
};

// The same, but a file longer than first.length has its first bytes read and
// tested before any more of it is read or room is made for it. When the test
// refuses them (for a shorter file: the whole of it), the result is Refused
// with only those bytes; nothing is reported.
LoadedFile Load_File(const std::filesystem::path& name, Reporter& reporter, const FirstBytes& first);

// The picture loaders' form: the same, but a failed open is captioned
// "Load_File(): CreateFile()". A string literal picks this form.
LoadedFile Load_File(const char* name, Reporter& reporter);
