// Collections whose file names are not UTF-8, driven through the main window: the
// name is the file system's bytes from the command line and the dialogs to the
// save, the backups and the recent-file list; only what is shown is Unicode.

#include "app/application.h"
#include "support/collection_stand_in.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "game/grid_frame.h"
#include "support/modal_script.h"
#include "support/window_fixture.h"

#include <QFileDialog>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Latin-1 bytes and one that never starts a character: no UTF-8 reads them.
const char* const ForeignName = "caf\xe9-\xff.pgn";
// How the window shows that name.
const QString ForeignShown = QString::fromUtf8("caf\xef\xbf\xbd-\xef\xbf\xbd.pgn");

class FrameFileNamesTest : public WindowFixture {
protected:
    FrameFileNamesTest() : WindowFixture({.folder = "ulmar_names", .startInSetUp = false}) {}
    void TearDown() override
    {
        if (holder) {
            CollectionStandIn::SetUnmodified(frame().Collection());
            std::error_code ignored;
            fs::remove_all(holder->backupFolder, ignored);
        }
        WindowFixture::TearDown();
    }

    static fs::path WriteGames(const fs::path& path, const std::vector<std::string>& players)
    {
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        for (const std::string& player : players)
            out << "[Black \"" << player << "\"]\r\n\r\n*\r\n\r\n";
        return path;
    }
    static std::vector<std::string> Listing(const fs::path& where)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(where))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    GameCollection& collection() { return frame().Collection(); }
};

TEST_F(FrameFileNamesTest, OpensFromTheCommandLineSavesWithABackupAndReopensFromTheRecentList)
{
    const fs::path file = WriteGames(folder / ForeignName, {"G1", "G2"});
    Start({file.string()});
    EXPECT_TRUE(reporter.boxes.empty()) << reporter.boxes[0].text;
    ASSERT_EQ(collection().LoadedFileName(), file.string());
    EXPECT_EQ(collection().GameCount(), 2u);
    EXPECT_TRUE(frame().windowTitle().startsWith(ForeignShown)) << frame().windowTitle().toStdString();

    const std::size_t before = ReadFile(file).size();
    frame().RunCommand(Cmd::AddGame);
    reporter.boxes.clear();
    frame().RunCommand(Cmd::Save);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "CmSave()");
    EXPECT_NE(reporter.boxes[0].text.find("File saved"), std::string::npos) << reporter.boxes[0].text;
    EXPECT_FALSE(collection().IsModified());
    EXPECT_EQ(Listing(folder), std::vector<std::string>{ForeignName}) << "the temporary file took the name";
    EXPECT_GT(ReadFile(file).size(), before);
    const std::vector<std::string> backups = Listing(holder->backupFolder);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].substr(0, std::string(ForeignName).size() + 3), std::string(ForeignName) + "   ");
    EXPECT_EQ(backups[0].substr(backups[0].size() - 6), "_1.pgn");
    EXPECT_EQ(holder->settings.recentFiles.At(0), file.string());

    // Stored and read back: the last file opens at start-up, and from the list once another is open.
    Stop();
    reporter.boxes.clear();
    Start({});
    EXPECT_TRUE(reporter.boxes.empty()) << reporter.boxes[0].text;
    EXPECT_EQ(collection().LoadedFileName(), file.string());
    EXPECT_EQ(collection().GameCount(), 3u);
    Stop();
    const fs::path other = WriteGames(folder / "other.pgn", {"A"});
    Start({other.string()});
    ASSERT_EQ(collection().LoadedFileName(), other.string());
    ASSERT_EQ(holder->settings.recentFiles.At(1), file.string());
    reporter.boxes.clear();
    frame().RunCommand(Cmd::RecentFirst + 1);
    EXPECT_TRUE(reporter.boxes.empty()) << reporter.boxes[0].text;
    EXPECT_EQ(collection().LoadedFileName(), file.string());
    EXPECT_EQ(collection().GameCount(), 3u);
}

// The dialog cannot hold such bytes: the name it gives back as it was shown is
// the collection's own file, not a new one under the name as shown.
TEST_F(FrameFileNamesTest, SaveAsToTheNameAsShownWritesTheFileOfThatName)
{
    const fs::path file = WriteGames(folder / ForeignName, {"G1", "G2"});
    Start({file.string()});
    ASSERT_EQ(collection().LoadedFileName(), file.string());
    const std::size_t before = ReadFile(file).size();
    frame().RunCommand(Cmd::AddGame);
    QString shown;
    WhenModal<QFileDialog>([&shown](QFileDialog& dialog) {
        shown = dialog.selectedFiles().value(0);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    reporter.boxes.clear();
    frame().RunCommand(Cmd::SaveAs);
    EXPECT_TRUE(shown.endsWith(ForeignShown)) << shown.toStdString();
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].caption, "SaveAs()");
    EXPECT_EQ(collection().LoadedFileName(), file.string());
    EXPECT_GT(ReadFile(file).size(), before);
    EXPECT_EQ(Listing(folder), std::vector<std::string>{ForeignName}) << "no file under the name as shown";
    EXPECT_EQ(holder->settings.recentFiles.At(0), file.string());
    EXPECT_FALSE(collection().IsModified());
}

} // namespace
