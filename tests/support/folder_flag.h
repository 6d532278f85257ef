#pragma once

// A folder that no one, not even the administrator, may change in some way:
// an inode flag (immutable, append-only) set on it for as long as the object
// lives. The file system or the user may not allow it: Set() says so.

#include <linux/fs.h>

#include <string>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

class FolderFlag {
public:
    // flag: FS_IMMUTABLE_FL (nothing in it is made, removed or renamed) or
    // FS_APPEND_FL (files are made, none removed or renamed).
    FolderFlag(const std::string& folder, int flag) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &before_) != 0)
            return;
        int flags = before_ | flag;
        set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ~FolderFlag() { Clear(); }
    FolderFlag(const FolderFlag&) = delete;
    FolderFlag& operator=(const FolderFlag&) = delete;

    bool Set() const { return set_; }
    void Clear()
    {
        if (set_)
            ::ioctl(fd_, FS_IOC_SETFLAGS, &before_);
        set_ = false;
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
    int before_ = 0;
    bool set_ = false;
};
