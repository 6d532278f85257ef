/*
 * Writes a buffer to a standard file stream, flushes it and reports through the Reporter when
 * either step fails, returning 1 on success and 0 otherwise.
 */
#include "foundation/write_from_pointer.h"

#include "foundation/reporter.h"

#include <cerrno>
#include <cstring>
#include <string>

int WriteFromPointer(std::FILE* file, const void* buffer, std::size_t count, Reporter& reporter)
{
    // Cleared so that only a code left by this write and flush is reported.
    errno = 0;
    const std::size_t written = count ? std::fwrite(buffer, 1, count, file) : 0;
    // The flush runs even for zero bytes, so a failure in earlier buffered output shows up here
    // too.
    const bool flushed = std::fflush(file) == 0;
    if (written == count && flushed)
        return 1;
    const int code = errno;
    // A system message when the failed calls left errno set, otherwise the byte counts.
    if (code != 0) {
        reporter.Report("WriteFromPointer()",
                        "WriteFile()\n" + std::string(std::strerror(code)) + "\nError Code is  " + std::to_string(code));
    } else {
        reporter.Report("WriteFromPointer()", "WriteFile()\nIncorrect number of bytes written.  Process wrote  " +
                                                  std::to_string(written) + ".  Expected  " + std::to_string(count));
    }
    return 0;
}
