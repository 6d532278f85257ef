#include "collection_support.h"

#include "game/annotation_edits.h"
#include "game/line_editing.h"
#include "gamefile/composition_entry.h"
#include "gamefile/file_format.h"
#include "game/fen_extras.h"

#include <cerrno>
#include <fcntl.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace collection_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CollectionSaveTest : public CollectionTest {
protected:
    std::string Backup(const std::string& title, int number, const std::string& word) const
    {
        return (coll.settings.backupFolder / (title + "   " + FixedStamp + "_" + std::to_string(number) + "." + word))
            .string();
    }

    std::string SavedText(GameFileFormat outputFormat) { return coll.Save_File(false, outputFormat).value().text; }

    static std::string Saved(const std::string& name, std::size_t games, std::size_t bytes)
    {
        if (games < 2)
            return "'" + name + "'\r\n\r\nFile saved\r\n\r\n( " + std::to_string(bytes) + "  bytes )";
        return "'" + name + "'\r\n\r\nFile saved\r\n" + std::to_string(games) +
               " games stored in collection\r\n\r\n( " + std::to_string(bytes) + "  bytes )";
    }

    // The PGN text as its file holds it: an unchanged save keeps the blank lines before the first game.
    const std::string threeGames = ThreePGNGames;
    // Those blank lines, which belong to no game.
    const std::string leadingBlank = ThreePGNGames.substr(0, 4);
};

TEST_F(CollectionSaveTest, AnUnchangedCollectionIsWrittenByteForByte)
{
    const fs::path file = Load("three.pgn", ThreePGNGames);
    coll.MarkModified();
    ASSERT_TRUE(coll.CmSave());
    EXPECT_EQ(Bytes(file), threeGames) << "unknown tags and the file's own spacing included";
    EXPECT_EQ(Bytes(Backup("three.pgn", 1, "pgn")), ThreePGNGames);
    EXPECT_FALSE(coll.IsModified());
    ASSERT_EQ(Captions(), std::vector<std::string>{"CmSave()"});
    EXPECT_EQ(reporter.boxes[0].text, Saved(file.string(), 3, threeGames.size()));
    EXPECT_EQ(Entries(file.parent_path()), (std::vector<std::string>{"data", "three.pgn", "tmp"}));
    EXPECT_EQ(coll.KeptText(), ThreePGNGames) << "the kept text never changes on save";

    // Reading every game does not change what is written.
    coll.CmLoadUnloaded();
    EXPECT_EQ(SavedText(FormatPGN), threeGames);
    for (std::size_t i = 0; i < coll.GameCount(); ++i)
        EXPECT_EQ(coll.Game(i)->StateFlags(), StateUnchanged) << i;
}

// A file whose last game ends without a line break: that game stays byte for byte
// while it is last, and the next game's tags start a line of their own wherever a
// game comes to stand after it.
TEST_F(CollectionSaveTest, AGameAfterALastLineWithoutALineEndStartsALineOfItsOwn)
{
    const std::string placed = Placed({"a1"}, {"b3"});
    const std::string open = "[Event \"One\"]\r\n[Black \"Ann\"]\r\n" + placed + "\r\n1. a1-a2 b3-b4 1-0";
    const std::string closed = "[Event \"Two\"]\r\n[Black \"Bob\"]\r\n" + placed + "\r\n1. a1-a2 b3-b4 0-1\r\n\r\n";
    struct Case {
        const char* what;
        std::string text;
        std::function<void(GameCollection&)> change;
        std::vector<std::string> events, blacks;
    };
    const std::vector<Case> cases = {
        {"unchanged", closed + open, [](GameCollection&) {}, {"Two", "One"}, {"Bob", "Ann"}},
        {"a new game after it",
         closed + open,
         [](GameCollection& c) {
             const std::size_t place = c.InsertNewGame(2).value();
             c.Game(place)->EditTag(SSGFDetails::Event, "New");
             c.Game(place)->EditTag(SSGFDetails::Black, "Cy");
         },
         {"Two", "One", "New"},
         {"Bob", "Ann", "Cy"}},
        {"moved up", closed + open, [](GameCollection& c) { c.MoveGame(c.Game(1), -1); }, {"One", "Two"},
         {"Ann", "Bob"}},
        {"its tags changed, then moved up", closed + open,
         [](GameCollection& c) {
             c.Game(1)->EditTag(SSGFDetails::Black, "Di");
             c.MoveGame(c.Game(1), -1);
         },
         {"One", "Two"}, {"Di", "Bob"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = Load("open.pgn", c.text);
        c.change(coll);
        coll.MarkModified();
        ASSERT_TRUE(coll.CmSave());
        const std::string saved = Bytes(file);
        if (std::string(c.what) == "unchanged") {
            EXPECT_EQ(saved, c.text);
        }
        EXPECT_THAT(saved, ::testing::Not(HasSubstr("-1[")));
        ASSERT_TRUE(coll.ReLoad(file.string()));
        coll.CmLoadUnloaded();
        std::vector<std::string> events, blacks;
        for (std::size_t i = 0; i < coll.GameCount(); ++i) {
            events.emplace_back(coll.Game(i)->Tags()[SSGFDetails::Event]);
            blacks.emplace_back(coll.Game(i)->Tags()[SSGFDetails::Black]);
        }
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(blacks, c.blacks);
        for (std::size_t i = 0; i < coll.GameCount(); ++i) {
            if (events[i] != "New") {
                EXPECT_NE(coll.Game(i)->Root()->Next(), nullptr) << "the moves of game " << i + 1;
            }
        }
    }
}

TEST_F(CollectionSaveTest, AnUnchangedECHCollectionIsWrittenAsTheFileHasIt)
{
    const std::string first =
        ECHGame("ZZ[unknown property]  PB[Ann]\r\n" + PlacedFN({"a1"}, {"c3"}) + "XC[]", "B[aaab]   W[cccd]\n");
    const std::string second = ECHGame("PB[Cy]\r\n" + PlacedFN({"e5"}, {}) + "XS[]\r\nXC[]", "B[eeed]");
    const std::string text = "\r\n" + first + "\n \n" + second + "\r\n\r\n\r\n";
    const fs::path file = Load("two.ech", text);
    ASSERT_EQ(coll.CurrentIndex(), 1u);
    coll.MarkModified();
    ASSERT_TRUE(coll.CmSave());
    EXPECT_EQ(Bytes(file), text) << "the blanks between games belong to none of them; the file ends as it ended";
}

// A file as the editor's ECH writer makes it ends every game with ")\r\n\r\n".
// An unchanged save gives it back byte for byte, the empty line after its last
// game too, with or without text after that game that belongs to none. A last
// game written anew ends as the writer ends it.
TEST_F(CollectionSaveTest, AnUnchangedSaveOfTheEditorsOwnECHFileIsTheFileByteForByte)
{
    Load("made.ech", ECHGame("PB[Ann]\r\n" + PlacedFN({"a1"}, {"c3"}) + "XC[]", "B[aaab] W[cccd]"));
    std::string own;
    WriteECH(*coll.Game(0), own, true);
    ASSERT_THAT(own, ::testing::EndsWith(")\r\n\r\n"));
    for (const std::string& text : {own, own + own, own + own + "notes\r\n\r\n"}) {
        SCOPED_TRACE(text);
        reporter.answers = {MsgAnswer::No};
        const fs::path file = Load("own.ech", text);
        coll.MarkModified();
        ASSERT_TRUE(coll.CmSave());
        EXPECT_EQ(Bytes(file), text);
    }
    reporter.answers = {MsgAnswer::No};
    const fs::path file = Load("own.ech", own + own);
    coll.SelectGame(1);
    EditMoveRating(*coll.Game(1), coll.Game(1)->Root()->Next(), MoveRating::Good);
    ASSERT_TRUE(coll.CmSave());
    const std::string saved = Bytes(file);
    EXPECT_THAT(saved, ::testing::EndsWith(")\r\n\r\n"));
    EXPECT_THAT(saved, ::testing::Not(::testing::EndsWith("\r\n\r\n\r\n")));
}

TEST_F(CollectionSaveTest, ATagsOnlyChangeKeepsTheOldMoveTextAndTheRootComment)
{
    Load("three.pgn", ThreePGNGames);
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "a game shown after the change" : "a game never shown");
        SGridFrame& second = *coll.Game(1);
        second.EditTag(SSGFDetails::White, shown ? "Shown" : "Renamed");
        if (shown)
            coll.SelectGame(1);
        EXPECT_EQ(second.StateFlags(), StateUnchanged | StateTagsChanged);

        std::string header;
        WritePGNHeader(second, header, false);
        const std::string slice = Slice(second);
        const std::string expected = leadingBlank + Slice(*coll.Game(0)) + header +
                                     slice.substr(second.LazyRead().headerLength) + Slice(*coll.Game(2));
        EXPECT_EQ(SavedText(FormatPGN), expected);
        EXPECT_THAT(header, HasSubstr(std::string("[White \"") + (shown ? "Shown" : "Renamed") + "\"]"));
        EXPECT_THAT(slice.substr(second.LazyRead().headerLength),
                    ::testing::StartsWith("{Second root}\n1. e1-e2\te3-e4  *"));
    }
}

TEST_F(CollectionSaveTest, AGameChangedInItsTreeIsWrittenAnew)
{
    Load("three.pgn", ThreePGNGames);
    coll.SelectGame(2);
    SGridFrame& third = *coll.Game(2);
    ASSERT_NE(EnterTrusted(third, "g1", "g2"), nullptr);
    EXPECT_TRUE(third.StateFlags() & StateTreeChanged);

    std::string anew;
    WritePGN(third, anew, SaveOptions(false));
    EXPECT_EQ(SavedText(FormatPGN), leadingBlank + Slice(*coll.Game(0)) + Slice(*coll.Game(1)) + anew);
    EXPECT_THAT(anew, HasSubstr("g1-g2")) << "long notation";
}

TEST_F(CollectionSaveTest, TheECHCurrentMarkMovesWithTheCurrentGame)
{
    std::string text;
    for (const char* black : {"A", "B", "C", "D"})
        text += ECHGame(std::string("PB[") + black + "]\r\n" + PlacedFN({"a1"}, {"c3"}) +
                            (black[0] == 'B' ? "XS[]\r\n" : "") + "XC[]",
                        "B[aaab] W[cccd]") +
                "\r\n\r\n";
    Load("four.ech", text);
    ASSERT_EQ(coll.CurrentIndex(), 1u);
    coll.SelectGame(3);

    // Nothing else of the two games changes: neither was edited.
    auto marked = [&](std::size_t i, bool current) {
        std::string slice = Slice(*coll.Game(i));
        if (current)
            slice.insert(slice.find("XC[]"), "XS[]\r\n");
        else
            slice.erase(slice.find("XS[]\r\n"), 6);
        return slice;
    };
    const std::string expected = Slice(*coll.Game(0)) + "\r\n\r\n" + marked(1, false) + "\r\n\r\n" +
                                 Slice(*coll.Game(2)) + "\r\n\r\n" + marked(3, true) + "\r\n\r\n";
    EXPECT_EQ(SavedText(FormatECH), expected);
    EXPECT_THAT(marked(3, true), HasSubstr("XS[]"));
    EXPECT_THAT(marked(1, false), ::testing::Not(HasSubstr("XS[]")));
}

// A game whose header alone changed keeps its root comment and its captures even
// when it was never shown and its file did not declare the captures (no XC).
TEST_F(CollectionSaveTest, AnECHGameRenamedUnshownKeepsItsRootCommentAndCaptures)
{
    // A white man between two black ones after Black's move on the second row from the top.
    std::string fen = std::to_string(n) + "/1pP" + std::to_string(n - 3) + "/3p" + std::to_string(n - 4);
    for (int row = 3; row < n - 1; ++row)
        fen += "/" + std::to_string(n);
    fen += "/3K" + std::to_string(n - 4) + " b - - 0 1";
    const std::string move = std::string("d") + char('a' + n - 3) + "d" + char('a' + n - 2);
    const std::string text = ECHGame("PB[One]\r\n" + PlacedFN({"a1"}, {}) + "XC[]", "B[aaab]") + "\r\n\r\n" +
                             ECHGame("PB[Two]\r\nFN[" + fen + "]\r\n\r\nC[root words]", "B[" + move + "] W[dadb]") +
                             "\r\n\r\n";
    const fs::path file = Load("captures.ech", text);

    auto treeOfSecond = [&](const fs::path& from, const std::string& white) {
        RecordingReporter quiet;
        RecordingLauncher none;
        GameModel other(quiet);
        GameCollection reader(other, none);
        EXPECT_TRUE(reader.ReLoad(from.string()));
        reader.SelectGame(1);
        SGridFrame& game = *reader.Game(1);
        std::string captures;
        EXPECT_TRUE(game.Root()->Next() && GetCaptureList(other, game.Root()->Next(), captures)) << "the move captures";
        game.EditTag(SSGFDetails::White, white);
        return Tree(game);
    };
    const std::string expected = treeOfSecond(file, "Renamed");
    EXPECT_THAT(expected, HasSubstr("{root words}"));

    SGridFrame& second = *coll.Game(1);
    ASSERT_FALSE(second.MovesParsed());
    second.EditTag(SSGFDetails::White, "Renamed");
    coll.MarkModified();
    ASSERT_TRUE(coll.CmSave());
    EXPECT_EQ(treeOfSecond(file, "Renamed"), expected);
    EXPECT_THAT(Bytes(file), HasSubstr("B[" + move + "] W[dadb])")) << "the old move text";
}

TEST_F(CollectionSaveTest, BackupsOfOneSecondAreNumberedAndNamedByTheTarget)
{
    const fs::path file = Load("three.pgn", ThreePGNGames);
    ASSERT_TRUE(coll.CmSave());
    coll.Game(0)->EditTag(SSGFDetails::Site, "changed");
    ASSERT_TRUE(coll.CmSave());
    EXPECT_EQ(Bytes(Backup("three.pgn", 1, "pgn")), ThreePGNGames);
    EXPECT_EQ(Bytes(Backup("three.pgn", 2, "pgn")), threeGames);
    EXPECT_THAT(Bytes(file), HasSubstr("[Site \"changed\"]"));

    // The extension word comes from the target's name, whatever the format.
    for (const char* name : {"plain", "notes.txt", "UPPER.ECH", "dotted.dir/inside"}) {
        SCOPED_TRACE(name);
        const fs::path other = Load(name, ThreePGNGames);
        ASSERT_TRUE(coll.CmSave());
        const std::string word = std::string(name) == "UPPER.ECH" ? "ech" : "pgn";
        EXPECT_TRUE(fs::exists(Backup(other.filename().string(), 1, word)));
    }
}

TEST_F(CollectionSaveTest, PruningKeepsTheNewBackupAndTheNewestOldOnes)
{
    const fs::path folder = coll.settings.backupFolder;
    fs::create_directories(folder);
    for (int i = 1; i <= 5; ++i) {
        const fs::path old = folder / ("old" + std::to_string(i));
        WriteBytes(old, "x");
        const timespec times[2] = {{1600000000 + i, 0}, {1600000000 + i, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, old.c_str(), times, 0), 0);
    }
    Load("three.pgn", ThreePGNGames);
    coll.settings.backupFileCount = 3;
    ASSERT_TRUE(coll.CmSave());
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"old4", "old5", "three.pgn   " + FixedStamp + "_1.pgn"}));

    // Within one second the later backup is the newer one.
    coll.settings.backupFileCount = 1;
    ASSERT_TRUE(coll.CmSave());
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"three.pgn   " + FixedStamp + "_2.pgn"});
}

TEST_F(CollectionSaveTest, ATargetGoneSinceLoadingIsSavedWithoutABackup)
{
    const fs::path file = Load("three.pgn", ThreePGNGames);
    fs::remove(file);
    coll.MarkModified();
    ASSERT_TRUE(coll.CmSave());
    EXPECT_EQ(Bytes(file), threeGames);
    EXPECT_FALSE(fs::exists(coll.settings.backupFolder));
    EXPECT_EQ(Captions(), std::vector<std::string>{"CmSave()"});
    EXPECT_FALSE(coll.IsModified());
}

TEST_F(CollectionSaveTest, ALinkedTargetIsSavedThroughToItsFile)
{
    const fs::path real = Write("real/three.pgn", ThreePGNGames);
    const fs::path link = temp / "link.pgn";
    fs::create_symlink(real, link);
    ASSERT_TRUE(coll.ReLoad(link.string()));
    coll.Game(0)->EditTag(SSGFDetails::Site, "through");
    ASSERT_TRUE(coll.CmSave());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_THAT(Bytes(real), HasSubstr("[Site \"through\"]"));
    EXPECT_EQ(Bytes(Backup("link.pgn", 1, "pgn")), ThreePGNGames);
    EXPECT_EQ(Entries(real.parent_path()), std::vector<std::string>{"three.pgn"});
}

// Each step of a save made to fail: the target keeps its bytes, no temporary file
// stays, the collection stays modified, and the step says what happened.
TEST_F(CollectionSaveTest, AFailedSaveLosesNothing)
{
    const std::string oldBytes = "[Event \"Old\"]\r\n\r\n1. a1-a2 *\r\n";
    const fs::path folder = temp / "games";
    const fs::path target = folder / "nordic.pgn";
    const std::string name = target.string();
    auto failWith = [](int code) {
        return [code](const char*, const char*) {
            errno = code;
            return -1;
        };
    };
    auto sys = [](int code) { return std::string(std::strerror(code)) + "\nError Code is " + std::to_string(code); };

    struct Case {
        const char* step;
        std::function<void(GameCollection&)> arrange;
        std::string caption;
        std::string text; // the whole text, or its start when it ends with '*'
    };
    const fs::path blocked = temp / "plain/Backup";
    const Case cases[] = {
        {"a read-only target",
         [&](GameCollection&) { fs::permissions(target, fs::perms::owner_read | fs::perms::group_read); },
         "CmSave(): IsWriteProtected()",
         "'" + name + "'\n\nUnable to replace file.  File is marked as being write protected"},
        {"a backup folder that cannot be made",
         [&](GameCollection& c) {
             WriteBytes(temp / "plain", "a file");
             c.settings.backupFolder = blocked;
         },
         "GetBackupName()", "Unable to create directory\n'" + blocked.string() + "'"},
        {"a temporary file that cannot be made",
         [&](GameCollection& c) {
             c.fileOps.open = [](const char*, int, int) {
                 errno = EACCES;
                 return -1;
             };
         },
         "GetTempFileName()", "Directory '" + folder.string() + "'\nFile 'nordic.pgn'\n\n" + sys(EACCES)},
        {"no space",
         [&](GameCollection& c) {
             c.fileOps.write = [](int, const char*, std::size_t) -> long {
                 errno = ENOSPC;
                 return -1;
             };
         },
         "FrameWin::Save_File(): WriteFile()", "'" + name + "'\n" + sys(ENOSPC)},
        {"a short write, then no space",
         [&](GameCollection& c) {
             auto calls = std::make_shared<int>(0);
             c.fileOps.write = [calls](int fd, const char* data, std::size_t size) -> long {
                 if ((*calls)++ == 0)
                     return long(::write(fd, data, std::min<std::size_t>(size, 10)));
                 errno = ENOSPC;
                 return -1;
             };
         },
         "FrameWin::Save_File(): WriteFile()", "'" + name + "'\n" + sys(ENOSPC)},
        {"a flush that fails",
         [&](GameCollection& c) {
             c.fileOps.fsync = [](int) {
                 errno = EIO;
                 return -1;
             };
         },
         "FrameWin::Save_File(): FlushFileBuffers()", "'" + name + "'\n" + sys(EIO)},
        {"a backup that cannot be made",
         [&](GameCollection& c) { c.fileOps.link = failWith(EACCES); },
         "SwapBackupFiles_1(): MoveFile()",
         "'" + name + "'\n\nUnable to rename file to '" + Backup("nordic.pgn", 1, "pgn") + "'\n\n" + sys(EACCES)},
        {"a final rename that fails",
         [&](GameCollection& c) { c.fileOps.rename = failWith(EACCES); },
         "SwapBackupFiles_2(): MoveFile()", "'" + (folder / "nor").string() + "*"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        RecordingReporter boxes;
        RecordingLauncher none;
        GameModel fresh(boxes);
        GameCollection saver(fresh, none);
        saver.settings.backupFolder = coll.settings.backupFolder;
        saver.clock = coll.clock;
        fs::remove_all(folder);
        fs::remove_all(saver.settings.backupFolder);
        fs::remove(temp / "plain");
        fs::create_directories(folder);
        WriteBytes(target, oldBytes);
        ASSERT_TRUE(saver.ReLoad(name));
        saver.Game(0)->EditTag(SSGFDetails::Site, "new");
        saver.MarkModified();
        c.arrange(saver);
        boxes.boxes.clear();

        EXPECT_FALSE(saver.CmSave());
        EXPECT_EQ(Bytes(target), oldBytes);
        EXPECT_EQ(Entries(folder), std::vector<std::string>{"nordic.pgn"}) << "no temporary file stays";
        EXPECT_TRUE(saver.IsModified());
        ASSERT_FALSE(boxes.boxes.empty());
        const auto& box = boxes.boxes.back();
        EXPECT_EQ(box.caption, c.caption);
        if (!c.text.empty() && c.text.back() == '*') {
            EXPECT_THAT(box.text, ::testing::StartsWith(c.text.substr(0, c.text.size() - 1)));
            EXPECT_THAT(box.text,
                        ::testing::EndsWith("'\n\nUnable to rename file to '" + name + "'\n\n" + sys(EACCES)));
        } else {
            EXPECT_EQ(box.text, c.text);
        }
        for (const auto& b : boxes.boxes)
            EXPECT_NE(b.caption, "CmSave()") << "no success reported";
        // Nothing but (after the old file was kept) its backup is left in the backup folder.
        for (const std::string& entry : Entries(saver.settings.backupFolder))
            EXPECT_EQ(Bytes(saver.settings.backupFolder / entry), oldBytes) << entry;
    }
}

TEST_F(CollectionSaveTest, WritesInPiecesStillSaveEverything)
{
    const fs::path file = Load("three.pgn", ThreePGNGames);
    coll.fileOps.write = [](int fd, const char* data, std::size_t size) -> long {
        return long(::write(fd, data, std::min<std::size_t>(size, 7)));
    };
    ASSERT_TRUE(coll.CmSave());
    EXPECT_EQ(Bytes(file), threeGames);
}

TEST_F(CollectionSaveTest, BookmarksInAPGNCollectionAreAskedAbout)
{
    const fs::path file = Load("three.pgn", ThreePGNGames);
    coll.Game(0)->AddBookmark(coll.Game(0)->Root()->Next(), 1);
    coll.MarkModified();
    reporter.answers = {MsgAnswer::No};
    EXPECT_FALSE(coll.CmSave());
    ASSERT_EQ(Captions(), std::vector<std::string>{"CmSave()"});
    EXPECT_EQ(reporter.boxes[0].text, "Warning.\r\n\r\nBookmarks cannot be stored using the PGN format.\r\nGame: "
                                      "1.\r\n\r\nDo you wish to continue?");
    EXPECT_EQ(Bytes(file), ThreePGNGames);
    EXPECT_TRUE(coll.IsModified());

    coll.settings.pgnExtensions = true;
    reporter.boxes.clear();
    EXPECT_TRUE(coll.CmSave());
    EXPECT_EQ(Captions(), std::vector<std::string>{"CmSave()"});
    EXPECT_THAT(Bytes(file), HasSubstr("%BM[1]"));
    // Its diagrams draw the pieces with the user's letters.
    EditPrintDiagram(*coll.CurrentGame(), coll.CurrentGame()->Root(), true);
    coll.settings.pieceInitials = "XQRBNY";
    reporter.boxes.clear();
    EXPECT_TRUE(coll.CmSave());
    EXPECT_THAT(Bytes(file), HasSubstr("%FG[]"));
    EXPECT_THAT(Bytes(file), HasSubstr("- Y Y   -")) << "the men's letter";
}

// In a large collection the player must be able to find what a PGN save leaves
// out: the question names the games (the first ten) and everything that goes.
TEST_F(CollectionSaveTest, ThePGNQuestionNamesTheGamesAndWhatTheyLose)
{
    std::string text;
    for (int i = 1; i <= 14; ++i)
        text += "[Black \"P" + std::to_string(i) + "\"]\r\n" + Placed({"a1"}, {"b3"}) + "\r\n1. a1-a2 b3-b4 *\r\n\r\n";
    const fs::path file = Load("many.pgn", text);
    auto at = [&](int number) -> SGridFrame& {
        coll.SelectGame(std::size_t(number - 1));
        return *coll.CurrentGame();
    };
    for (int number : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14})
        at(number).AddBookmark(at(number).Root()->Next(), 1);
    at(3).SetStoredPosition('4', at(3).Root()->Next()->Next());
    EditPrintDiagram(at(5), at(5).Root()->Next(), true);
    SetPrimary(at(13), at(13).Root()->Next());
    coll.MarkModified();

    reporter.answers = {MsgAnswer::No};
    EXPECT_FALSE(coll.CmSave());
    ASSERT_EQ(Captions(), std::vector<std::string>{"CmSave()"});
    EXPECT_EQ(reporter.boxes[0].text,
              "Warning.\r\n\r\n"
              "Bookmarks cannot be stored using the PGN format.\r\nGames: 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 and 2 more.\r\n\r\n"
              "Stored positions cannot be stored using the PGN format.\r\nGame: 3.\r\n\r\n"
              "Diagram marks cannot be stored using the PGN format.\r\nGame: 5.\r\n\r\n"
              "The primary position cannot be stored using the PGN format.\r\nGame: 13.\r\n\r\n"
              "Do you wish to continue?");
    EXPECT_EQ(Bytes(file), text);

    // The extension lines keep all of it: nothing to ask.
    coll.settings.pgnExtensions = true;
    reporter.boxes.clear();
    EXPECT_TRUE(coll.CmSave());
    EXPECT_EQ(Captions(), std::vector<std::string>{"CmSave()"});
}

// The primary position is asked about only when the player set it: a reader
// that found no %XP line puts it where reading ended, and a new main line in
// front of that place is no loss of the player's.
TEST_F(CollectionSaveTest, ThePGNQuestionAsksOnlyAboutAPrimaryThePlayerSet)
{
    const std::string text =
        "[Black \"A\"]\r\n" + Placed({"a1", "c1", "d1"}, {"b3"}) + "\r\n1. a1-a2 b3-b4 2. c1-c2 *\r\n\r\n";
    const fs::path file = Load("primary.pgn", text);
    SGridFrame& game = *coll.CurrentGame();
    ASSERT_NE(game.Primary(), nullptr) << "the reader placed one by its own rule";
    EXPECT_FALSE(game.PrimaryChosen());
    // A different first move: the old main line, with the reader's primary, becomes an alternative.
    game.SetCurrent(game.Root());
    SMoveNode* fresh = EnterTrusted(game, "d1", "d2");
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(ShowLineOf(game, fresh));
    game.StandAtLineEnd(game.RootLineRecord()); // entered as a reader enters it: back to the window's state
    ASSERT_FALSE(LineHoldsPrimary(game, PrimaryPlace::OnDisplayedLine, nullptr));
    coll.MarkModified();
    reporter.answers = {MsgAnswer::No};
    EXPECT_TRUE(coll.CmSave());
    EXPECT_EQ(Captions(), std::vector<std::string>{"CmSave()"}) << "no question";
    EXPECT_THAT(Bytes(file), HasSubstr("d1-d2"));

    // Set by the player off the main line, it is asked about.
    SetPrimary(game, model.VariationIndex.ValuesUnder(game.Root()).front()->first);
    coll.MarkModified();
    reporter.boxes.clear();
    reporter.answers = {MsgAnswer::No};
    EXPECT_FALSE(coll.CmSave());
    ASSERT_EQ(Captions(), std::vector<std::string>{"CmSave()"});
    EXPECT_EQ(reporter.boxes[0].text, "Warning.\r\n\r\nThe primary position cannot be stored using the PGN "
                                      "format.\r\nGame: 1.\r\n\r\nDo you wish to continue?");
}

// Wherever the player put the primary position, the question names it exactly
// when the PGN text read back would put it elsewhere: read back without an %XP
// line it is the first result of the text (here one in a variation) or else the
// end of the main line; with the extension lines %XP keeps it, at the root too.
TEST_F(CollectionSaveTest, ThePGNQuestionNamesThePrimaryPositionWhereverTheTextLosesIt)
{
    const std::string text = "[Black \"A\"]\r\n" + Placed({"a1", "d1"}, {"b3", "c3"}) +
                             "\r\n1. a1-a2 b3-b4 ( 1... c3-c4 0-1 ) 2. d1-d2 *\r\n\r\n";
    enum Place { Root, Move1, Variation, MainLineEnd };
    struct Case {
        Place place;
        bool extensions;
        bool asked;
    };
    const Case cases[] = {
        {Root, false, true},        {Move1, false, true}, {Variation, false, false},
        {MainLineEnd, false, true}, {Root, true, false},  {MainLineEnd, true, false},
    };
    // The moves from the root, by which the node is found again in the text read back.
    const auto way = [](const SMoveNode* node) {
        std::vector<std::pair<int, int>> steps;
        for (; node && node->Prev(); node = node->Prev())
            steps.emplace_back(node->from, node->to);
        return steps;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "place " << c.place << (c.extensions ? ", extensions" : ""));
        Load("primary.pgn", text);
        SGridFrame& game = *coll.CurrentGame();
        SMoveNode* const a1 = game.Root()->Next();
        SMoveNode* const nodes[] = {game.Root(), a1, model.VariationIndex.ValuesUnder(a1).front()->first,
                                    a1->Next()->Next()};
        ASSERT_NE(nodes[MainLineEnd], nullptr);
        SetPrimary(game, nodes[c.place]);
        const auto expected = way(nodes[c.place]);
        coll.settings.pgnExtensions = c.extensions;
        coll.MarkModified();
        reporter.boxes.clear();
        reporter.answers = {MsgAnswer::Yes};
        const fs::path saved = temp / "primary_saved.pgn";
        ASSERT_TRUE(coll.SaveAs(saved.string(), false));
        const bool asked = reporter.boxes.size() == 2u && reporter.boxes[0].caption == "SaveAs()" &&
                           reporter.boxes[0].text.find("primary position") != std::string::npos;
        EXPECT_EQ(asked, c.asked);

        // The question tells the truth: the text read back puts it elsewhere exactly when asked.
        ASSERT_TRUE(coll.ReLoad(saved.string()));
        const SGridFrame& back = *coll.CurrentGame();
        ASSERT_NE(back.Primary(), nullptr);
        EXPECT_EQ(way(back.Primary()) != expected, c.asked);
    }
}

// The Annotator and Description tags have no place in a PGN header: a game that
// holds either is named, whether it is written anew or only its header is.
TEST_F(CollectionSaveTest, ThePGNQuestionNamesTheAnnotatorAndDescriptionTags)
{
    Load("tags.ech", ECHGame("PB[Ann]\r\nAN[Cy]\r\n" + PlacedFN({"a1"}, {}), "B[aaab]") + "\r\n\r\n" +
                         ECHGame("PB[Bo]\r\nGC[a quiet game]\r\n" + PlacedFN({"a1"}, {}), "B[aaab]") + "\r\n\r\n" +
                         ECHGame("PB[Di]\r\n" + PlacedFN({"a1"}, {}), "B[aaab]"));
    reporter.boxes.clear();
    reporter.answers = {MsgAnswer::No};
    const fs::path chosen = temp / "tags.pgn";
    EXPECT_FALSE(coll.SaveAs(chosen.string(), false));
    ASSERT_EQ(Captions(), std::vector<std::string>{"SaveAs()"});
    EXPECT_EQ(reporter.boxes[0].text, "Warning.\r\n\r\nAnnotator and Description tags cannot be stored using the "
                                      "PGN format.\r\nGames: 1, 2.\r\n\r\nDo you wish to continue?");
    EXPECT_FALSE(fs::exists(chosen));

    // In a PGN collection a tag edited in gets a new header, which leaves it out.
    const fs::path file = Load("three.pgn", ThreePGNGames);
    coll.Game(1)->EditTag(SSGFDetails::Annotator, "Ed");
    coll.MarkModified();
    reporter.boxes.clear();
    reporter.answers = {MsgAnswer::No};
    EXPECT_FALSE(coll.CmSave());
    ASSERT_EQ(Captions(), std::vector<std::string>{"CmSave()"});
    EXPECT_EQ(reporter.boxes[0].text, "Warning.\r\n\r\nAnnotator and Description tags cannot be stored using the "
                                      "PGN format.\r\nGame: 2.\r\n\r\nDo you wish to continue?");
    EXPECT_EQ(Bytes(file), ThreePGNGames);
}

// An ECH game shown turned (XF[]) comes back upright from PGN unless the
// extension lines keep the view: Save As PGN names it, after what goes before it.
TEST_F(CollectionSaveTest, ThePGNQuestionNamesTheTurnedView)
{
    Load("turned.ech", ECHGame("PB[Ann]\r\n" + PlacedFN({"a1"}, {}) + "XF[]\r\nXC[]", "B[aaab]") + "\r\n\r\n" +
                           ECHGame("PB[Bo]\r\nAN[Cy]\r\n" + PlacedFN({"a1"}, {}) + "XF[]\r\nXC[]", "B[aaab]") +
                           "\r\n\r\n" + ECHGame("PB[Di]\r\n" + PlacedFN({"a1"}, {}) + "XC[]", "B[aaab]"));
    ASSERT_TRUE(coll.Game(0)->ShownReversed());
    const fs::path chosen = temp / "turned.pgn";
    reporter.boxes.clear();
    reporter.answers = {MsgAnswer::No};
    EXPECT_FALSE(coll.SaveAs(chosen.string(), false));
    ASSERT_EQ(Captions(), std::vector<std::string>{"SaveAs()"});
    EXPECT_EQ(reporter.boxes[0].text,
              "Warning.\r\n\r\nAnnotator and Description tags cannot be stored using the PGN format.\r\nGame: 2."
              "\r\n\r\nThe turned view of a game cannot be stored using the PGN format.\r\nGames: 1, 2.\r\n\r\n"
              "Do you wish to continue?");
    EXPECT_FALSE(fs::exists(chosen));

    // %XF[] keeps it.
    coll.settings.pgnExtensions = true;
    reporter.boxes.clear();
    reporter.answers = {MsgAnswer::No};
    EXPECT_FALSE(coll.SaveAs(chosen.string(), false));
    EXPECT_THAT(reporter.boxes[0].text, ::testing::Not(HasSubstr("turned view")));
}

// A game copied byte for byte from the file loses nothing, whatever its text
// holds: only the games written anew are asked about.
TEST_F(CollectionSaveTest, ThePGNQuestionLeavesOutTheGamesCopiedAsTheyStand)
{
    const std::string first = "[Black \"A\"]\r\n" + Placed({"a1", "d1"}, {"b3", "c3"}) +
                              "\r\n1. a1-a2 b3-b4 ( 1... c3-c4\r\n%XP[]\r\n2. d1-d2 *\r\n\r\n";
    const std::string second = "[Black \"B\"]\r\n" + Placed({"e1"}, {}) + "\r\n1. e1-e2 *\r\n\r\n";
    const fs::path file = Load("unclosed.pgn", first + second);
    const SGridFrame& opened = *coll.Game(0);
    ASSERT_TRUE(opened.PrimaryChosen());
    ASSERT_NE(opened.Primary(), nullptr);
    coll.SelectGame(1);
    coll.CurrentGame()->SetComment(coll.CurrentGame()->Root()->Next(), "noted", true);
    coll.CurrentGame()->MarkTreeChanged();
    coll.MarkModified();
    reporter.boxes.clear(); // the load offered the bracket fault
    reporter.answers = {MsgAnswer::No};
    EXPECT_TRUE(coll.CmSave());
    EXPECT_EQ(Captions(), std::vector<std::string>{"CmSave()"}) << "no question";
    EXPECT_EQ(Bytes(file).substr(0, first.size()), first);
}

TEST_F(CollectionSaveTest, ACollectionWithoutAFileIsNotSavedByTheSaveCommand)
{
    coll.MarkModified();
    EXPECT_FALSE(coll.CmSave());
    EXPECT_TRUE(reporter.boxes.empty()) << "the main window asks for a name and saves as";
}

TEST_F(CollectionSaveTest, SaveAsInTheSameFormatOnlyRenamesTheCollection)
{
    Load("three.pgn", ThreePGNGames);
    const SGridFrame* first = coll.Game(0);
    coll.MarkModified();
    const fs::path chosen = temp / "copy.pgn";
    ASSERT_TRUE(coll.SaveAs(chosen.string(), false));
    EXPECT_EQ(Bytes(chosen), threeGames);
    EXPECT_EQ(coll.LoadedFileName(), chosen.string());
    EXPECT_FALSE(coll.IsModified());
    EXPECT_EQ(coll.Game(0), first) << "kept in memory";
    EXPECT_EQ(coll.KeptText(), ThreePGNGames);
    EXPECT_FALSE(fs::exists(coll.settings.backupFolder)) << "Save As makes no backup";
    ASSERT_EQ(Captions(), std::vector<std::string>{"SaveAs()"});
    EXPECT_EQ(reporter.boxes[0].text, "File '" + chosen.string() +
                                          "' saved\r\n\r\n3 games stored in collection\r\n\r\n( " +
                                          std::to_string(threeGames.size()) + "  bytes )");
    EXPECT_EQ(recent.back(), chosen.string());
}

TEST_F(CollectionSaveTest, SaveAsInTheOtherFormatWritesAnewAndLoadsTheNewFile)
{
    Load("three.pgn", ThreePGNGames);
    const fs::path chosen = temp / "copy.ECH";
    ASSERT_TRUE(coll.SaveAs(chosen.string(), false));
    EXPECT_EQ(coll.Format(), FormatECH);
    EXPECT_EQ(coll.LoadedFileName(), chosen.string());
    EXPECT_EQ(coll.KeptText(), Bytes(chosen));
    ASSERT_EQ(coll.GameCount(), 3u);
    EXPECT_THAT(Blacks(), ElementsAre("Ann", "Cy", "Di"));
    coll.SelectGame(0);
    ASSERT_TRUE(GetComment(model, coll.Game(0)->Root()));
    EXPECT_EQ(*GetComment(model, coll.Game(0)->Root()), "Root note");
    EXPECT_THAT(game_invariants::CheckCollection(model), ::testing::IsEmpty());
}

// Save As into the other format reads the new file back; the user stays on the
// game and the move he saved from.
TEST_F(CollectionSaveTest, SaveAsInTheOtherFormatKeepsTheCurrentGameAndMove)
{
    struct Case {
        const char* from;
        std::string text;
        const char* to;
        std::size_t game;
        int moves; // steps from the root along the displayed line
    };
    const std::vector<Case> cases = {
        {"three.pgn", ThreePGNGames, "copy.ech", 1, 2},
        {"three.pgn", ThreePGNGames, "copy.ech", 0, 3},
        {"three.ech", ThreeECHGames(), "copy.pgn", 1, 1},
        {"three.ech", ThreeECHGames(), "copy.pgn", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to + " game " + std::to_string(c.game + 1));
        Load(c.from, c.text);
        coll.SelectGame(c.game);
        SGridFrame& before = *coll.CurrentGame();
        SMoveNode* node = before.Root();
        for (int i = 0; i < c.moves; ++i)
            node = node->Next();
        ASSERT_NE(node, nullptr);
        before.SetCurrent(node);
        const std::uint8_t from = node->from, to = node->to;

        ASSERT_TRUE(coll.SaveAs((temp / c.to).string(), false));
        EXPECT_EQ(coll.LoadedFileName(), (temp / c.to).string());
        ASSERT_EQ(coll.CurrentIndex(), c.game);
        const SGridFrame& after = *coll.CurrentGame();
        int steps = 0;
        const SMoveNode* at = after.Root();
        while (at && at != after.Current()) {
            at = at->Next();
            ++steps;
        }
        ASSERT_NE(at, nullptr) << "the current node lies on the displayed line";
        EXPECT_EQ(steps, c.moves);
        EXPECT_EQ(after.Current()->from, from);
        EXPECT_EQ(after.Current()->to, to);
    }
}

// Games never read are written into the other format from copies read for the
// purpose: the text is the same as with every game read first, and the games
// stay unread (the file is read lazily, so they cost no memory until shown).
TEST_F(CollectionSaveTest, WritingUnreadGamesIntoTheOtherFormatLeavesThemUnread)
{
    std::vector<std::pair<std::string, std::string>> files{{"three.pgn", ThreePGNGames},
                                                           {"three.ech", ThreeECHGames()}};
    if constexpr (n == 11) {
        const char* folder = std::getenv("ULMAR_TEST_DATA");
        std::ifstream in(fs::path(folder ? folder : "tests/data") / "ech_rich_11.ech", std::ios::binary);
        const std::string rich((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(rich.empty());
        files.emplace_back("rich.ech", "(\r\nGM[" + DefaultVariantName() + "]\r\n)\r\n\r\n" + rich);
    }
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        Load(name, text);
        const GameFileFormat other = coll.Format() == FormatECH ? FormatPGN : FormatECH;
        coll.Game(2 % coll.GameCount())->EditTag(SSGFDetails::Site, "edited unread");
        std::vector<int> unread;
        for (std::size_t i = 0; i < coll.GameCount(); ++i)
            if (!coll.Game(i)->MovesParsed())
                unread.push_back(int(i));
        ASSERT_FALSE(unread.empty());
        const std::string lazily = SavedText(other);
        for (int i : unread)
            EXPECT_FALSE(coll.Game(std::size_t(i))->MovesParsed()) << "game " << i + 1 << " stays unread";
        EXPECT_THAT(lazily, HasSubstr("edited unread"));
        EXPECT_THAT(game_invariants::CheckCollection(model), ::testing::IsEmpty());

        coll.CmLoadUnloaded();
        EXPECT_EQ(lazily, SavedText(other));
    }
}

// A game never read may hold a composition inside a line or a bookmark, which
// PGN cannot hold: saving the ECH collection as PGN asks first, as it does for
// the games already read, and No writes nothing.
TEST_F(CollectionSaveTest, UnreadECHGamesAreLookedAtBeforeAPGNSaveCutsTheirLines)
{
    struct Case {
        const char* name;
        std::function<void(SGridFrame&)> mark;
        const char* question;
    };
    const std::vector<Case> cases{
        {"a composition inside the line",
         [&](SGridFrame&) {
             FENExtras position;
             position.board = Shown();
             position.sideToMove = Side::White;
             ASSERT_TRUE(ApplyComposition(coll, position));
         },
         "Irregular moves"},
        {"a bookmark", [](SGridFrame& game) { game.AddBookmark(game.Current(), 3); }, "Bookmarks cannot be stored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load("source.ech", ThreeECHGames());
        coll.SelectGame(0);
        c.mark(*coll.Game(0));
        std::string marked;
        WriteECH(*coll.Game(0), marked, false);
        fs::remove(temp / "cut.pgn");
        Load("mixed.ech", ECHGame("PB[Plain]\r\n" + PlacedFN({"a1"}, {}) + "XS[]", "B[aaab]") + "\r\n\r\n" + marked);
        ASSERT_FALSE(coll.Game(1)->MovesParsed()) << "the marked game is not read on opening";
        reporter.boxes.clear();
        reporter.answers.push_back(MsgAnswer::No);
        const fs::path chosen = temp / "cut.pgn";
        EXPECT_FALSE(coll.SaveAs(chosen.string(), false));
        ASSERT_EQ(reporter.boxes.size(), 1u);
        EXPECT_EQ(reporter.boxes[0].caption, "SaveAs()");
        EXPECT_THAT(reporter.boxes[0].text, HasSubstr(c.question));
        EXPECT_FALSE(fs::exists(chosen));
        EXPECT_FALSE(coll.Game(1)->MovesParsed()) << "looked at through a copy";
        EXPECT_TRUE(model.ErrorList.Empty());
    }
}

// The new file is written but cannot be read back: the failure is not reported
// as a success, and the collection takes the format of the file it now belongs
// to, so that the next save writes that format and not the old one.
TEST_F(CollectionSaveTest, SaveAsInTheOtherFormatWhoseReloadFailsKeepsTheNewFormat)
{
    Load("three.pgn", ThreePGNGames);
    coll.Game(1)->EditTag(SSGFDetails::Site, "changed");
    coll.MarkModified();
    const fs::path chosen = temp / "saved.ech";
    const fs::path aside = temp / "aside.ech";
    // The file is put in place, then taken away before it can be read back.
    coll.fileOps.rename = [&](const char* from, const char* to) {
        const int result = ::rename(from, to);
        if (result == 0 && fs::path(to) == chosen)
            fs::rename(chosen, aside);
        return result;
    };
    EXPECT_FALSE(coll.SaveAs(chosen.string(), false));
    ASSERT_NE(BoxCaptioned("CreateFile()"), nullptr) << "the failed read says so";
    EXPECT_EQ(coll.Format(), FormatECH);
    EXPECT_EQ(coll.LoadedFileName(), chosen.string());
    EXPECT_THAT(Bytes(aside), ::testing::StartsWith("(")) << "written as ECH";

    coll.fileOps = FileOps::System();
    fs::rename(aside, chosen);
    coll.MarkModified();
    ASSERT_TRUE(coll.CmSave());
    EXPECT_THAT(Bytes(chosen), ::testing::StartsWith("(")) << "still ECH";
    RecordingReporter quiet;
    RecordingLauncher none;
    GameModel other(quiet);
    GameCollection reader(other, none);
    ASSERT_TRUE(reader.ReLoad(chosen.string()));
    EXPECT_EQ(reader.Format(), FormatECH);
    ASSERT_EQ(reader.GameCount(), 3u);
    EXPECT_EQ(reader.Game(0)->Tags()[SSGFDetails::Black], "Ann");
    EXPECT_EQ(reader.Game(1)->Tags()[SSGFDetails::Site], "changed");
    EXPECT_EQ(reader.Game(2)->Tags()[SSGFDetails::Black], "Di");
}

TEST_F(CollectionSaveTest, SaveAsNeverDestroysTheChosenFile)
{
    Load("three.pgn", ThreePGNGames);
    coll.MarkModified();
    const fs::path chosen = Write("chosen.pgn", "precious");

    coll.fileOps.write = [](int, const char*, std::size_t) -> long {
        errno = ENOSPC;
        return -1;
    };
    EXPECT_FALSE(coll.SaveAs(chosen.string(), false));
    EXPECT_EQ(Bytes(chosen), "precious");
    EXPECT_EQ(Captions(), std::vector<std::string>{"FrameWin::Save_File(): WriteFile()"});
    coll.fileOps = FileOps::System();

    // A write-protected file is not replaced either.
    reporter.boxes.clear();
    fs::permissions(chosen, fs::perms::owner_read);
    EXPECT_FALSE(coll.SaveAs(chosen.string(), false));
    EXPECT_EQ(Bytes(chosen), "precious");
    ASSERT_EQ(Captions(), std::vector<std::string>{"CreateFile()"});
    EXPECT_THAT(reporter.boxes[0].text, ::testing::StartsWith("'" + chosen.string() + "'\n"));

    EXPECT_EQ(Entries(temp.path()), (std::vector<std::string>{"chosen.pgn", "three.pgn", "tmp"}));
    EXPECT_TRUE(coll.IsModified());
    EXPECT_NE(coll.LoadedFileName(), chosen.string());
}

TEST_F(CollectionSaveTest, OneGameIsReportedWithoutACount)
{
    const std::string one = "[Event \"One\"]\r\n" + Placed({"a1"}, {}) + "\r\n1. a1-a2 *\r\n";
    const fs::path file = Load("one.pgn", one);
    ASSERT_TRUE(coll.CmSave());
    ASSERT_EQ(Captions(), std::vector<std::string>{"CmSave()"});
    EXPECT_EQ(reporter.boxes[0].text, Saved(file.string(), 1, one.size()));
}

// Every box shown, for a failure's message.
std::string BoxesShown(const RecordingReporter& reporter)
{
    std::string shown;
    for (const auto& box : reporter.boxes)
        shown += "[" + box.caption + ": " + box.text + "] ";
    return shown;
}

// Node memory that runs out after a number of blocks.
int blocksLeft = 0;
void* LimitedBlocks(std::size_t bytes)
{
    if (blocksLeft <= 0)
        return nullptr;
    --blocksLeft;
    return std::calloc(bytes, 1);
}

// A collection whose node memory is the first block of each pool.
struct ShortOfNodes {
    int firstBlocks = blocksLeft = 2; // before the pools are made
    TempFolder temp;
    RecordingReporter reporter;
    RecordingLauncher launcher;
    GameModel model{reporter, LimitedBlocks};
    GameCollection coll{model, launcher};
};

// An operation that reads many games stops at the first block of node memory
// that cannot be had, with that one box: nothing changed, every game it read is
// unread again (the memory they took is given back, for the player to carry
// on), and the collection can be saved as it stands.
TEST(ShortOfMemory, AnOperationOverEveryGameStopsWithOneBox)
{
    std::string text;
    for (int g = 1; g <= 300; ++g) {
        text += "[Black \"P" + std::to_string(g) + "\"]\r\n" + Placed({"a1"}, {"b1"}) + "\r\n";
        for (int m = 1; m <= 30; ++m) // the two men step up and back
            text += std::to_string(m) + (m % 2 ? ". a1-a2 b1-b2 {c} " : ". a2-a1 b2-b1 {c} ");
        text += "*\r\n\r\n";
    }
    struct Case {
        const char* what;
        std::function<bool(GameCollection&, const fs::path&)> run; // true when it did its work
    } const cases[] = {
        {"every game read (rotate all)",
         [](GameCollection& c, const fs::path&) { return c.CmLoadUnloaded().has_value(); }},
        {"comments of all games removed",
         [](GameCollection& c, const fs::path&) { return c.RemoveCommentsAllGames().has_value(); }},
        {"save as in the other format",
         [](GameCollection& c, const fs::path& folder) { return c.SaveAs((folder / "other.ech").string(), false); }},
        {"export of every game",
         [](GameCollection& c, const fs::path& folder) {
             for (std::size_t i = 0; i < c.GameCount(); ++i)
                 c.Game(i)->SetMarked(true);
             return c.SaveAs((folder / "export.ech").string(), true);
         }},
        {"the text of every game in the other format",
         [](GameCollection& c, const fs::path&) { return c.Save_File(false, FormatECH).has_value(); }},
        {"import of a large file",
         [&text](GameCollection& c, const fs::path& folder) {
             WriteBytes(folder / "more.pgn", text);
             return c.CollImportFileList(0, {(folder / "more.pgn").string()}).has_value();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShortOfNodes shortOf;
        auto& [firstBlocks, temp, reporter, launcher, model, coll] = shortOf;
        coll.settings.backupFolder = temp / "Backup";
        coll.settings.temporaryFolder = temp.path();
        coll.clock = [] { return FixedTime(); };
        const fs::path file = temp / "many.pgn";
        WriteBytes(file, text);
        ASSERT_TRUE(coll.ReLoad(file.string()));
        ASSERT_TRUE(reporter.boxes.empty());
        const std::size_t games = coll.GameCount();
        std::vector<bool> readBefore;
        for (std::size_t i = 0; i < games; ++i)
            readBefore.push_back(coll.Game(i)->MovesParsed());
        const std::size_t blocks = model.BoardNodePool.BlockCount() + model.MoveNodePool.BlockCount();

        EXPECT_FALSE(c.run(coll, temp.path()));
        ASSERT_EQ(reporter.boxes.size(), 1u) << BoxesShown(reporter);
        EXPECT_EQ(reporter.boxes[0].caption, "GlobalAlloc()");
        EXPECT_EQ(coll.GameCount(), games);
        EXPECT_FALSE(coll.IsModified());
        EXPECT_FALSE(fs::exists(temp / "other.ech"));
        EXPECT_FALSE(fs::exists(temp / "export.ech"));
        EXPECT_EQ(model.BoardNodePool.BlockCount() + model.MoveNodePool.BlockCount(), blocks);
        int unread = 0;
        for (std::size_t i = 0; i < coll.GameCount(); ++i) {
            const SGridFrame& game = *coll.Game(i);
            EXPECT_EQ(game.StateFlags(), StateUnchanged) << i;
            EXPECT_EQ(game.MovesParsed(), readBefore[i]) << i;
            EXPECT_EQ(game.LazyRead().movesRead, game.MovesParsed()) << i;
            if (!game.MovesParsed()) {
                ++unread;
                EXPECT_EQ(game.Root()->Next(), nullptr) << i;
            } else {
                int moves = 0;
                for (const SMoveNode* at = game.Root()->Next(); at; at = at->Next())
                    ++moves;
                EXPECT_EQ(moves, 60) << "read whole: " << i;
            }
        }
        EXPECT_GT(unread, 0) << "memory ran out before the end";
        EXPECT_THAT(game_invariants::CheckCollection(model), ::testing::IsEmpty());

        reporter.boxes.clear();
        EXPECT_TRUE(coll.CmSave());
        EXPECT_EQ(Bytes(file), text);
    }
}

// A game whose first node cannot be had is not read into: the read stops there
// with the one box. Games without moves take one node each, so reading many of
// them runs short at a game's first node, the header naming the variant to read.
TEST(ShortOfMemory, AGameWhoseFirstNodeCannotBeHadStopsTheReadWithOneBox)
{
    std::string many;
    for (int g = 1; g <= 3 * NodesPerBlock; ++g)
        many += "[Black \"P" + std::to_string(g) + "\"]\r\n[Variant \"Tablut\"]\r\n\r\n*\r\n\r\n";
    const std::string one = "[Black \"Ann\"]\r\n\r\n*\r\n";
    const struct {
        const char* what;
        std::function<bool(GameCollection&, const fs::path&)> run; // true when it did its work
    } cases[] = {
        {"open", [](GameCollection& c, const fs::path& many) { return c.ReLoad(many.string(), true); }},
        {"import",
         [](GameCollection& c, const fs::path& many) { return c.CollImportFileList(0, {many.string()}).has_value(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShortOfNodes shortOf;
        auto& [firstBlocks, temp, reporter, launcher, model, coll] = shortOf;
        const fs::path file = temp / "one.pgn";
        WriteBytes(file, one);
        WriteBytes(temp / "many.pgn", many);
        ASSERT_TRUE(coll.ReLoad(file.string()));

        EXPECT_FALSE(c.run(coll, temp / "many.pgn"));
        ASSERT_EQ(reporter.boxes.size(), 1u) << BoxesShown(reporter);
        EXPECT_EQ(reporter.boxes[0].caption, "GlobalAlloc()");
        EXPECT_EQ(coll.LoadedFileName(), file.string());
        ASSERT_EQ(coll.GameCount(), 1u);
        EXPECT_EQ(coll.Game(0)->Tags()[SSGFDetails::Black], "Ann");
        EXPECT_FALSE(coll.IsModified());
        EXPECT_THAT(game_invariants::CheckCollection(model), ::testing::IsEmpty());
    }
}

// A new game takes its first node at once. When the pool refuses it, the game is
// not added, with the pool's one box: every game, the current place and the
// unmodified collection stay as they were.
TEST(ShortOfMemory, ANewGameWhoseFirstNodeCannotBeHadIsNotAdded)
{
    const struct {
        const char* what;
        std::function<bool(GameCollection&)> add; // true when a game was added
    } cases[] = {
        {"an empty game", [](GameCollection& c) { return c.InsertNewGame(c.CurrentIndex()).has_value(); }},
        {"a game from a composition",
         [](GameCollection& c) {
             FENExtras position;
             position.sideToMove = Side::White;
             return NewGameFromComposition(c, position).has_value();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShortOfNodes shortOf;
        auto& [firstBlocks, temp, reporter, launcher, model, coll] = shortOf;
        const fs::path file = temp / "one.pgn";
        WriteBytes(file, "[Black \"Ann\"]\r\n\r\n*\r\n");
        ASSERT_TRUE(coll.ReLoad(file.string()));
        // Empty games until the first block of nodes is full.
        int added = 0;
        while (added <= NodesPerBlock && c.add(coll))
            ++added;
        ASSERT_LE(added, NodesPerBlock) << "the pool never refused";
        ASSERT_EQ(reporter.boxes.size(), 1u);
        EXPECT_EQ(reporter.boxes[0].caption, "GlobalAlloc()");
        reporter.boxes.clear();
        ASSERT_TRUE(coll.CmSave());
        reporter.boxes.clear();
        const std::size_t games = coll.GameCount();
        const std::size_t current = coll.CurrentIndex();

        EXPECT_FALSE(c.add(coll));
        ASSERT_EQ(reporter.boxes.size(), 1u) << BoxesShown(reporter);
        EXPECT_EQ(reporter.boxes[0].caption, "GlobalAlloc()");
        EXPECT_EQ(coll.GameCount(), games);
        EXPECT_EQ(coll.CurrentIndex(), current);
        EXPECT_FALSE(coll.IsModified());
        for (std::size_t i = 0; i < coll.GameCount(); ++i)
            EXPECT_NE(coll.Game(i)->Root(), nullptr) << i;
        EXPECT_THAT(game_invariants::CheckCollection(model), ::testing::IsEmpty());
    }
}

// Every game replaced by one empty game when the pool is full: the new game takes
// the room the old games leave, and the player goes on with it.
TEST(ShortOfMemory, AnEmptyGameInPlaceOfEveryGameTakesTheRoomTheOldOnesLeave)
{
    const struct {
        const char* what;
        std::function<void(GameCollection&)> replace;
        bool modified;
    } cases[] = {
        {"a new collection", [](GameCollection& c) { c.StartEmptyCollection(); }, false},
        {"every game marked and deleted",
         [](GameCollection& c) {
             for (std::size_t i = 0; i < c.GameCount(); ++i)
                 c.Game(i)->SetMarked(true);
             ASSERT_TRUE(c.DeleteMarkedGames());
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShortOfNodes shortOf;
        auto& [firstBlocks, temp, reporter, launcher, model, coll] = shortOf;
        while (coll.InsertNewGame(0))
            ;
        ASSERT_EQ(reporter.boxes.size(), 1u);
        reporter.boxes.clear();

        c.replace(coll);
        EXPECT_TRUE(reporter.boxes.empty()) << BoxesShown(reporter);
        ASSERT_EQ(coll.GameCount(), 1u);
        EXPECT_NE(coll.Game(0)->Root(), nullptr);
        EXPECT_EQ(coll.CurrentIndex(), 0u);
        EXPECT_EQ(coll.IsModified(), c.modified);
        EXPECT_THAT(game_invariants::CheckCollection(model), ::testing::IsEmpty());
        EXPECT_TRUE(coll.InsertNewGame(1)) << "the room the old games left serves the next";
    }
}

} // namespace
} // namespace collection_test
