/*
 * Keeps log entries in a vector, stamping each with its running number, the seconds since the log
 * was made and the calendar time, and echoing each to an optional file flushed line by line. Erase
 * removes entries without touching the count. mPrint writes every entry's text to a newly numbered
 * file and then logs that file's name.
 */
#include "foundation/message_log.h"

#include "foundation/file_helpers.h"
#include "foundation/reporter.h"
#include "foundation/write_from_pointer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>

namespace {

std::string SystemError(int code, const char* spaces)
{
    return std::string(std::strerror(code)) + "\nError Code is" + spaces + std::to_string(code);
}

} // namespace

SLog::SLog(const std::filesystem::path& echoFile, bool echo) : start_(std::chrono::steady_clock::now())
{
    // When fopen fails echo_ stays empty, and Add just skips echoing.
    if (echo)
        echo_.reset(std::fopen(echoFile.c_str(), "w"));
}

SLog::~SLog()
{
    if (echo_)
        std::fflush(echo_.get());
    echo_.reset();
    Clear();
}

void SLog::Add(std::string_view text)
{
    if (!enabled_)
        return;
    // Only Clear resets the count; erased entries leave gaps in the numbers.
    ++count_;
    SLogData entry;
    entry.text = text;
    entry.number = count_;
    entry.seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - start_).count();
    entry.time = static_cast<std::int64_t>(std::time(nullptr));
    if (echo_) {
        // An entry 3.456 seconds in is echoed as " 3.46 text", the seconds padded to width 5.
        std::fprintf(echo_.get(), "%5.2f %s\n", static_cast<double>(entry.seconds), entry.text.c_str());
        std::fflush(echo_.get());
    }
    entries_.push_back(std::move(entry));
}

void SLog::Clear()
{
    entries_.clear();
    count_ = 0;
}

void SLog::Erase(std::vector<std::size_t> positions)
{
    // Sorted and without duplicates, positions are erased from the highest down so the lower ones
    // still point at the same entries. With five entries, {2, 0, 2, 9} erases entry 2, then entry
    // 0, and skips 9.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (auto it = positions.rbegin(); it != positions.rend(); ++it)
        if (*it < entries_.size())
            entries_.erase(entries_.begin() + std::ptrdiff_t(*it));
}

int SLog::mPrint(const std::filesystem::path& folder, bool newestFirst, Reporter& reporter)
{
    // An empty name means no free name was given; nothing more is reported here.
    const std::string name = FreeNumberedName((folder / "LOG_").string(), "LST", reporter);
    if (name.empty())
        return 0;
    // Created only when the name is still free.
    errno = 0;
    // Mode "x" fails on an existing file, so a name taken since the search is not overwritten.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name.c_str(), "wbx"), std::fclose);
    if (!file) {
        const int code = errno ? errno : EEXIST;
        reporter.Report("CreateFile()", "'" + name + "'\n" + SystemError(code, "  "));
        return 0;
    }

    std::string block;
    try {
        std::size_t size = 0;
        // Two bytes per CRLF; sizing the text first lets a shortage show before anything is
        // written.
        for (const SLogData& entry : entries_)
            size += entry.text.size() + 2;
        block.reserve(size);
        auto append = [&block](const SLogData& entry) { block += entry.text + "\r\n"; };
        if (newestFirst)
            for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
                append(*entry);
        else
            for (const SLogData& entry : entries_)
                append(entry);
    } catch (const std::bad_alloc&) {
        reporter.Report("GlobalAlloc()", SystemError(ENOMEM, "  "));
        return 0;
    }

    if (!WriteFromPointer(file.get(), block.data(), block.size(), reporter))
        return 0;
    // The file is closed before the log line and the box, and the file does not hold that line.
    file.reset();
    Add("File created:    " + name);
    reporter.Report("SLog::mPrint()", "File created\n\n" + name, MsgButtons::Ok, MsgIcon::Information);
    return 1;
}
