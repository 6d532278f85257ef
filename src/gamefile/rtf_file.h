#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class FileLauncher;
class Reporter;

// Where the RTF export puts its document.
struct RTFFileTarget {
    // The no-prompt option: a new file "<number>.rtf" in the temporary folder,
    // numbered from time + 1 on, then opened for the user.
    bool temporary = false;
    std::filesystem::path temporaryFolder;
    std::int64_t time = 0;
    // Otherwise the file the user chose in the save dialog.
    std::filesystem::path file;
    std::string rtfEditor; // setting "RTFEditor": the program that opens a temporary file
};

// Writes the document to its file and then reports the file or opens it.
// Gives the file written, or nothing after reporting why.
std::optional<std::filesystem::path> SaveRTFDocument(std::string_view document, const RTFFileTarget& target,
                                                     Reporter& reporter, FileLauncher& launcher);
