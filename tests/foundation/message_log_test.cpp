/*
 * Tests SLog, an in-memory list of numbered, timed entries. An SLog can echo each entry to a text
 * file, print itself to a new numbered file, and report file errors through a reporter.
 * WriteFromPointer, which writes a buffer to a stdio file and reports a failed write, is tested
 * too. Each test works in its own temporary folder, created in SetUp and removed in TearDown.
 */
#include "foundation/message_log.h"
#include "foundation/write_from_pointer.h"

#include "support/recording_reporter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

class MessageLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep folders apart between concurrent runs and between
        // tests.
        folder_ = std::filesystem::temp_directory_path() /
                  ("ulmar_log_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removing first clears leftovers from an earlier run that had the same process id.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Reads the whole file in binary so that "\r\n" line ends are compared exactly as written.
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path folder_;
    RecordingReporter reporter_;
};

TEST_F(MessageLog, AddsNumberedEntriesWhileEnabled)
{
    // The second argument false turns the echo off; the test later checks that the echo file is
    // never created.
    SLog log(folder_ / "echo.txt", false);
    log.Add("first");
    log.SetEnabled(false);
    log.Add("ignored");
    log.SetEnabled(true);
    log.Add(std::string("second"));
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Count(), 2u);
    EXPECT_EQ(log.Entries()[0].text, "first");
    // Only entries added while enabled are numbered, so "second" gets number 2.
    EXPECT_EQ(log.Entries()[1].number, 2u);
    EXPECT_GE(log.Entries()[1].seconds, log.Entries()[0].seconds);
    EXPECT_GT(log.Entries()[0].time, 0);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "echo.txt"));

    log.Clear();
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(MessageLog, EraseRemovesTheEntriesAtThePositionsAndNumberingGoesOn)
{
    SLog log(folder_ / "echo.txt", false);
    for (const char* text : {"a", "b", "c", "d", "e"})
        log.Add(text);
    // Positions are zero-based: 3 and 0 remove "d" and "a", while the repeated 3 and the
    // out-of-range 99 do nothing. The remaining entries keep their original numbers.
    log.Erase({3, 0, 3, 99});
    std::vector<std::string> left;
    for (const SLogData& entry : log.Entries())
        left.push_back(entry.text + std::to_string(entry.number));
    EXPECT_EQ(left, (std::vector<std::string>{"b2", "c3", "e5"})) << "repeats and positions beyond the end are ignored";
    log.Add("f");
    EXPECT_EQ(log.Entries().back().number, 6u);
    log.Erase({});
    EXPECT_EQ(log.Entries().size(), 4u);
}

TEST_F(MessageLog, EchoesEveryLineWithItsSeconds)
{
    {
        SLog log(folder_ / "echo.txt", true);
        log.Add("one");
        // Each echoed line is five characters of elapsed seconds, a space and the text. The file
        // already holds the line before the log is destroyed.
        EXPECT_EQ(Read(folder_ / "echo.txt").substr(5), " one\n");
        log.Add("two");
    }
    const std::string echo = Read(folder_ / "echo.txt");
    // Each of the two lines takes 5 characters of seconds plus 5 for " one\n" or " two\n", giving
    // 20.
    EXPECT_EQ(echo.size(), 2 * 5 + 10u);
    EXPECT_EQ(echo.substr(0, 5), " 0.00");
    EXPECT_EQ(echo.substr(15), " two\n");
}

TEST_F(MessageLog, PrintWritesNewNumberedFilesInEitherOrder)
{
    SLog log(folder_ / "echo.txt", false);
    log.Add("a");
    log.Add("b");
    // mPrint returns 1 on success, reports the created path, and adds a "File created:" entry to
    // the log itself.
    EXPECT_EQ(log.mPrint(folder_, false, reporter_), 1);
    EXPECT_EQ(Read(folder_ / "LOG_.LST"), "a\r\nb\r\n");
    ASSERT_EQ(reporter_.boxes.size(), 1u);
    EXPECT_EQ(reporter_.boxes[0].caption, "SLog::mPrint()");
    EXPECT_EQ(reporter_.boxes[0].text, "File created\n\n" + (folder_ / "LOG_.LST").string());
    EXPECT_EQ(log.Entries().back().text, "File created:    " + (folder_ / "LOG_.LST").string());

    // With true, the entries are written in reverse order into the next numbered name, because
    // LOG_.LST already exists. The output includes the entry added by the first print, and the
    // earlier file is left untouched.
    EXPECT_EQ(log.mPrint(folder_, true, reporter_), 1);
    EXPECT_EQ(Read(folder_ / "LOG__0001.LST"), "File created:    " + (folder_ / "LOG_.LST").string() + "\r\nb\r\na\r\n");
    EXPECT_EQ(Read(folder_ / "LOG_.LST"), "a\r\nb\r\n");
}

TEST_F(MessageLog, EmptyLogPrintsAnEmptyFile)
{
    SLog log(folder_ / "echo.txt", false);
    EXPECT_EQ(log.mPrint(folder_, false, reporter_), 1);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "LOG_.LST"));
    EXPECT_EQ(std::filesystem::file_size(folder_ / "LOG_.LST"), 0u);
}

TEST_F(MessageLog, PrintIntoAMissingFolderReportsTheCreateFailure)
{
    SLog log(folder_ / "echo.txt", false);
    // Printing into a missing folder returns 0 and reports the failed create with the path, the
    // system message and the error number.
    EXPECT_EQ(log.mPrint(folder_ / "missing", false, reporter_), 0);
    ASSERT_EQ(reporter_.boxes.size(), 1u);
    EXPECT_EQ(reporter_.boxes[0].caption, "CreateFile()");
    EXPECT_EQ(reporter_.boxes[0].text, "'" + (folder_ / "missing" / "LOG_.LST").string() +
                                           "'\nNo such file or directory\nError Code is  2");
}

TEST_F(MessageLog, WriteFromPointerReportsAFailedWrite)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> good(std::fopen((folder_ / "out.bin").c_str(), "wb"), std::fclose);
    EXPECT_EQ(WriteFromPointer(good.get(), "abc", 3, reporter_), 1);
    good.reset();
    EXPECT_EQ(Read(folder_ / "out.bin"), "abc");

    // /dev/full opens but fails every write for lack of space, which drives the failure path.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> full(std::fopen("/dev/full", "wb"), std::fclose);
    ASSERT_TRUE(full);
    EXPECT_EQ(WriteFromPointer(full.get(), "abc", 3, reporter_), 0);
    ASSERT_EQ(reporter_.boxes.size(), 1u);
    EXPECT_EQ(reporter_.boxes[0].caption, "WriteFromPointer()");
    EXPECT_EQ(reporter_.boxes[0].text, "WriteFile()\nNo space left on device\nError Code is  28");
}

} // namespace
