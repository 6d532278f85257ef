/*
 * Wraps a named POSIX shared memory object. Each constructor opens the object (or creates it),
 * then maps it read-write through Map. Every failure goes through Fail, which stores LastError and
 * reports it captioned with the name. The creating constructor keeps the name for unlinking only
 * when this object made the block, and the destructor unmaps, closes and then unlinks.
 */
#include "platform/shared_memory.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// POSIX names a shared block "/name".
QByteArray ShmName(const QString& name) { return '/' + QFile::encodeName(name); }

} // namespace

void SFileMap::Fail(const QString& name, const char* what, int code, Reporter& reporter)
{
    lastError_ = QString::fromLatin1(what) + "\n\n" + QString::fromLocal8Bit(std::strerror(code)) +
                 "\nError Code is " + QString::number(code);
    reporter.Report(name.toStdString(), lastError_.toStdString());
}

bool SFileMap::Map(const QString& name, Reporter& reporter)
{
    // A zero size cannot be mapped, so it fails with EINVAL without calling mmap.
    void* view = size_ ? ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, handle_, 0) : MAP_FAILED;
    if (view == MAP_FAILED) {
        Fail(name, "Could not map view of file", size_ ? errno : EINVAL, reporter);
        return false;
    }
    view_ = view;
    return true;
}

SFileMap::SFileMap(const QString& name, const void* data, std::size_t size, Reporter& reporter) : size_(size)
{
    const QByteArray shm = ShmName(name);
    // O_EXCL tells whether this call made the block. On EEXIST, the existing block is opened
    // instead.
    handle_ = ::shm_open(shm.constData(), O_CREAT | O_EXCL | O_RDWR, 0600);
    const bool made = handle_ >= 0;
    if (!made && errno == EEXIST)
        handle_ = ::shm_open(shm.constData(), O_RDWR, 0);
    struct stat info {};
    if (handle_ < 0 || ::fstat(handle_, &info) != 0 ||
        (std::size_t(info.st_size) < size && ::ftruncate(handle_, off_t(size)) != 0)) {
        Fail(name, "Could not create file mapping object", errno, reporter);
        return;
    }
    if (made)
        unlinkName_ = shm;
    if (Map(name, reporter) && data)
        std::memcpy(view_, data, size);
}

SFileMap::SFileMap(const QString& name, Reporter& reporter)
{
    handle_ = ::shm_open(ShmName(name).constData(), O_RDWR, 0);
    struct stat info {};
    if (handle_ < 0 || ::fstat(handle_, &info) != 0) {
        Fail(name, "Could not open file mapping object", errno, reporter);
        return;
    }
    // The mapping covers the block's whole current size.
    size_ = std::size_t(info.st_size);
    Map(name, reporter);
}

SFileMap::~SFileMap()
{
    if (view_)
        ::munmap(view_, size_);
    if (handle_ >= 0)
        ::close(handle_);
    if (!unlinkName_.isEmpty())
        ::shm_unlink(unlinkName_.constData());
}
