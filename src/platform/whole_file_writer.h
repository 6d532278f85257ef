#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// Writes a file through a temporary file beside it that takes the file's name
// only once every byte is written and closed, so a failure leaves any old file
// as it was.
class WholeFileWriter {
public:
    enum class Result { Ok, OpenFailed, WriteFailed };

    explicit WholeFileWriter(const QString& path) : file_(path) {}
    // Makes the temporary file.
    bool Open();
    // Each write is checked; once one fails the file will not be committed.
    bool Write(const char* data, qint64 count);
    // Puts the new file in place; false (and the temporary file removed) after any failure.
    bool Commit();
    // The whole of a file in one go.
    static Result WriteAll(const QString& path, const QByteArray& bytes);

private:
    QSaveFile file_;
    bool failed_ = false;
};
