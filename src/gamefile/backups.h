#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Reporter;

// "YYYYMMDD HHMMSS" of a local time.
std::string BackupTimeStamp(std::time_t time);

// The backup name of a file: "<folder>/<name>   <stamp>_<n>.<extension word>",
// the name cut to 121 characters and "..." when it is longer than 136. Makes
// the folder when needed; an empty text after reporting when it cannot be made.
std::string GetBackupName(const std::filesystem::path& backupFolder, const std::string& fileName,
                          const std::string& extensionWord, std::time_t now, Reporter& reporter);

// True when anything at all is named "<base>_<number>.<extension word>".
bool NextFreeBackupName(const std::string& base, int number, const std::string& extensionWord);

// Gives the backup the time of the save (its modification time: Linux keeps no
// settable creation time). 1, or 0 after reporting.
int SetBackupFileTime(const std::filesystem::path& name, Reporter& reporter);

// One regular file of the backup folder.
struct SFileData {
    std::int64_t time; // modification time, nanoseconds since 1970
    std::filesystem::path path;
    std::uintmax_t size;
};

// The regular files of a folder (links and sub-folders left out), newest first;
// equal times keep the order in which they were listed. 1, or 0 after reporting.
int DirectoryFound(const std::filesystem::path& folder, std::vector<SFileData>& listing, Reporter& reporter);

// Keeps the newest `keep` files of the backup folder and deletes the others
// (all of them when keep is 0 or less). Returns 1.
int BackupDelete(const std::filesystem::path& folder, int keep, Reporter& reporter);

// Replaces `target` with `content` so that nothing is ever lost: the content goes
// to a new temporary file beside the target first, unnamed where the file system
// allows it; the old file is kept as `backup` (when given and the target exists)
// without ever replacing anything; then one rename puts the new file in place
// and the folder is flushed. On any failure the target is as it was, the
// temporary file is gone, and the step's message has been shown. The new file
// has a name only for the last step before the rename; what a save killed
// midway left beside the target (or the backup) is removed when the file is
// opened or saved again (RemoveSaveLeftovers).
//
// The system calls go through FileOps so that every failure can be tried.
struct FileOps {
    std::function<int(const char* path, int flags, int mode)> open;
    std::function<long(int fd, const char* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(const char* from, const char* to)> link;
    std::function<int(const char* from, const char* to)> rename;
    // Gives an open unnamed file (O_TMPFILE) a name; never replaces anything.
    std::function<int(int fd, const char* to)> linkFile;

    static FileOps System();
};

bool ReplaceFileSafely(const std::filesystem::path& target, const std::vector<std::string_view>& pieces,
                       const std::string& backup, Reporter& reporter, const FileOps& ops = FileOps::System());
// The same for content in one piece.
bool ReplaceFileSafely(const std::filesystem::path& target, const std::string& content, const std::string& backup,
                       Reporter& reporter, const FileOps& ops = FileOps::System());

// Removes what saves of the file that were killed midway left in its folder and
// in the backup folder: their temporary files, named after this file alone,
// that no running save holds. A backup of the file left as a second name of the
// file itself becomes a copy of its own (or goes, when no copy can be made).
// Nothing else is touched.
void RemoveSaveLeftovers(const std::filesystem::path& file, const std::filesystem::path& backupFolder);
