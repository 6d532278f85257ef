/*
 * Tests SFileMap, a named shared block. The constructor taking data and size makes the block and
 * copies the data in, while the constructor taking only a name opens an existing block. A failure
 * leaves Data null and shows one message through the reporter, with the block's name as caption.
 */
#include "platform/shared_memory.h"

#include "support/recording_reporter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace {

// The process id keeps the names of concurrent test runs apart.
QString UniqueName(const char* what) { return QString("ulmar_test_%1_%2").arg(::getpid()).arg(what); }

TEST(SFileMap, MakerAndOpenerShareTheBlock)
{
    RecordingReporter reporter;
    const QString name = UniqueName("shared");
    const char data[] = "shared position";
    {
        SFileMap maker(name, data, sizeof data, reporter);
        ASSERT_NE(maker.Data(), nullptr);
        EXPECT_STREQ(static_cast<const char*>(maker.Data()), "shared position");

        SFileMap opener(name, reporter);
        ASSERT_NE(opener.Data(), nullptr);
        EXPECT_EQ(opener.Size(), sizeof data);
        // Writing through the opener must show up in the maker's view, which proves both map the
        // same block.
        std::memcpy(opener.Data(), "SHARED", 6);
        EXPECT_STREQ(static_cast<const char*>(maker.Data()), "SHARED position");
        EXPECT_TRUE(reporter.boxes.empty());
    }
    // Gone with its maker.
    SFileMap late(name, reporter);
    EXPECT_EQ(late.Data(), nullptr);
}

TEST(SFileMap, FailuresAreShownWithTheBlocksName)
{
    RecordingReporter reporter;
    const QString name = UniqueName("missing");
    SFileMap missing(name, reporter);
    EXPECT_EQ(missing.Data(), nullptr);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, name.toStdString());
    EXPECT_EQ(reporter.boxes[0].text,
              "Could not open file mapping object\n\nNo such file or directory\nError Code is 2");
    EXPECT_EQ(missing.LastError().toStdString(), reporter.boxes[0].text);

    // A slash in the name makes creation fail. Only the prefix of the message is checked, so the
    // system's reason may vary.
    SFileMap bad("with/slash", nullptr, 16, reporter);
    EXPECT_EQ(bad.Data(), nullptr);
    ASSERT_EQ(reporter.boxes.size(), 2u);
    EXPECT_EQ(reporter.boxes[1].text.rfind("Could not create file mapping object\n\n", 0), 0u);
}

} // namespace
