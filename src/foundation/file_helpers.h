#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class Reporter;

// "'name'\n<the system's text>\nError Code is <code>": how a failed system call
// on a file is shown.
std::string FileErrorText(const std::string& name, int code);

// Whether the name can be looked up at all (file or folder).
bool FileExists(const std::filesystem::path& name);
bool IsDirectory(const std::filesystem::path& name);

// A name that exists and has no write permission bit, or that this user may
// not write; a missing name is not read-only.
bool IsReadOnly(const std::filesystem::path& name);

// The text before the last '/', or the whole text when there is none.
std::string DirectoryOf(std::string_view path);

// Makes the folder and any missing parents. Returns 1 when the folder exists
// afterwards (an empty path is the current folder), else 0 after reporting.
int ForceDirectories(const std::filesystem::path& path, Reporter& reporter);

// A name in its absolute, lexically normal form.
struct FullPathName {
    std::string path;
    std::size_t namePart = 0; // the offset in path where the last component begins
};
// The full form of name; none after reporting why it could not be made.
std::optional<FullPathName> GetDirectoryName(const std::filesystem::path& name, Reporter& reporter);

// The first of base.ext, base_0001.ext, base_0002.ext ... that names nothing
// (no '.' and extension when extension is empty); an empty text after
// reporting when a name cannot be looked up.
std::string FreeNumberedName(const std::string& base, const std::string& extension, Reporter& reporter);

// 1 when folder is an absolute path of an existing folder, or of one the user
// agreed to create and that could be made; else 0 after saying why.
int CheckValidDir(const std::string& folder, Reporter& reporter);

// Writes all the bytes to an open file, going on after short writes and
// interruptions; false when a write fails (errno tells why).
bool WriteAllBytes(int fd, std::string_view bytes);
