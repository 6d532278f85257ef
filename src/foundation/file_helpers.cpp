/*
 * Helpers for files and folders on a POSIX system. They use std::filesystem and errno, and send
 * every failure to a Reporter as a message with an OK button. ForceDirectories creates a path's
 * parents first, by calling itself on the text before the last '/'. CheckValidDir validates a
 * folder and offers to create it through ForceDirectories. Functions returning int use 1 for
 * success and 0 for failure.
 */
#include "foundation/file_helpers.h"

#include "foundation/reporter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::string FileErrorText(const std::string& name, int code)
{
    return "'" + name + "'\n" + std::strerror(code) + "\nError Code is " + std::to_string(code);
}

bool FileExists(const fs::path& name)
{
    std::error_code ec;
    // With an error_code, a failed status counts as not there instead of throwing.
    return fs::exists(fs::status(name, ec));
}

bool IsDirectory(const fs::path& name)
{
    std::error_code ec;
    return fs::is_directory(fs::status(name, ec));
}

bool IsReadOnly(const fs::path& name)
{
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0)
        return false;
    // A file with no write bit set is read-only even for a user whom access() would let write.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::access(name.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

std::string DirectoryOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    // With no '/' the whole path comes back; "/a" gives "", which ends the recursion in
    // ForceDirectories.
    return std::string(slash == std::string_view::npos ? path : path.substr(0, slash));
}

int ForceDirectories(const fs::path& path, Reporter& reporter)
{
    const std::string text = path.string();
    // An empty path, or one that is already a folder, counts as done.
    if (text.empty() || IsDirectory(path))
        return 1;
    const std::string parent = DirectoryOf(text);
    // The parent's own failure is reported by the call; the mkdir below then
    // fails and says so for this path too.
    if (!parent.empty() && parent != text)
        ForceDirectories(parent, reporter);
    // Mode 0777 is narrowed by the process umask.
    if (::mkdir(text.c_str(), 0777) == 0)
        return 1;
    const int code = errno;
    // A trailing '/' or another process may have made it in the meantime.
    if (code == EEXIST && IsDirectory(path))
        return 1;
    reporter.Report("ForceDirectories()",
                    "CreateDirectory( '" + text + "' )\n" + std::strerror(code) + "\nError Code is " +
                        std::to_string(code),
                    MsgButtons::Ok, MsgIcon::None);
    return 0;
}

std::optional<FullPathName> GetDirectoryName(const fs::path& name, Reporter& reporter)
{
    try {
        std::error_code ec;
        const fs::path full = fs::absolute(name, ec);
        if (ec) {
            reporter.Report("GetDirectoryName()",
                            "GetFullPathName( '" + name.string() + "' )\r\n\r\n" + ec.message() +
                                "\nError Code is " + std::to_string(ec.value()),
                            MsgButtons::Ok, MsgIcon::None);
            return std::nullopt;
        }
        FullPathName fullName;
        // namePart indexes the first character after the last '/': for "/games/a.txt" it is 7.
        fullName.path = full.lexically_normal().string();
        const std::size_t slash = fullName.path.rfind('/');
        fullName.namePart = slash == std::string::npos ? 0 : slash + 1;
        return fullName;
    } catch (const std::bad_alloc&) {
        reporter.Report("FrameWin::FrameWin()", "Out of memory for path buffer", MsgButtons::Ok, MsgIcon::None);
        return std::nullopt;
    }
}

std::string FreeNumberedName(const std::string& base, const std::string& extension, Reporter& reporter)
{
    const std::string suffix = extension.empty() ? std::string() : "." + extension;
    std::string name = base + suffix;
    // For base "game" and extension "txt", the names tried are game.txt, then game_0001.txt,
    // game_0002.txt and so on, until one does not exist.
    for (unsigned long number = 1;; ++number) {
        struct stat info {};
        // lstat: a dangling link is a taken name, since writing through it
        // would create a file elsewhere.
        if (::lstat(name.c_str(), &info) != 0) {
            const int code = errno;
            if (code == ENOENT)
                return name;
            reporter.Report("GetFileAttributes()",
                            "'" + name + "'\n" + std::strerror(code) + "\nError Code is  " + std::to_string(code),
                            MsgButtons::Ok, MsgIcon::None);
            // Any lstat error other than a missing name ends the search with an empty string.
            return {};
        }
        char digits[32];
        std::snprintf(digits, sizeof digits, "_%04lu", number);
        name = base + digits + suffix;
    }
}

int CheckValidDir(const std::string& folder, Reporter& reporter)
{
    const std::string caption = "CheckValidDir ( " + folder + " )";
    if (folder.empty()) {
        reporter.Report(caption, "A NULL directory has been detected\r\nYou will need to specify a directory",
                        MsgButtons::Ok, MsgIcon::None);
        return 0;
    }
    // Only absolute paths are accepted; a relative one is refused before anything is created.
    if (folder.front() != '/') {
        reporter.Report(caption, "A full path string needs to be supplied for the directory", MsgButtons::Ok,
                        MsgIcon::None);
        return 0;
    }
    if (IsDirectory(folder))
        return 1;
    // The folder is created only if the user answers OK.
    if (reporter.Report(caption, "Directory\n'" + folder + "'\ndoes not exist\n\nCreate ?", MsgButtons::OkCancel,
                        MsgIcon::None) != MsgAnswer::Ok)
        return 0;
    if (ForceDirectories(folder, reporter))
        return 1;
    reporter.Report(caption, "Unable to create directory\n'" + folder + "'", MsgButtons::Ok, MsgIcon::None);
    return 0;
}

bool WriteAllBytes(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // write may store fewer bytes than asked for; the loop goes on from where it stopped, and
        // retries when a signal interrupts it.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}
