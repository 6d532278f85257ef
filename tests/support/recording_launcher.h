#pragma once

#include "foundation/file_launcher.h"

#include <filesystem>
#include <string>
#include <vector>

// Keeps every request to start a program instead of starting one, and answers
// with result.
class RecordingLauncher : public FileLauncher {
public:
    struct Call {
        std::string operation;  // "ViewFile" or "OpenWithShell"
        ViewerKind kind;
        std::string program;
        std::string file;
    };

    bool ViewFile(ViewerKind kind, const std::string& program, const std::filesystem::path& file) override
    {
        calls.push_back({"ViewFile", kind, program, file.string()});
        return result;
    }

    bool OpenWithShell(const std::string& name) override
    {
        calls.push_back({"OpenWithShell", ViewerKind::GameFile, {}, name});
        return result;
    }

    std::vector<Call> calls;
    bool result = true;
};
