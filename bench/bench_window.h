#pragma once

// What the main-window benchmarks share: one Qt application a process, over a
// settings folder of its own that goes when the process ends, and services
// that answer without a desktop.

#include "foundation/file_launcher.h"
#include "foundation/reporter.h"

#include <QApplication>
#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

namespace bench_window {

// Says No to every question and Ok to everything else; tells what was asked.
class AnsweringReporter : public Reporter {
public:
    MsgAnswer Report(const std::string& caption, const std::string& text, MsgButtons buttons, MsgIcon) override
    {
        std::fprintf(stderr, "bench: message \"%s\": %s\n", caption.c_str(), text.c_str());
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::No : MsgAnswer::Ok;
    }
};

class NoLauncher : public FileLauncher {
public:
    bool ViewFile(ViewerKind, const std::string&, const std::filesystem::path&) override { return false; }
    bool OpenWithShell(const std::string&) override { return false; }
};

class QtHost {
public:
    QtHost() : folder_(MakeFolder())
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            qputenv(name, QByteArray::fromStdString(folder_.string()));
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        // Never deleted: the benchmarks' main returns before it could be, and
        // after that Qt's own storage may already be gone.
        new QApplication(argc, argv);
    }
    ~QtHost()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // Where a benchmark may leave files of its own.
    const std::filesystem::path& Folder() const { return folder_; }

private:
    static std::filesystem::path MakeFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ulmar-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }

    std::filesystem::path folder_;
};

// Made on first use; whatever window is made after it goes before it.
inline QtHost& TheQtHost()
{
    static QtHost host;
    return host;
}

} // namespace bench_window
