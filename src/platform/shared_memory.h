#pragma once

#include "foundation/reporter.h"

#include <QString>

#include <cstddef>

// A named block of shared memory (POSIX shared memory), mapped for reading and
// writing. Failures are shown captioned with the block's name and kept in
// LastError(). The object that made the block removes its name when it goes.
class SFileMap {
public:
    // Makes the named block of size bytes (or takes the existing one, grown to
    // size) and maps it; copies size bytes of data in when data is given.
    SFileMap(const QString& name, const void* data, std::size_t size, Reporter& reporter);
    // Maps the whole of an existing named block.
    SFileMap(const QString& name, Reporter& reporter);
    ~SFileMap();
    SFileMap(const SFileMap&) = delete;
    SFileMap& operator=(const SFileMap&) = delete;

    void* Data() const { return view_; }
    std::size_t Size() const { return size_; }
    const QString& LastError() const { return lastError_; }

private:
    void Fail(const QString& name, const char* what, int code, Reporter& reporter);
    bool Map(const QString& name, Reporter& reporter);

    void* view_ = nullptr;
    int handle_ = -1;
    QString lastError_;
    std::size_t size_ = 0;
    QByteArray unlinkName_;
};
