#pragma once

#include <filesystem>
#include <string>

// Which program setting a view is for; it picks the hint shown when that
// program is not set. Values outside the list get the game-file hint.
enum class ViewerKind : int { GameFile = 0, Rtf = 1, Pdf = 2, AnyFile = 3 };

// Hands a file to a program outside the editor; nothing started is waited for.
// Each operation reports its own failure and returns false.
class FileLauncher {
public:
    virtual ~FileLauncher() = default;

    // Starts program with file as its single argument; an empty program shows
    // the hint of kind instead and starts nothing.
    virtual bool ViewFile(ViewerKind kind, const std::string& program, const std::filesystem::path& file) = 0;

    // Opens a file or a web address with whatever the desktop associates with it.
    virtual bool OpenWithShell(const std::string& name) = 0;
};
