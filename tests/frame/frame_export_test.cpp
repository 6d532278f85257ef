// The board-image commands of the main window: Ctrl+G puts the current
// position on the clipboard, Ctrl+F writes it as a GIF file.

#include "app/application.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "graphics/grid_image.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Replies given to the export prompts, plus a count of how many prompts were asked.
struct Answers {
    std::string path;
    ClipboardImageOptions options;
    int asked = 0;
};

// Both prompts read from the shared Answers, and the clipboard prompt always confirms.
class AnsweringPrompts : public ImageExportPrompts {
public:
    // Keeps a reference, so tests can change the answers between commands without touching the
    // frame.
    explicit AnsweringPrompts(Answers& answers) : answers_(answers) {}
    std::string AskGifPath() override
    {
        ++answers_.asked;
        return answers_.path;
    }
    bool AskClipboardOptions(ClipboardImageOptions& options) override
    {
        ++answers_.asked;
        options = answers_.options;
        return true;
    }

private:
    Answers& answers_;
};

class FrameExportTest : public WindowFixture {
protected:
    // With recordClipboard set, the fixture captures clipboard writes into clipboard for
    // inspection.
    FrameExportTest() : WindowFixture({.folder = "ulmar_export", .size = {}, .recordClipboard = true}) {}
    void SetUp() override
    {
        WindowFixture::SetUp();
        frame().SetImagePrompts(std::make_unique<AnsweringPrompts>(answers));
    }

    Answers answers;
};

TEST_F(FrameExportTest, CopyImageKeyPutsTheBoardOnTheClipboard)
{
    QAction* action = frame().Action(Cmd::CopyImage);
    ASSERT_NE(action, nullptr);
    frame().UpdateCommandStates();
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(action->shortcuts().contains(QKeySequence("Ctrl+G")));

    // With the first field 1, the third field, 30, is expected to set the square size, giving
    // sides of 30 times n plus 8; with it 0, the frame's own square size is used instead.
    answers.options = {1, 0, 30};
    frame().RunCommand(Cmd::CopyImage);
    EXPECT_EQ(answers.asked, 1);
    ASSERT_EQ(clipboard.form, RecordingClipboard::Form::Image);
    EXPECT_EQ(clipboard.image.width, 30 * n + 8);
    EXPECT_EQ(clipboard.image.height, 30 * n + 8);

    answers.options = {0, 0, 30};
    frame().RunCommand(Cmd::CopyImage);
    EXPECT_EQ(clipboard.image.width, frame().SquareSize() * n + 8);
}

TEST_F(FrameExportTest, SaveGifKeyWritesTheFile)
{
    QAction* action = frame().Action(Cmd::SaveGIF);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->shortcuts().contains(QKeySequence("Ctrl+F")));
    // The prompt returns this path, so the command writes into the test folder.
    answers.path = (folder / "position.gif").string();
    frame().RunCommand(Cmd::SaveGIF);
    // The written file is read back with QImage, and its size must match the board drawn at the
    // frame's square size.
    const QImage written(QString::fromStdString(answers.path));
    const int size = frame().SquareSize() * n + 8;
    EXPECT_EQ(written.size(), QSize(size, size));
    ASSERT_FALSE(reporter.boxes.empty());
    // After writing, a box with this exact caption is expected.
    EXPECT_EQ(reporter.boxes.back().caption, "SGIFFile::Terminate()");
}

} // namespace
