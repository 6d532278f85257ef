// A game whose bracket or comment is left open ends where the next game plainly
// begins: the games after it stay games, and an edit and save of the broken game
// writes none of them away.

#include "collection_support.h"

#include "game/annotation_edits.h"
#include "game/annotations.h"
#include "gamefile/file_format.h"

#include <random>

namespace collection_test {
namespace {

using ::testing::HasSubstr;

// Game i of a generated collection: its own Black player and two moves, the
// second of which differs by the game; the men they take are placed.
std::string BrokenTestECHGame(int i)
{
    const char column = char('a' + i % 3);
    const std::string white = std::string(1, column) + "3";
    return ECHGame("PB[Player " + std::to_string(i) + "]\r\n" + PlacedFN({"a1"}, {white}) + "XC[]",
                   "B[aaab] W[" + std::string(1, column) + "c" + std::string(1, column) + "d]\r\n") +
           "\r\n\r\n";
}

std::string BrokenTestPGNGame(int i)
{
    const char column = char('a' + i % 3);
    const std::string white = std::string(1, column) + "3";
    return "[Event \"Game " + std::to_string(i) + "\"]\r\n[Black \"Player " + std::to_string(i) + "\"]\r\n" +
           Placed({"a1"}, {white}) + "\r\n1. a1-a2 " + white + "-" + std::string(1, column) + "4 {note} *\r\n\r\n";
}

class BrokenGameTest : public CollectionTest {
protected:
    // The collection of `count` games with game 2 broken by `breakIt`.
    template <class MakeGame, class BreakIt>
    static std::vector<std::string> Games(int count, MakeGame make, BreakIt breakIt)
    {
        std::vector<std::string> games;
        for (int i = 1; i <= count; ++i)
            games.push_back(make(i));
        breakIt(games[1]);
        return games;
    }

    static std::string Joined(const std::vector<std::string>& games)
    {
        std::string text;
        for (const std::string& game : games)
            text += game;
        return text;
    }

    // Loads the broken collection, rates the second move of game 2, saves, loads
    // the saved file and checks every game.
    void EditAndSave(const std::string& name, const std::vector<std::string>& games)
    {
        const fs::path file = Load(name, Joined(games));
        ASSERT_EQ(coll.GameCount(), games.size());
        ASSERT_EQ(model.ErrorList.Keys().size(), 1u) << "one fault, in one game";
        EXPECT_EQ(model.ErrorList.Keys()[0], 2u);
        EXPECT_EQ(model.ErrorList.Faults().back().game, 2);
        EXPECT_GT(model.ErrorList.Faults().back().line, 0u);
        for (std::size_t i = 0; i < games.size(); ++i)
            ASSERT_EQ(coll.Game(i)->Tags()[SSGFDetails::Black], "Player " + std::to_string(i + 1)) << i;

        coll.SelectGame(1);
        SGridFrame& second = *coll.Game(1);
        ASSERT_NE(second.Root()->Next(), nullptr);
        ASSERT_NE(second.Root()->Next()->Next(), nullptr);
        EXPECT_EQ(second.Root()->Next()->Next()->Next(), nullptr) << "the next game's moves are not this game's";
        EditMoveRating(second, second.Root()->Next()->Next(), MoveRating::Good);
        ASSERT_TRUE(coll.IsModified());
        ASSERT_TRUE(coll.CmSave());

        const std::string saved = Bytes(file);
        ASSERT_TRUE(coll.ReLoad(file.string()));
        ASSERT_EQ(coll.GameCount(), games.size());
        EXPECT_TRUE(model.ErrorList.Empty()) << "the save closed what was open";
        for (std::size_t i = 0; i < games.size(); ++i) {
            SGridFrame& game = *coll.Game(i);
            ASSERT_EQ(game.Tags()[SSGFDetails::Black], "Player " + std::to_string(i + 1)) << i;
            if (i != 1) {
                const std::string own = games[i].substr(0, games[i].find_last_not_of("\r\n") + 1);
                ASSERT_EQ(coll.KeptText()->substr(game.LazyRead().textOffset, game.LazyRead().textLength).find(own), 0u)
                    << "game " << i + 1 << " is copied as it stood";
            }
        }
        coll.SelectGame(1);
        SGridFrame& again = *coll.Game(1);
        ASSERT_NE(again.Root()->Next(), nullptr);
        ASSERT_NE(again.Root()->Next()->Next(), nullptr);
        EXPECT_EQ(again.Root()->Next()->Next()->Next(), nullptr);
        EXPECT_EQ(GetMoveRating(model, again.Root()->Next()->Next()), MoveRating::Good);
        if (coll.Format() == FormatPGN) {
            ASSERT_TRUE(GetComment(model, again.Root()->Next()->Next()));
            EXPECT_THAT(*GetComment(model, again.Root()->Next()->Next()), HasSubstr("note"));
        }
        EXPECT_LT(saved.size(), Joined(games).size() + 100) << "nothing was written twice";
    }
};

auto RemoveECHClosingBracket = [](std::string& game) { game.erase(game.rfind(')'), 1); };
auto RemovePGNClosingBrace = [](std::string& game) { game.erase(game.find('}'), 1); };

TEST_F(BrokenGameTest, AnECHGameWithoutItsClosingBracketEndsWhereTheNextBegins)
{
    EditAndSave("four.ech", Games(4, BrokenTestECHGame, RemoveECHClosingBracket));
}

TEST_F(BrokenGameTest, AnECHCollectionOf3000GamesKeepsEveryGameAfterABrokenOne)
{
    EditAndSave("many.ech", Games(3000, BrokenTestECHGame, RemoveECHClosingBracket));
}

TEST_F(BrokenGameTest, APGNCommentLeftOpenEndsWhereTheNextTagsBegin)
{
    EditAndSave("four.pgn", Games(4, BrokenTestPGNGame, RemovePGNClosingBrace));
}

TEST_F(BrokenGameTest, APGNCollectionOf3000GamesKeepsEveryGameAfterABrokenOne)
{
    EditAndSave("many.pgn", Games(3000, BrokenTestPGNGame, RemovePGNClosingBrace));
}

// The missing bracket is said once, where the game is first read: reading its
// moves later, on their own or with every other game, says nothing more.
TEST_F(BrokenGameTest, AnECHGameWithoutItsClosingBracketIsListedOnce)
{
    const std::vector<std::string> games = Games(3, BrokenTestECHGame, RemoveECHClosingBracket);
    reporter.answers = {MsgAnswer::No};
    Load("three.ech", Joined(games));
    ASSERT_EQ(coll.GameCount(), 3u);
    auto unclosed = [&] {
        return std::count_if(model.ErrorList.Faults().begin(), model.ErrorList.Faults().end(),
                             [](const ReadFault& fault) { return fault.kind == ReadFaultKind::GameNotClosed; });
    };
    ASSERT_EQ(unclosed(), 1);
    EXPECT_EQ(model.ErrorList.Faults()[0].game, 2);
    // Every game read in one go, the list not emptied between: still one.
    for (std::size_t i = 0; i < coll.GameCount(); ++i)
        coll.LoadGrid(*coll.Game(i));
    EXPECT_EQ(unclosed(), 1);

    reporter.answers = {MsgAnswer::No};
    Load("three.ech", Joined(games));
    ASSERT_EQ(unclosed(), 1);
    reporter.boxes.clear();
    coll.SelectGame(1);
    EXPECT_TRUE(model.ErrorList.Empty());
    EXPECT_TRUE(reporter.boxes.empty());
}

// Only a line that begins a game ends the broken one: brackets of branches and
// brackets inside values leave it whole.
TEST_F(BrokenGameTest, OnlyAPlainGameStartEndsAnOpenGame)
{
    const std::string first = ECHGame("PB[One]\r\n" + PlacedFN({"a1"}, {"c3", "d4"}) + "XC[]",
                                      "B[aaab]\r\nC[a comment\r\n(\r\nGM[x\\]]\r\n( W[cccd] )\r\n"
                                      "( W[dddc]\r\nC[open] )\r\n");
    Load("branches.ech", first + "\r\n\r\n" + BrokenTestECHGame(2));
    ASSERT_EQ(coll.GameCount(), 2u);
    EXPECT_TRUE(model.ErrorList.Empty());
    EXPECT_THAT(*GetComment(model, coll.Game(0)->Root()->Next()), HasSubstr("GM[x]"));

    // A comment that holds text in brackets at a line start, but no tag pair, stays open.
    Load("comment.pgn", "[Black \"Player 1\"]\r\n" + Placed({"a1"}, {"a3"}) +
                            "\r\n1. a1-a2 {see\r\n[the notes]\r\n} a3-a4 *\r\n\r\n" + BrokenTestPGNGame(2));
    ASSERT_EQ(coll.GameCount(), 2u);
    EXPECT_TRUE(model.ErrorList.Empty());
    ASSERT_TRUE(GetComment(model, coll.Game(0)->Root()->Next()));
    EXPECT_THAT(*GetComment(model, coll.Game(0)->Root()->Next()), HasSubstr("[the notes]"));
}

// A comment that closes is one comment, whatever its lines look like: a line
// that begins as a tag pair ends it only where it plainly never closes before
// the next game. Saved, it comes back as typed.
TEST_F(BrokenGameTest, AClosedPGNCommentHoldingATagLineIsOneComment)
{
    const std::string comment = "first line\r\n[Event \"inside\"]\r\nlast";
    const std::string game =
        "[Black \"Player 1\"]\r\n" + Placed({"a1"}, {"a3"}) + "\r\n1. a1-a2 {" + comment + "} a3-a4 *\r\n\r\n";
    const fs::path file = Load("inside.pgn", game + BrokenTestPGNGame(2));
    ASSERT_EQ(coll.GameCount(), 2u);
    EXPECT_TRUE(model.ErrorList.Empty());
    EXPECT_EQ(coll.Game(1)->Tags()[SSGFDetails::Black], "Player 2");
    const SMoveNode* first = coll.Game(0)->Root()->Next();
    ASSERT_TRUE(GetComment(model, first));
    EXPECT_EQ(*GetComment(model, first), comment);
    ASSERT_NE(first->Next(), nullptr) << "the move after the comment is this game's";

    EditMoveRating(*coll.Game(0), first->Next(), MoveRating::Good);
    ASSERT_TRUE(coll.CmSave());
    EXPECT_THAT(Bytes(file), HasSubstr(" {" + comment + "}")) << "written as typed";
    ASSERT_TRUE(coll.ReLoad(file.string()));
    ASSERT_EQ(coll.GameCount(), 2u);
    EXPECT_TRUE(model.ErrorList.Empty());
    ASSERT_TRUE(GetComment(model, coll.Game(0)->Root()->Next()));
    EXPECT_EQ(*GetComment(model, coll.Game(0)->Root()->Next()), comment);

    // Read header-only as a later game, it does not end its game either.
    Load("later.pgn", BrokenTestPGNGame(1) + game + BrokenTestPGNGame(3));
    ASSERT_EQ(coll.GameCount(), 3u);
    EXPECT_TRUE(model.ErrorList.Empty());
    coll.SelectGame(1);
    ASSERT_TRUE(GetComment(model, coll.Game(1)->Root()->Next()));
    EXPECT_EQ(*GetComment(model, coll.Game(1)->Root()->Next()), comment);

    // A comment that no '}' ever closes still ends where the next game's tags begin.
    reporter.answers = {MsgAnswer::No};
    Load("open.pgn", "[Black \"Player 1\"]\r\n" + Placed({"a1"}, {}) + "\r\n1. a1-a2 {" + comment +
                         "\r\n\r\n[Black \"Player 2\"]\r\n" + Placed({"a1"}, {}) + "\r\n1. a1-a2 *\r\n");
    ASSERT_EQ(coll.GameCount(), 2u);
    EXPECT_EQ(coll.Game(1)->Tags()[SSGFDetails::Black], "Player 2");
    ASSERT_FALSE(model.ErrorList.Empty());
    EXPECT_EQ(model.ErrorList.Faults().back().kind, ReadFaultKind::OpenComment);
    EXPECT_EQ(model.ErrorList.Faults().back().kept, ReadFaultKept::UpToNextGame);
}

// An open variation ends at the next tags too, and the count of its brackets is
// one entry of the list, not a box of its own.
TEST_F(BrokenGameTest, APGNVariationLeftOpenEndsWhereTheNextTagsBegin)
{
    Load("variation.pgn", "[Black \"Player 1\"]\r\n" + Placed({"a1", "b1"}, {}) + "\r\n1. a1-a2 ( 1. b1-b2 \r\n\r\n" +
                              BrokenTestPGNGame(2) + BrokenTestPGNGame(3));
    ASSERT_EQ(coll.GameCount(), 3u);
    EXPECT_EQ(Captions(), std::vector<std::string>{"SErrorList::Display()"});
    EXPECT_EQ(coll.Game(2)->Tags()[SSGFDetails::Black], "Player 3");
}

// Text after a refused move is kept with the game, as a comment where reading
// stopped: an edit and save of the game writes it anew without losing that text,
// and the save says what became of it.
TEST_F(BrokenGameTest, TextAReaderCouldNotPlaceSurvivesAnEditAndSave)
{
    const std::string refused = "W[zaza]\r\nB[cccd]\r\nC[after the fault]";
    const fs::path file =
        Load("refused.ech", ECHGame("PB[One]\r\n" + PlacedFN({"a1"}, {}) + "XC[]", "B[aaab]\r\n" + refused + "\r\n"));
    ASSERT_FALSE(model.ErrorList.Empty());
    SGridFrame& game = *coll.Game(0);
    ASSERT_NE(game.Root()->Next(), nullptr);
    EXPECT_EQ(game.Root()->Next()->Next(), nullptr) << "the moves after the refused one are not entered";
    EditMoveRating(game, game.Root()->Next(), MoveRating::Good);
    reporter.boxes.clear();
    ASSERT_TRUE(coll.CmSave());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"SErrorList::Display()", "CmSave()"}));
    ASSERT_FALSE(model.ErrorList.Empty());
    EXPECT_EQ(model.ErrorList.Faults().back().kind, ReadFaultKind::UnplacedText);
    EXPECT_EQ(model.ErrorList.Faults().back().game, 1);

    ASSERT_TRUE(coll.ReLoad(file.string()));
    const SGridFrame& again = *coll.Game(0);
    ASSERT_TRUE(GetComment(model, again.Root()->Next()));
    EXPECT_THAT(*GetComment(model, again.Root()->Next()), HasSubstr("[ W[zaza] B[cccd] C[after the fault] ]"))
        << "its line ends as blanks";
    EXPECT_EQ(GetMoveRating(model, again.Root()->Next()), MoveRating::Good);
}

// Saved as PGN, an unread ECH game is read once, for the question about what
// PGN leaves out and for its text: the question comes first, then its reader
// faults, once, then the file is written.
TEST_F(BrokenGameTest, AnUnreadGameSavedAsPGNIsAskedAboutThenItsFaultsShownOnce)
{
    const std::string placed = PlacedFN({"a1"}, {});
    Load("unread.ech", ECHGame("PB[One]\r\n" + placed + "XS[]\r\nXC[]", "B[aaab]") + "\r\n\r\n" +
                           ECHGame("PB[Two]\r\n" + placed + "XC[]", "B[aaab]\r\nBM[1]\r\nW[zaza]\r\nB[cccd]\r\n"));
    ASSERT_FALSE(coll.Game(1)->MovesParsed());
    ASSERT_TRUE(model.ErrorList.Empty());
    reporter.boxes.clear();
    reporter.answers = {MsgAnswer::Yes, MsgAnswer::No};
    const fs::path chosen = temp / "asked.pgn";
    ASSERT_TRUE(coll.SaveAs(chosen.string(), false));
    ASSERT_EQ(Captions(), (std::vector<std::string>{"SaveAs()", "SErrorList::Display()", "SaveAs()"}));
    EXPECT_THAT(reporter.boxes[0].text, HasSubstr("Bookmarks cannot be stored using the PGN format.\r\nGame: 2."));
    EXPECT_THAT(reporter.boxes[1].text, HasSubstr(" in 1 game."));
    EXPECT_THAT(Bytes(chosen), HasSubstr("[Black \"Two\"]"));
}

// A load shows one box for all its reader faults, however many games have them;
// a file of binary bytes is refused by name before it is read as games.
TEST_F(BrokenGameTest, ALoadShowsOneBoxForItsFaultsAndRefusesBinaryBytes)
{
    std::string damaged;
    for (int i = 1; i <= 60; ++i)
        damaged += "[Black \"Player " + std::to_string(i) + "\"]\r\n" + Placed({"a1", "b1"}, {}) +
                   "\r\n1. a1-a2 ( 1. b1-b2 zz9-zz8 *\r\n\r\n";
    Load("damaged.pgn", damaged);
    ASSERT_EQ(coll.GameCount(), 60u);
    ASSERT_EQ(Captions(), std::vector<std::string>{"SErrorList::Display()"});
    EXPECT_THAT(reporter.boxes[0].text, HasSubstr("\n61 errors in 60 games.\n"))
        << "every game's brackets, and the first game's move";

    std::mt19937 generator(7);
    for (std::size_t size : {std::size_t(1) << 20, std::size_t(4) << 20}) {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = char(generator() & 0xFF);
        const fs::path file = Write("random.pgn", bytes);
        reporter.boxes.clear();
        EXPECT_FALSE(coll.ReLoad(file.string()));
        ASSERT_EQ(Captions(), std::vector<std::string>{"ReLoad()"});
        EXPECT_EQ(reporter.boxes[0].text,
                  "'" + file.string() + "'\r\n\r\nThis is not a game file: it holds binary data, not text.");
        EXPECT_EQ(coll.GameCount(), 60u) << "the open collection stays";
        EXPECT_EQ(coll.LoadedFileName(), (temp / "damaged.pgn").string());
    }
}

} // namespace
} // namespace collection_test

namespace collection_test {
namespace {

// A file another program changed since it was loaded is not replaced without
// asking: appended to, rewritten at the same size, or replaced by another file.
TEST_F(BrokenGameTest, ASaveAsksBeforeItReplacesAFileChangedByAnotherProgram)
{
    const std::string original = BrokenTestPGNGame(1) + BrokenTestPGNGame(2);
    const std::string appended = original + BrokenTestPGNGame(3);
    struct Case {
        const char* change;
        std::function<void(const fs::path&)> apply;
    } changes[] = {
        {"a game appended", [&](const fs::path& file) { WriteBytes(file, appended); }},
        {"rewritten at the same size",
         [&](const fs::path& file) {
             const auto time = fs::last_write_time(file);
             std::string same = original;
             same[same.find("Game 1")] = 'N';
             WriteBytes(file, same);
             fs::last_write_time(file, time + std::chrono::seconds(3));
         }},
        {"replaced by a copy with the old time",
         [&](const fs::path& file) {
             const auto time = fs::last_write_time(file);
             const fs::path copy = file.string() + ".new";
             fs::copy_file(file, copy);
             fs::last_write_time(copy, time);
             fs::rename(copy, file);
         }},
    };
    for (const Case& c : changes) {
        for (MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::No, MsgAnswer::Yes}) {
            SCOPED_TRACE(std::string(c.change) + ", answer " + std::to_string(int(answer)));
            const fs::path file = Load("changed.pgn", original);
            EditMoveRating(*coll.Game(0), coll.Game(0)->Root()->Next(), MoveRating::Good);
            c.apply(file);
            const std::string changed = Bytes(file);
            reporter.boxes.clear();
            reporter.answers = {answer};
            EXPECT_EQ(coll.CmSave(), answer == MsgAnswer::Yes);
            ASSERT_FALSE(reporter.boxes.empty());
            EXPECT_EQ(reporter.boxes[0].caption, "CmSave()");
            EXPECT_THAT(reporter.boxes[0].text, HasSubstr("changed by another program"));
            EXPECT_EQ(reporter.boxes[0].buttons, MsgButtons::YesNoCancel);
            EXPECT_EQ(coll.TakeSaveUnderAnotherName(), answer == MsgAnswer::No);
            if (answer != MsgAnswer::Yes) {
                EXPECT_EQ(Bytes(file), changed) << "the other program's text stays";
                EXPECT_EQ(reporter.boxes.size(), 1u);
                continue;
            }
            EXPECT_NE(Bytes(file), changed);
            // Saved, the file is as the collection left it: the next save does not ask.
            reporter.boxes.clear();
            coll.MarkModified();
            EXPECT_TRUE(coll.CmSave());
            EXPECT_EQ(Captions(), std::vector<std::string>{"CmSave()"});
            EXPECT_THAT(reporter.boxes[0].text, HasSubstr("File saved"));
        }
    }
    // Unchanged since loading: no question.
    Load("still.pgn", original);
    reporter.boxes.clear();
    coll.MarkModified();
    EXPECT_TRUE(coll.CmSave());
    EXPECT_EQ(Captions(), std::vector<std::string>{"CmSave()"});
}

} // namespace
} // namespace collection_test

namespace collection_test {
namespace {

// The one entry of the list, checked for the text between the games.
void ExpectLooseText(const SErrorList& list, int game, std::size_t line, ReadFaultKept kept, const std::string& text)
{
    ASSERT_EQ(list.Faults().size(), 1u);
    const ReadFault& fault = list.Faults()[0];
    EXPECT_EQ(fault.kind, ReadFaultKind::LooseText);
    EXPECT_EQ(fault.reader, ReadFaultReader::ECH);
    EXPECT_EQ(fault.kept, kept);
    EXPECT_EQ(fault.game, game) << "the game before the text";
    EXPECT_EQ(fault.line, line);
    EXPECT_THAT(fault.extract, ::testing::StartsWith(text)) << "the extract shows where the text starts";
    EXPECT_THAT(list.Texts().back(), ::testing::StartsWith("Error in game number " + std::to_string(game) +
                                                           " of the ECH collection, on line number " +
                                                           std::to_string(line) + ".\r\nText after the game's"));
}

std::size_t LineOf(const std::string& text, const std::string& piece)
{
    const std::size_t at = text.find(piece);
    return std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n')) + 1;
}

// A stray ')' ends an ECH game early: the moves behind it, up to the next game,
// belong to no game. The load says so once, naming the game before them; the
// text stays in the file behind that game whether the games around it are
// copied, renamed or written anew, and a save into PGN, which cannot hold it,
// names it in its question.
TEST_F(BrokenGameTest, TextAStrayBracketCutOffAnECHGameIsReportedOnceAndKept)
{
    const std::vector<std::string> games =
        Games(4, BrokenTestECHGame, [](std::string& game) { game.insert(game.find(" W["), " )"); });
    const std::string second = BrokenTestECHGame(2);
    const std::size_t move = second.find("W[");
    const std::string loose = second.substr(move, second.rfind(')') + 1 - move); // "W[cccd]\r\n)"
    ASSERT_THAT(games[1], HasSubstr("B[aaab] ) " + loose + "\r\n\r\n"));
    const std::string text = Joined(games);
    reporter.answers = {MsgAnswer::No};
    const fs::path file = Load("stray.ech", text);
    ASSERT_EQ(coll.GameCount(), 4u);
    EXPECT_EQ(Captions(), std::vector<std::string>{"SErrorList::Display()"});
    ASSERT_NO_FATAL_FAILURE(ExpectLooseText(model.ErrorList, 2, LineOf(text, loose), ReadFaultKept::AsText, loose));
    EXPECT_EQ(model.ErrorList.Faults()[0].file, file.string());

    // Read with their moves, the games say nothing more.
    for (std::size_t i : {1u, 2u, 3u, 0u}) {
        coll.SelectGame(i);
        EXPECT_TRUE(model.ErrorList.Empty()) << i;
        EXPECT_EQ(coll.Game(i)->Tags()[SSGFDetails::Black], "Player " + std::to_string(i + 1));
    }
    EXPECT_EQ(coll.Game(1)->Root()->Next()->Next(), nullptr) << "the game ends at the stray bracket";
    const std::string unchanged = coll.Save_File(false, FormatECH).value().text;
    EXPECT_THAT(unchanged, HasSubstr(games[1] + games[2] + games[3].substr(0, games[3].rfind(')') + 1)))
        << "copied as they stand, the text between them too";

    // The game after the text renamed (a new header), the game before it edited (written anew).
    coll.Game(2)->EditTag(SSGFDetails::White, "Renamed");
    EditMoveRating(*coll.Game(1), coll.Game(1)->Root()->Next(), MoveRating::Good);
    reporter.boxes.clear();
    ASSERT_TRUE(coll.CmSave());
    EXPECT_EQ(Captions(), std::vector<std::string>{"CmSave()"});
    const std::string saved = Bytes(file);
    EXPECT_THAT(saved, HasSubstr(")\r\n\r\n" + loose + "\r\n\r\n(\r\nGM["));
    reporter.boxes.clear();
    ASSERT_TRUE(coll.ReLoad(file.string()));
    ASSERT_EQ(coll.GameCount(), 4u);
    ASSERT_NO_FATAL_FAILURE(ExpectLooseText(model.ErrorList, 2, LineOf(saved, loose), ReadFaultKept::AsText, loose));
    EXPECT_EQ(coll.Game(2)->Tags()[SSGFDetails::White], "Renamed");
    coll.SelectGame(1);
    EXPECT_EQ(GetMoveRating(model, coll.Game(1)->Root()->Next()), MoveRating::Good);

    // Into PGN the text cannot go: the question names it and its game first.
    reporter.boxes.clear();
    reporter.answers = {MsgAnswer::No};
    const fs::path pgn = temp / "stray.pgn";
    EXPECT_FALSE(coll.SaveAs(pgn.string(), false));
    ASSERT_EQ(Captions(), std::vector<std::string>{"SaveAs()"});
    EXPECT_EQ(reporter.boxes[0].text,
              "Warning.\r\n\r\nText before or after a game that belongs to no game cannot be stored using the PGN "
              "format.\r\nGame: 2.\r\n\r\nDo you wish to continue?");
    EXPECT_FALSE(fs::exists(pgn));

    // Moves cut off with their branches and a comment that holds brackets, some
    // at a line's start, still end where the next game begins.
    const std::string branched =
        ECHGame("PB[Player 2]\r\n" + PlacedFN({"a1"}, {"c3"}) + "XC[]",
                "B[aaab] ) W[cccd]\r\nC[see (a) and\r\n(b)]\r\n( B[abac] )\r\n( B[abad] )\r\n") +
        "\r\n\r\n";
    reporter.answers = {MsgAnswer::No};
    Load("branched.ech", games[0] + branched + games[2]);
    EXPECT_EQ(Blacks(), (std::vector<std::string>{"Player 1", "Player 2", "Player 3"}));
    ASSERT_NO_FATAL_FAILURE(
        ExpectLooseText(model.ErrorList, 2, LineOf(games[0] + branched, "W[cccd]"), ReadFaultKept::AsText, "W[cccd]"));
}

// A stray ')' inside the first of a junction's branches ends the game early: the
// branches after it are no game of their own but text of the game that holds the
// stray bracket, named once and kept behind it; every later game keeps its number.
TEST_F(BrokenGameTest, BranchesAStrayBracketCutOffAreNoGameOfTheirOwn)
{
    std::vector<std::string> games = Games(4, BrokenTestECHGame, [](std::string&) {});
    const std::string cutOff = "( W[cccd] ))";
    games[1] = ECHGame("PB[Player 2]\r\n" + PlacedFN({"a1"}, {"b3", "c3"}) + "XC[]",
                       "B[aaab]\r\n( W[bcbd] ) B[abac] )\r\n( W[cccd] )") +
               "\r\n\r\n";
    ASSERT_THAT(games[1], HasSubstr(cutOff + "\r\n\r\n"));
    const std::string text = Joined(games);
    reporter.answers = {MsgAnswer::No};
    const fs::path file = Load("branches.ech", text);
    EXPECT_EQ(Blacks(), (std::vector<std::string>{"Player 1", "Player 2", "Player 3", "Player 4"}));
    ASSERT_NO_FATAL_FAILURE(
        ExpectLooseText(model.ErrorList, 2, LineOf(text, cutOff), ReadFaultKept::AsText, cutOff));
    for (std::size_t i : {1u, 2u, 3u}) {
        coll.SelectGame(i);
        EXPECT_TRUE(model.ErrorList.Empty()) << i;
    }
    EXPECT_THAT(coll.Save_File(false, FormatECH).value().text, HasSubstr(games[1] + games[2]))
        << "copied as they stand, the cut-off branch too";

    EditMoveRating(*coll.Game(1), coll.Game(1)->Root()->Next(), MoveRating::Good);
    ASSERT_TRUE(coll.CmSave());
    const std::string saved = Bytes(file);
    EXPECT_THAT(saved, HasSubstr(")\r\n\r\n" + cutOff + "\r\n\r\n(\r\nGM["));
    reporter.answers = {MsgAnswer::No};
    ASSERT_TRUE(coll.ReLoad(file.string()));
    EXPECT_EQ(coll.GameCount(), 4u);
    ASSERT_NO_FATAL_FAILURE(
        ExpectLooseText(model.ErrorList, 2, LineOf(saved, cutOff), ReadFaultKept::AsText, cutOff));

    // Games without a header, one after another, are still games.
    model.ErrorList.Clear();
    EXPECT_EQ(coll.ReadGames("(;B[aaab])\r\n(;B[abac])\r\n( B[acad] )", FormatECH, "plain.ech").size(), 3u);
    for (const ReadFault& fault : model.ErrorList.Faults())
        EXPECT_NE(fault.kind, ReadFaultKind::LooseText);
}

// A remark in brackets before the first game is no game: it belongs to the text
// before the first game, and the first game is the file's first true one.
TEST_F(BrokenGameTest, ARemarkInBracketsBeforeTheFirstGameIsNoGame)
{
    const std::string remark = "(a remark in brackets)\r\nNotes.\r\n\r\n";
    reporter.answers = {MsgAnswer::No};
    Load("remark.ech", remark + BrokenTestECHGame(1) + BrokenTestECHGame(2));
    EXPECT_EQ(Blacks(), (std::vector<std::string>{"Player 1", "Player 2"}));
    ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
    EXPECT_EQ(model.ErrorList.Faults()[0].kind, ReadFaultKind::LeadingText);
    EXPECT_THAT(model.ErrorList.Faults()[0].extract, ::testing::StartsWith("(a remark in brackets)\r\nNotes."));
    EXPECT_THAT(coll.Save_File(false, FormatECH).value().text, ::testing::StartsWith(remark + "(\r\nGM["));
}

// A game's bracket that stands behind a word or a note on its line still opens
// the first game: only the text before it belongs to no game.
TEST_F(BrokenGameTest, TheFirstGameStartsAtItsBracketWhereverItStands)
{
    const std::string text = "x " + BrokenTestECHGame(1) + BrokenTestECHGame(2);
    reporter.answers = {MsgAnswer::No};
    const fs::path file = Load("word.ech", text);
    EXPECT_EQ(Blacks(), (std::vector<std::string>{"Player 1", "Player 2"}));
    ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
    EXPECT_EQ(model.ErrorList.Faults()[0].kind, ReadFaultKind::LeadingText);
    EXPECT_THAT(model.ErrorList.Faults()[0].extract, ::testing::StartsWith("x (\r\nGM["));
    SGridFrame& first = *coll.Game(0);
    ASSERT_NE(first.Root()->Next(), nullptr);
    ASSERT_NE(first.Root()->Next()->Next(), nullptr);
    EditMoveRating(first, first.Root()->Next(), MoveRating::Good);
    ASSERT_TRUE(coll.CmSave());
    EXPECT_THAT(Bytes(file), ::testing::StartsWith("x (\r\nGM["));
    reporter.answers = {MsgAnswer::No};
    ASSERT_TRUE(coll.ReLoad(file.string()));
    EXPECT_EQ(Blacks(), (std::vector<std::string>{"Player 1", "Player 2"}));
    EXPECT_EQ(GetMoveRating(model, coll.Game(0)->Root()->Next()), MoveRating::Good);
}

// Text after the last game is kept behind it the same way. An import, which
// writes its games anew and keeps no file text, leaves it out and says so.
TEST_F(BrokenGameTest, TextAfterTheLastECHGameIsKeptBehindItOrNamedAsLeftOut)
{
    const std::string words = "words that hold no game";
    const std::string text = BrokenTestECHGame(1) + BrokenTestECHGame(2) + words + "\r\n";
    reporter.answers = {MsgAnswer::No};
    const fs::path file = Load("after.ech", text);
    ASSERT_EQ(coll.GameCount(), 2u);
    ASSERT_NO_FATAL_FAILURE(ExpectLooseText(model.ErrorList, 2, LineOf(text, words), ReadFaultKept::AsText, words));
    EXPECT_THAT(model.ErrorList.Texts().back(),
                HasSubstr("it is kept after the game when the collection is saved as ECH."));

    coll.SelectGame(1);
    EditMoveRating(*coll.Game(1), coll.Game(1)->Root()->Next(), MoveRating::Good);
    ASSERT_TRUE(coll.CmSave());
    EXPECT_THAT(Bytes(file), ::testing::EndsWith(")\r\n\r\n" + words + "\r\n")) << "as the file ends";
    ASSERT_TRUE(coll.ReLoad(file.string()));
    ASSERT_NO_FATAL_FAILURE(
        ExpectLooseText(model.ErrorList, 2, LineOf(Bytes(file), words), ReadFaultKept::AsText, words));

    model.ErrorList.Clear();
    const auto imported = coll.ReadGames(text, FormatECH, "after.ech");
    EXPECT_EQ(imported.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(ExpectLooseText(model.ErrorList, 2, LineOf(text, words), ReadFaultKept::LeftOut, words));
    EXPECT_THAT(model.ErrorList.Texts().back(), HasSubstr("it was left out."));
}

// Text before the first ECH game (notes, a title, "(see below)" in them) is no
// game: the load says so once and the first game is the file's first true game.
// The text stays before that game whether it is copied or written anew; a save
// into PGN names it, and an import leaves it out and says so.
TEST_F(BrokenGameTest, TextBeforeTheFirstECHGameIsReportedOnceAndKept)
{
    const std::string notes = "Club games (see below)\r\nkept by the arbiter";
    const std::string text = notes + "\r\n\r\n" + BrokenTestECHGame(1) + BrokenTestECHGame(2);
    reporter.answers = {MsgAnswer::No};
    const fs::path file = Load("notes.ech", text);
    ASSERT_EQ(coll.GameCount(), 2u);
    EXPECT_EQ(Blacks(), (std::vector<std::string>{"Player 1", "Player 2"}));
    auto expectNotes = [&](ReadFaultKept kept) {
        ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
        const ReadFault& fault = model.ErrorList.Faults()[0];
        EXPECT_EQ(fault.kind, ReadFaultKind::LeadingText);
        EXPECT_EQ(fault.kept, kept);
        EXPECT_EQ(fault.line, 1u);
        EXPECT_THAT(fault.extract, HasSubstr("Club games (see below)"));
        EXPECT_THAT(model.ErrorList.Texts().back(),
                    ::testing::StartsWith("Error in the ECH collection, on line number 1.\r\nText before the first "
                                          "game belongs to no game and was not read; "));
    };
    ASSERT_NO_FATAL_FAILURE(expectNotes(ReadFaultKept::AsText));
    for (std::size_t i : {1u, 0u}) {
        coll.SelectGame(i);
        EXPECT_TRUE(model.ErrorList.Empty()) << "said once";
    }

    const std::string copied = coll.Save_File(false, FormatECH).value().text;
    EXPECT_THAT(copied, ::testing::StartsWith(notes + "\r\n\r\n(\r\nGM[")) << "copied as it stands";
    EXPECT_EQ(copied.find(notes, 1), std::string::npos) << "once";
    EditMoveRating(*coll.Game(0), coll.Game(0)->Root()->Next(), MoveRating::Good);
    ASSERT_TRUE(coll.CmSave());
    const std::string saved = Bytes(file);
    EXPECT_THAT(saved, ::testing::StartsWith(notes + "\r\n\r\n(")) << "before the game written anew";
    ASSERT_TRUE(coll.ReLoad(file.string()));
    ASSERT_EQ(coll.GameCount(), 2u);
    ASSERT_NO_FATAL_FAILURE(expectNotes(ReadFaultKept::AsText));
    coll.SelectGame(0);
    EXPECT_EQ(GetMoveRating(model, coll.Game(0)->Root()->Next()), MoveRating::Good);

    reporter.boxes.clear();
    reporter.answers = {MsgAnswer::No};
    EXPECT_FALSE(coll.SaveAs((temp / "notes.pgn").string(), false));
    ASSERT_EQ(Captions(), std::vector<std::string>{"SaveAs()"});
    EXPECT_THAT(reporter.boxes[0].text, HasSubstr("Text before or after a game that belongs to no game cannot be "
                                                  "stored using the PGN format.\r\nGame: 1."));

    model.ErrorList.Clear();
    EXPECT_EQ(coll.ReadGames(text, FormatECH, "notes.ech").size(), 2u);
    ASSERT_NO_FATAL_FAILURE(expectNotes(ReadFaultKept::LeftOut));
    EXPECT_THAT(model.ErrorList.Texts().back(), HasSubstr("it was left out."));
}

// In PGN the text after a game is that game's own: its words are moves that
// cannot be entered, reported with the game, the line and an extract when the
// game is read, and kept as a comment when the game is written anew.
TEST_F(BrokenGameTest, TextAfterAPGNGameIsReportedWithItsGameAndKeptAsAComment)
{
    const std::vector<std::string> games =
        Games(3, BrokenTestPGNGame, [](std::string& game) { game += "loose words\r\n\r\n"; });
    const std::string text = Joined(games);
    const fs::path file = Load("loose.pgn", text);
    ASSERT_EQ(coll.GameCount(), 3u);
    EXPECT_TRUE(model.ErrorList.Empty()) << "a header-only read enters no moves";
    reporter.answers = {MsgAnswer::No};
    coll.SelectGame(1);
    ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
    const ReadFault& fault = model.ErrorList.Faults()[0];
    EXPECT_EQ(fault.kind, ReadFaultKind::MoveRefused);
    EXPECT_EQ(fault.game, 2);
    EXPECT_EQ(fault.line, LineOf(text, "loose words"));
    EXPECT_THAT(fault.extract, HasSubstr("{note} *\r\n\r\nloose words"));

    EditMoveRating(*coll.Game(1), coll.Game(1)->Root()->Next(), MoveRating::Good);
    ASSERT_TRUE(coll.CmSave());
    ASSERT_TRUE(coll.ReLoad(file.string()));
    coll.SelectGame(1);
    const auto comment = GetComment(model, coll.Game(1)->Root()->Next()->Next());
    ASSERT_TRUE(comment);
    EXPECT_THAT(*comment, HasSubstr("[ loose words"));
}

} // namespace
} // namespace collection_test
