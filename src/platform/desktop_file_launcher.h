#pragma once

#include "foundation/file_launcher.h"

class ProcessLauncher;
class Reporter;

// The core's file launcher on the desktop: viewer programs through ViewFile,
// everything else through the desktop's "open".
class DesktopFileLauncher : public FileLauncher {
public:
    DesktopFileLauncher(ProcessLauncher& launcher, Reporter& reporter) : launcher_(launcher), reporter_(reporter) {}

    bool ViewFile(ViewerKind kind, const std::string& program, const std::filesystem::path& file) override;
    bool OpenWithShell(const std::string& name) override;

private:
    ProcessLauncher& launcher_;
    Reporter& reporter_;
};
