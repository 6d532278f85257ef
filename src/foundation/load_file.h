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
    // When set: how many bytes at the start of a piece of the file (handed over
    // in order from the file's start, with its offset in the file) count for
    // nothing, such as blank space; the first bytes tested are those after them.
    std::function<std::size_t(std::string_view piece, std::size_t offset)> lead = {};
};

// The same, but a file longer than first.length (after its lead) has its first
// bytes read and tested before any more of it is read or room is made for it;
// the lead is read through without being kept. When the test refuses them (for
// a shorter file: the whole of it after its lead), the result is Refused with
// only those bytes; a file that is all lead is Refused with none. Nothing is
// reported.
LoadedFile Load_File(const std::filesystem::path& name, Reporter& reporter, const FirstBytes& first);

// The picture loaders' form: the same, but a failed open is captioned
// "Load_File(): CreateFile()". A string literal picks this form.
LoadedFile Load_File(const char* name, Reporter& reporter);
