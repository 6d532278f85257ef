#include "platform/whole_file_writer.h"

bool WholeFileWriter::Open()
{
    // Never write into the target itself, even where no temporary file can be made beside it.
    file_.setDirectWriteFallback(false);
    // Unbuffered, so that a short write shows in the count of the very write that made it.
    failed_ = !file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return !failed_;
}

bool WholeFileWriter::Write(const char* data, qint64 count)
{
    if (failed_ || count < 0)
        return false;
    if (count > 0 && file_.write(data, count) != count) {
        failed_ = true;
        file_.cancelWriting();
    }
    return !failed_;
}

bool WholeFileWriter::Commit()
{
    if (failed_) {
        file_.cancelWriting();
        file_.commit();
        return false;
    }
    return file_.commit();
}

WholeFileWriter::Result WholeFileWriter::WriteAll(const QString& path, const QByteArray& bytes)
{
    WholeFileWriter writer(path);
    if (!writer.Open())
        return Result::OpenFailed;
    if (!writer.Write(bytes.constData(), bytes.size()) || !writer.Commit())
        return Result::WriteFailed;
    return Result::Ok;
}
