/*
 * Tests for importing game files into an open collection and exporting games from it. The fixture
 * loads a five-game PGN whose Black tags are "1" to "5", so Blacks() shows where imported games
 * land. Each import test calls CollImportFileList with an anchor index and a list of paths. It
 * then checks the game order, the returned index of the first new game, the current index, the
 * modified flag and the boxes the reporter captured, each with its caption and text. The export
 * tests check ExportCurrentGame and SaveAs: the bytes written, the marks left on games, and that
 * the open collection stays as it was.
 */
#include "collection_support.h"

#include "gamefile/file_format.h"

namespace collection_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds one CRLF-separated PGN game per name, each with only a Black tag, a position from Placed
// with a1 and b1, and the moves a1-a2 b1-b2; for example {"A", "B"} yields two games whose Black
// tags are A and B.
std::string PGNGames(std::initializer_list<const char*> blacks)
{
    std::string text;
    for (const char* black : blacks)
        text += std::string("[Black \"") + black + "\"]\r\n" + Placed({"a1"}, {"b1"}) + "\r\n1. a1-a2  b1-b2 *\r\n\r\n";
    return text;
}

class CollectionImportTest : public CollectionTest {
protected:
    void SetUp() override { Load("five.pgn", PGNGames({"1", "2", "3", "4", "5"})); }

    // Writes the text under the test folder and returns its path as a string, the form
    // CollImportFileList takes.
    std::string File(const std::string& name, const std::string& text) { return Write(name, text).string(); }
};

TEST_F(CollectionImportTest, GamesKeepTheirOrderAfterTheAnchorAndTheFirstBecomesCurrent)
{
    // Anchor 1 inserts after "2", so A, B and C take indices 2 to 4 and 2 is returned; the
    // selected game "4" at index 3 moves down by three to 6.
    coll.SelectGame(3);
    const std::optional<long> first = coll.CollImportFileList(1, {File("abc.pgn", PGNGames({"A", "B", "C"}))});
    EXPECT_THAT(Blacks(), ElementsAre("1", "2", "A", "B", "C", "3", "4", "5"));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(coll.CurrentIndex(), 6u) << "the current game moved down with the insertion";
    EXPECT_TRUE(coll.IsModified());
    ASSERT_EQ(Captions(), std::vector<std::string>{"CollImport()"});
    EXPECT_EQ(reporter.boxes[0].text, "1 files imported.\n3 games were loaded.");

    // Imported games are fully parsed with moves attached, and none of them points into the loaded
    // file's text.
    for (long i = 2; i <= 4; ++i) {
        const SGridFrame& game = *coll.Game(std::size_t(i));
        EXPECT_TRUE(game.MovesParsed()) << i;
        EXPECT_NE(game.Root()->Next(), nullptr) << i;
        EXPECT_EQ(game.LazyRead().textLength, 0u) << "no slice of the kept text";
        EXPECT_EQ(game.LazyRead().textOffset, 0u);
        EXPECT_EQ(game.LazyRead().headerLength, 0u);
    }
    EXPECT_THAT(game_invariants::CheckCollection(model), ::testing::IsEmpty());
}

TEST_F(CollectionImportTest, FilesKeepTheirOrderAndAMissingOneIsReportedOnItsOwn)
{
    const std::string missing = (temp / "missing.pgn").string();
    const std::string ech = ECHGame("PB[E]\r\n" + PlacedFN({"a1"}, {}) + "XC[]", "B[aaab]") + "\r\n\r\n" +
                            ECHGame("PB[F]\r\nXC[]", "");
    // Anchor 0 inserts after "1". The empty name gets no box, but the missing path gets its own
    // box, with its own caption, before the summary; that summary counts the three files that were
    // read and their five games.
    const std::optional<long> first = coll.CollImportFileList(
        0, {File("fg.pgn", PGNGames({"F1", "F2"})), "", missing, File("g.ech", ech), File("h.pgn", PGNGames({"H"}))});
    EXPECT_THAT(Blacks(), ElementsAre("1", "F1", "F2", "E", "F", "H", "2", "3", "4", "5"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(coll.CurrentIndex(), 0u);
    ASSERT_EQ(Captions(), (std::vector<std::string>{"FrameWin::CollImportFileList ()", "CollImport()"}));
    EXPECT_EQ(reporter.boxes[0].text, "'" + missing + "'\n\nThe system cannot find the file.");
    EXPECT_EQ(reporter.boxes[1].text, "3 files imported.\n5 games were loaded.");
}

TEST_F(CollectionImportTest, ALastFileWithoutGamesKeepsTheSelectionOfTheGamesBeforeIt)
{
    const std::string blank = File("blank.pgn", "\r\n  \r\n");
    // Anchor 4 is the last game, so A is appended at index 5; the blank and the all-zero files
    // each get a "not recognised" box, and neither changes the first index returned.
    const std::optional<long> first =
        coll.CollImportFileList(4, {File("a.pgn", PGNGames({"A"})), blank, File("zero.pgn", std::string(3, '\0'))});
    EXPECT_THAT(Blacks(), ElementsAre("1", "2", "3", "4", "5", "A"));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"CollImport()", "CollImport()", "CollImport()"}));
    // This box separates the path with CRLF lines, while the missing-file box above uses plain
    // newlines.
    EXPECT_EQ(reporter.boxes[0].text,
              "'" + blank + "'\r\n\r\nFile is not recognised as being either a PGN or ECH file");
    EXPECT_THAT(reporter.boxes[1].text, HasSubstr("File is not recognised as being either a PGN or ECH file"));
    EXPECT_EQ(reporter.boxes[2].text, "1 files imported.\n1 games were loaded.");
}

// Every file named is imported, or a box names it and says why it is not: one
// cut short keeps what could be read, with its faults offered.
TEST_F(CollectionImportTest, EveryFileIsImportedOrNamedWithTheReason)
{
    const std::string pgn = PGNGames({"A", "B"});
    const std::string ech = ECHGame("PB[E]\r\n" + PlacedFN({"a1"}, {"c3"}) + "XC[]", "B[aaab] W[cccd]");
    std::string random;
    // 4096 bytes from a fixed formula, so the non-game input is the same on each run.
    for (int i = 0; i < 4096; ++i)
        random += char((i * 7919 + 13) % 256);
    const std::vector<std::string> files = {File("imp1.pgn", PGNGames({"P"})),
                                            File("imp2.ech", ech),
                                            File("trunc.pgn", pgn.substr(0, pgn.size() - 20)),
                                            File("trunc.ech", ech.substr(0, ech.size() / 2)),
                                            File("random.bin", random),
                                            File("blank.ech", "\r\n\r\n")};
    EXPECT_NE(coll.CollImportFileList(0, files), std::nullopt);
    std::vector<std::string> named;
    int imported = -1;
    for (const auto& box : reporter.boxes) {
        for (const std::string& file : files)
            if (box.text.rfind("'" + file + "'\r\n\r\n", 0) == 0 || box.text.rfind("'" + file + "'\n\n", 0) == 0)
                named.push_back(file);
        if (box.caption == "CollImport()" && box.text.find(" files imported.") != std::string::npos)
            imported = std::stoi(box.text);
    }
    EXPECT_THAT(named, ::testing::IsSupersetOf({files[4], files[5]})) << "random.bin and the blank file";
    EXPECT_THAT(named, ::testing::Not(::testing::Contains(files[0])));
    EXPECT_THAT(named, ::testing::Not(::testing::Contains(files[1])));
    // The truncated files may fall on either side, but the sum must equal the file count, so no
    // file is both imported and named, or neither.
    EXPECT_EQ(imported + int(named.size()), int(files.size())) << "each file is imported or named, once";
    EXPECT_THAT(Blacks(), ::testing::IsSupersetOf({"P", "E", "A"}));
}

TEST_F(CollectionImportTest, WithoutAnAnchorTheGamesGoToTheHead)
{
    coll.SelectGame(1);
    // A null anchor inserts at the head and returns 0; the selected "2" moves from index 1 to 3.
    EXPECT_EQ(coll.CollImportFileList(std::nullopt, {File("ab.pgn", PGNGames({"A", "B"}))}), 0);
    EXPECT_THAT(Blacks(), ElementsAre("A", "B", "1", "2", "3", "4", "5"));
    EXPECT_EQ(coll.CurrentIndex(), 3u);
}

TEST_F(CollectionImportTest, AnImportOfNothingChangesNothing)
{
    coll.SelectGame(2);
    // Neither file yields a game, so nullopt is returned and the collection, its flag and its
    // selection stay unchanged, though both boxes are still shown.
    const std::optional<long> first = coll.CollImportFileList(1, {(temp / "missing.pgn").string(), File("blank.pgn", " \r\n")});
    EXPECT_EQ(first, std::nullopt);
    EXPECT_THAT(Blacks(), ElementsAre("1", "2", "3", "4", "5"));
    EXPECT_FALSE(coll.IsModified());
    EXPECT_EQ(coll.CurrentIndex(), 2u);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"FrameWin::CollImportFileList ()", "CollImport()"}));
}

TEST_F(CollectionImportTest, AnImportedGameIsWrittenByTheWriterNeverCopied)
{
    // Extra spaces, an unknown tag and a comment: the save must hold what WritePGN makes of the
    // game, not the imported text.
    const std::string odd =
        "[Black \"Odd\"]   [Strange \"x\"]\r\n" + Placed({"a1"}, {"b1"}) + "\r\n1.   a1-a2 {note}   b1-b2 *\r\n";
    coll.CollImportFileList(0, {File("odd.pgn", odd)});
    std::string anew;
    WritePGN(*coll.Game(1), anew, SaveOptions(false));
    const auto [saved, games] = coll.Save_File(false, FormatPGN).value();
    // Five loaded games plus the imported one.
    EXPECT_EQ(games, 6);
    EXPECT_THAT(saved, HasSubstr(anew));
    EXPECT_THAT(saved, ::testing::Not(HasSubstr("Strange")));
}

// The faults of an import are offered once, when it reads them: the saves after
// it, into either format, ask nothing of them.
TEST_F(CollectionImportTest, AnImportsFaultsAreNotAskedAboutAgainAtASave)
{
    std::string faulty;
    for (const char* black : {"X", "Y"})
        faulty += std::string("[Black \"") + black + "\"]\r\n" + Placed({"a1"}, {"b1"}) +
                  "\r\n1. a1-a2 b1-b2 2. c5-c6 {lost} a2-a3 *\r\n\r\n";
    // Answers are used in box order: Ok for the import summary, No for the error list that follows
    // it.
    reporter.answers = {MsgAnswer::Ok, MsgAnswer::No};
    ASSERT_EQ(coll.CollImportFileList(0, {File("faulty.pgn", faulty)}), 1);
    ASSERT_EQ(Captions(), (std::vector<std::string>{"CollImport()", "SErrorList::Display()"}));
    EXPECT_THAT(reporter.boxes[1].text, HasSubstr("\n2 errors in 2 games.\n"));
    ASSERT_EQ(coll.Game(1)->Tags()[SSGFDetails::Black], "X");
    // Root, then the two read moves; the refused c5-c6 ends the game.
    EXPECT_EQ(coll.Game(1)->Root()->Next()->Next()->Next(), nullptr) << "reading stopped at the refused move";

    // An empty target means CmSave; the others are SaveAs into PGN and into ECH. Each must show
    // only its own save box, without the import's faults.
    for (const std::string& target : {std::string(), (temp / "again.pgn").string(), (temp / "other.ech").string()}) {
        SCOPED_TRACE(target.empty() ? "Save" : target);
        reporter.boxes.clear();
        ASSERT_TRUE(target.empty() ? coll.CmSave() : coll.SaveAs(target, false));
        EXPECT_EQ(Captions(), std::vector<std::string>{target.empty() ? "CmSave()" : "SaveAs()"});
    }
}

TEST_F(CollectionImportTest, ExportingTheCurrentGameWritesItsSliceAndLeavesTheCollection)
{
    coll.SelectGame(1);
    // The export clears this mark and marks the current game instead.
    coll.Game(3)->SetMarked(true); // a mark the collection browser had set
    const fs::path exported = temp / "one.pgn";
    ASSERT_TRUE(coll.ExportCurrentGame(exported.string()));
    // The exported bytes are exactly the game's slice of the loaded file.
    EXPECT_EQ(Bytes(exported), Slice(*coll.Game(1)));
    EXPECT_FALSE(coll.Game(3)->IsMarked());
    EXPECT_TRUE(coll.Game(1)->IsMarked());
    EXPECT_EQ(coll.LoadedFileName(), (temp / "five.pgn").string());
    EXPECT_FALSE(coll.IsModified());
    // The export neither renames the collection, marks it modified, nor makes a backup.
    EXPECT_FALSE(fs::exists(coll.settings.backupFolder));
    ASSERT_EQ(Captions(), std::vector<std::string>{"SaveAs()"});
    EXPECT_EQ(reporter.boxes[0].text,
              "File '" + exported.string() + "' saved\r\n\r\n( " + std::to_string(Slice(*coll.Game(1)).size()) +
                  "  bytes )");
    // The recent files are the collections worked on: an export pushes none of them down.
    EXPECT_THAT(recent, ::testing::Not(::testing::Contains(exported.string())));
}

TEST_F(CollectionImportTest, AnECHExportOfAGameBeforeTheLastEndsWithAnEmptyLine)
{
    Load("three.ech", ThreeECHGames());
    coll.SelectGame(0);
    const fs::path exported = temp / "one.ech";
    ASSERT_TRUE(coll.ExportCurrentGame(exported.string()));
    // The XS mark moved from the third game to this one, which is otherwise as the file has it.
    std::string marked = Slice(*coll.Game(0));
    // Game 0 is not the last, so its export also ends with the blank line that followed it in the
    // file.
    marked.insert(marked.find("XC[]"), "XS[]\r\n");
    EXPECT_EQ(Bytes(exported), marked + "\r\n\r\n");
}

TEST_F(CollectionImportTest, ExportingSelectedGamesInTheOtherFormatKeepsTheBoard)
{
    Load("three.pgn", ThreePGNGames);
    const Board board = Shown();
    for (std::size_t i = 0; i < coll.GameCount(); ++i)
        coll.Game(i)->SetMarked(i >= 1);
    const fs::path exported = temp / "two.ech";
    ASSERT_TRUE(coll.SaveAs(exported.string(), true));
    EXPECT_EQ(Shown(), board) << "the current game stays as it was";
    EXPECT_EQ(coll.Format(), FormatPGN);
    EXPECT_EQ(coll.CurrentIndex(), 0u);
    const std::string text = Bytes(exported);
    EXPECT_THAT(text, HasSubstr("PB[Cy]"));
    EXPECT_THAT(text, HasSubstr("PB[Di]"));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("PB[Ann]")));
}

TEST_F(CollectionImportTest, ExportOntoTheOpenCollectionsFileIsRefused)
{
    const fs::path file = temp / "five.pgn";
    const std::string before = Bytes(file);
    const fs::path link = temp / "alias.pgn";
    // A symlink to the same file is refused too, so the check compares the target file, not just
    // the name.
    fs::create_symlink(file, link);
    for (const fs::path& name : {file, link}) {
        reporter.boxes.clear();
        EXPECT_FALSE(coll.ExportCurrentGame(name.string()));
        EXPECT_EQ(Bytes(file), before);
        ASSERT_EQ(Captions(), std::vector<std::string>{"SaveAs()"});
        EXPECT_THAT(reporter.boxes[0].text, HasSubstr("This is the file of the open collection."));
    }

    // With the collection's file gone, other files can still be exported to.
    fs::remove(link);
    // Once both are removed, the existing other.pgn is overwritten by the current game's slice.
    fs::remove(file);
    const std::string other = File("other.pgn", "old");
    reporter.boxes.clear();
    EXPECT_TRUE(coll.ExportCurrentGame(other));
    EXPECT_EQ(Bytes(other), Slice(*coll.Game(0)));
}

} // namespace
} // namespace collection_test

namespace collection_test {
namespace {

// An import cuts a file into games as a load does: where no further game can be
// read (a bracket the file ends in, holding nothing), the games before it are
// imported and the rest is listed, not dropped without a word.
TEST_F(CollectionImportTest, AnImportThatStopsEarlyListsTheRestLikeALoad)
{
    const std::string first = ECHGame("PB[E]\r\n" + PlacedFN({"a1"}, {}) + "XC[]", "B[aaab]");
    // The file ends with a bracket that holds no game after the first game's blank line.
    const std::string name = File("stops.ech", first + "\r\n\r\n( ;\r\n");
    reporter.answers = {MsgAnswer::Ok, MsgAnswer::No};
    EXPECT_EQ(coll.CollImportFileList(0, {name}), 1);
    EXPECT_THAT(Blacks(), ElementsAre("1", "E", "2", "3", "4", "5"));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"CollImport()", "SErrorList::Display()"}));
    ASSERT_FALSE(model.ErrorList.Empty());
    // The error list opens with a CRLF and the file name, then lists the faults.
    EXPECT_EQ(model.ErrorList.Texts().front(), "\r\n" + name);
    const ReadFault& fault = model.ErrorList.Faults().back();
    EXPECT_EQ(fault.kind, ReadFaultKind::NoFurtherGame);
    EXPECT_EQ(fault.game, 2);
    // The 4 bytes are the CRLF pair after the first game, so the fault points at the bracket that
    // holds nothing.
    EXPECT_EQ(fault.offset, first.size() + 4);
}

} // namespace
} // namespace collection_test
