#pragma once

// Stand-ins for the program around the core where nobody answers: benchmarks
// and fuzz runs read, write and save without a window.

#include "foundation/file_launcher.h"
#include "foundation/reporter.h"

#include <filesystem>
#include <string>

// Says No to every question, so that no error report is written or shown.
class QuietReporter : public Reporter {
public:
    MsgAnswer Report(const std::string&, const std::string&, MsgButtons buttons, MsgIcon) override
    {
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::No : MsgAnswer::Ok;
    }
};

// Shows nothing and says it did.
class NoLauncher : public FileLauncher {
public:
    bool ViewFile(ViewerKind, const std::string&, const std::filesystem::path&) override { return true; }
    bool OpenWithShell(const std::string&) override { return true; }
};
