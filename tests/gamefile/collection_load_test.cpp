#include "collection_support.h"
#include "support/collection_stand_in.h"

#include "game/annotation_edits.h"
#include "gamefile/file_format.h"

#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <utility>

namespace collection_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The collection's state is read through accessors and changed through its
// operations (load, save, select, mark modified); what stays open is the
// configuration handed in.
template <class Collection>
concept CollectionStateOpen =
    requires(Collection& c) { c.currentIndex; } || requires(Collection& c) { c.keptText; } ||
    requires(Collection& c) { c.hasKeptText; } || requires(Collection& c) { c.format; } ||
    requires(Collection& c) { c.loadedFileName; } || requires(Collection& c) { c.loadedStamp; } ||
    requires(Collection& c) { c.saveUnderAnotherName; } || requires(Collection& c) { c.modified; } ||
    requires(Collection& c) { c.LoadedCurrentGameId; };
static_assert(!CollectionStateOpen<GameCollection>);
// Whether there is a kept text is the text itself: one fact.
static_assert(std::is_same_v<decltype(std::declval<const GameCollection&>().KeptText()),
                             const std::optional<std::string>&>);

class CollectionLoadTest : public CollectionTest {
protected:
    // The file is refused as no game file, with the one box that says so.
    void ExpectRefused(const fs::path& file)
    {
        reporter.boxes.clear();
        EXPECT_FALSE(coll.ReLoad(file.string(), true));
        ASSERT_EQ(Captions(), std::vector<std::string>{"ReLoad()"});
        EXPECT_EQ(reporter.boxes[0].text,
                  "'" + file.string() + "'\r\n\r\nFile is not recognised as being either a PGN or ECH file");
    }
};

TEST_F(CollectionLoadTest, APGNFileIsCutIntoGamesAndOnlyTheFirstIsRead)
{
    const fs::path file = Load("three.pgn", ThreePGNGames);
    EXPECT_EQ(coll.Format(), FormatPGN);
    EXPECT_EQ(coll.LoadedFileName(), file.string());
    EXPECT_FALSE(coll.IsModified());
    EXPECT_EQ(coll.KeptText(), ThreePGNGames) << "the text is kept as read";
    EXPECT_EQ(recent, std::vector<std::string>{file.string()});
    ASSERT_EQ(coll.GameCount(), 3u);
    EXPECT_EQ(coll.CurrentIndex(), 0u);
    EXPECT_THAT(Blacks(), ElementsAre("Ann", "Cy", "Di"));

    // A slice runs from the game's '[' to the next game's '[': the blank lines
    // between games belong to the game before them.
    const std::size_t second = ThreePGNGames.find("[Event \"Second\"]");
    const std::size_t third = ThreePGNGames.find("[Event \"Third\"]");
    EXPECT_EQ(Slice(*coll.Game(0)), ThreePGNGames.substr(4, second - 4));
    EXPECT_EQ(Slice(*coll.Game(1)), ThreePGNGames.substr(second, third - second));
    EXPECT_EQ(Slice(*coll.Game(2)), ThreePGNGames.substr(third));
    EXPECT_EQ(coll.Game(1)->LazyRead().headerLength, ThreePGNGames.find("{Second root}") - second)
        << "the tags and the blank line";
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(coll.Game(i)->StateFlags(), StateUnchanged) << i;

    EXPECT_TRUE(coll.Game(0)->MovesParsed());
    EXPECT_NE(coll.Game(0)->Root()->Next(), nullptr);
    EXPECT_FALSE(coll.Game(1)->MovesParsed());
    EXPECT_EQ(coll.Game(1)->Root()->Next(), nullptr);
    EXPECT_FALSE(coll.Game(2)->MovesParsed());

    // Showing a game builds its moves; its tags and flags stay.
    coll.SelectGame(1);
    EXPECT_EQ(coll.CurrentIndex(), 1u);
    SGridFrame& shown = *coll.Game(1);
    EXPECT_TRUE(shown.MovesParsed());
    ASSERT_NE(shown.Root()->Next(), nullptr);
    ASSERT_NE(shown.Root()->Next()->Next(), nullptr);
    EXPECT_EQ(shown.Root()->Next()->Next()->Next(), nullptr);
    EXPECT_EQ(shown.Tags()[SSGFDetails::Event], "Second");
    EXPECT_EQ(shown.StateFlags(), StateUnchanged);
    ASSERT_TRUE(GetComment(model, shown.Root()));
    EXPECT_EQ(*GetComment(model, shown.Root()), "Second root");
    EXPECT_THAT(game_invariants::CheckCollection(model), ::testing::IsEmpty());
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(CollectionLoadTest, AnECHFileIsCutAtItsBracketsAndXSMakesAGameCurrent)
{
    const std::string text = ThreeECHGames();
    Load("three.ech", text);
    EXPECT_EQ(coll.Format(), FormatECH);
    ASSERT_EQ(coll.GameCount(), 3u);
    EXPECT_THAT(Blacks(), ElementsAre("Ann", "Cy", "Di"));

    // A slice runs from '(' to its closing ')'; the blanks after it belong to no game.
    std::size_t from = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t open = text.find("(\r\nGM[", from);
        const std::size_t close = i + 1 < 3 ? text.find("(\r\nGM[", open + 1) : text.size();
        const std::size_t end = text.rfind(')', close) + 1;
        EXPECT_EQ(coll.Game(i)->LazyRead().textOffset, open) << i;
        EXPECT_EQ(coll.Game(i)->LazyRead().textLength, end - open) << i;
        from = end;
    }

    // The game marked current with XS is read completely and becomes current, as does the first.
    EXPECT_EQ(coll.CurrentIndex(), 2u);
    EXPECT_EQ(coll.LoadedCurrentGameId(), coll.Game(2)->Id());
    EXPECT_TRUE(coll.Game(0)->MovesParsed());
    EXPECT_FALSE(coll.Game(1)->MovesParsed());
    EXPECT_TRUE(coll.Game(2)->MovesParsed());
    EXPECT_NE(coll.Game(2)->Root()->Next(), nullptr);

    coll.SelectGame(1);
    SGridFrame& second = *coll.Game(1);
    EXPECT_TRUE(second.MovesParsed());
    EXPECT_TRUE(second.Root()->Next() && (second.Root()->Next()->flags & FlagJunction)) << "a junction with an alternative";
    EXPECT_EQ(second.Tags()[SSGFDetails::Black], "Cy");
    EXPECT_THAT(game_invariants::CheckCollection(model), ::testing::IsEmpty());
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(CollectionLoadTest, ATextNamingHnefataflFirstIsKeptAsPGN)
{
    Load("named.txt", "[Variant \"Hnefatafl\"]\r\n[Black \"X\"]\r\n" + Placed({"a1"}, {}) + "\r\n1. a1-a2 *\r\n");
    EXPECT_EQ(coll.Format(), FormatPGN);
    EXPECT_EQ(coll.Game(0)->Tags()[SSGFDetails::Black], "X");
}

// Every way a load can fail before the open collection is discarded.
TEST_F(CollectionLoadTest, AFailedOrCancelledLoadLeavesTheEditedCollectionAsItWas)
{
    const fs::path loaded = Load("three.pgn", ThreePGNGames);
    Write("empty.pgn", "");
    Write("nothing.pgn", std::string("\0\0\xFF\xFE\0", 5));
    Write("other.pgn", "[Event \"Other\"]\r\n" + Placed({"a1"}, {}) + "\r\n1. a1-a2 *\r\n");
    coll.SelectGame(1);
    coll.Game(1)->EditTag(SSGFDetails::White, "edited");
    coll.MarkModified();

    struct Case {
        const char* name;
        std::function<bool()> load;
        std::vector<MsgAnswer> answers;
        std::vector<std::string> captions;
        std::string lastText;
    };
    const std::string other = (temp / "other.pgn").string();
    const Case cases[] = {
        {"the open question answered No", [&] { return coll.ConfirmLoadNew(); }, {MsgAnswer::No}, {"Load()"},
         "Unsaved changes will be lost.\r\nDo you wish to load a new game file?"},
        {"the reload question answered No", [&] { return coll.Load(loaded.string(), true); }, {MsgAnswer::No},
         {"Load()"}, "The file '" + loaded.string() + "' is currently loaded\n\nDo you wish to reload from disk?"},
        {"the discard question answered No", [&] { return coll.ReLoad(other); }, {MsgAnswer::No}, {"ReLoad()"},
         "Unsaved changes will be lost.\r\nDo you wish to load the file?"},
        {"a reload without changes answered No", [&] {
             CollectionStandIn::SetUnmodified(coll);
             const bool result = coll.CmReLoad();
             coll.MarkModified();
             return result;
         }, {MsgAnswer::No}, {"CmReLoad()"}, "No changes have been detected.\n\nDo you wish to reload?"},
        {"no name", [&] { return coll.Load("", true); }, {}, {"Load()"}, "Unable to Load - No filename"},
        {"no name to reload", [&] { return coll.ReLoad("", true); }, {}, {"ReLoad()"},
         "Unable to proceed - No filename"},
        {"a missing file", [&] { return coll.Load((temp / "missing.pgn").string(), true); }, {}, {"CreateFile()"},
         ""},
        {"an empty file", [&] { return coll.Load((temp / "empty.pgn").string(), true); }, {}, {"Load_File()"},
         "'" + (temp / "empty.pgn").string() + "'\n\nZero bytes read: the file is empty."},
        {"only dropped bytes", [&] { return coll.Load((temp / "nothing.pgn").string(), true); }, {}, {"ReLoad()"},
         "'" + (temp / "nothing.pgn").string() + "'\r\n\r\nFile is not recognised as being either a PGN or ECH file"},
    };

    std::vector<const SGridFrame*> games;
    for (std::size_t i = 0; i < coll.GameCount(); ++i)
        games.push_back(coll.Game(i));
    const Board board = Shown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.boxes.clear();
        reporter.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_FALSE(c.load());
        EXPECT_EQ(Captions(), c.captions);
        if (!c.lastText.empty() && !reporter.boxes.empty()) {
            EXPECT_EQ(reporter.boxes.back().text, c.lastText);
        }
        EXPECT_TRUE(coll.IsModified());
        EXPECT_EQ(coll.LoadedFileName(), loaded.string());
        EXPECT_EQ(coll.KeptText(), ThreePGNGames);
        EXPECT_EQ(coll.Format(), FormatPGN);
        EXPECT_EQ(coll.CurrentIndex(), 1u);
        EXPECT_EQ(Shown(), board);
        ASSERT_EQ(coll.GameCount(), games.size());
        for (std::size_t i = 0; i < games.size(); ++i)
            EXPECT_EQ(coll.Game(i), games[i]);
        EXPECT_EQ(coll.Game(1)->Tags()[SSGFDetails::White], "edited");
    }

    // Agreeing to lose the changes loads the file and clears the flag.
    reporter.boxes.clear();
    EXPECT_TRUE(coll.Load(other, true));
    EXPECT_TRUE(reporter.boxes.empty());
    EXPECT_FALSE(coll.IsModified());
    EXPECT_EQ(coll.LoadedFileName(), other);
    ASSERT_EQ(coll.GameCount(), 1u);
    EXPECT_EQ(coll.Game(0)->Tags()[SSGFDetails::Event], "Other");
}

TEST_F(CollectionLoadTest, ReloadingTheLoadedFileAsksAndReadsItAgain)
{
    const fs::path file = Load("three.pgn", ThreePGNGames);
    WriteBytes(file, "[Event \"Changed on disk\"]\r\n" + Placed({"a1"}, {}) + "\r\n1. a1-a2 *\r\n");
    EXPECT_TRUE(coll.Load(file.string(), true));
    ASSERT_EQ(Captions(), std::vector<std::string>{"Load()"});
    EXPECT_EQ(coll.Game(0)->Tags()[SSGFDetails::Event], "Changed on disk");

    reporter.boxes.clear();
    coll.MarkModified();
    reporter.answers = {MsgAnswer::Yes};
    EXPECT_TRUE(coll.CmReLoad());
    EXPECT_EQ(Captions(), std::vector<std::string>{"ReLoad()"}) << "a modified collection asks about its changes";
    EXPECT_FALSE(coll.IsModified());
}

// Words of random letters, a blank between them and a line end now and then:
// a text of no game, at least `bytes` long.
std::string RandomWords(std::size_t bytes)
{
    std::mt19937 generator(7);
    std::string text;
    while (text.size() < bytes) {
        for (std::size_t i = 1 + generator() % 9; i > 0; --i)
            text += char('a' + generator() % 26);
        text += generator() % 12 == 0 ? "\r\n" : " ";
    }
    return text;
}

// A file whose first megabyte shows no game is refused as no game file before
// the open collection goes: it is not taken as the collection's file, and the
// collection, its file name and the recent files stay as they were.
TEST_F(CollectionLoadTest, AFileWhoseFirstMegabyteShowsNoGameIsRefusedAndTheCollectionStays)
{
    const fs::path loaded = Load("three.pgn", ThreePGNGames);
    coll.SelectGame(1);
    coll.MarkModified();
    const std::vector<SGridFrame*> games{coll.Game(0), coll.Game(1), coll.Game(2)};
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"0xFF bytes", std::string(GameLookLength + 1, '\xFF')},
        {"words", RandomWords(GameLookLength + 1)},
        {"a short text of words", "no game in here\r\n"},
        {"blanks", "\r\n \r\n"},
        {"an ECH name without a game", "GM[Tablut] but no bracket"},
        // The game comes too late to be seen.
        {"a game behind a megabyte of words", RandomWords(GameLookLength) + "\r\n\r\n" + ThreePGNGames},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefused(Write("nogame.pgn", c.bytes));
        EXPECT_EQ(coll.LoadedFileName(), loaded.string());
        EXPECT_EQ(recent, std::vector<std::string>{loaded.string()});
        EXPECT_EQ(coll.KeptText(), ThreePGNGames);
        EXPECT_EQ(coll.Format(), FormatPGN);
        EXPECT_TRUE(coll.IsModified());
        EXPECT_EQ(coll.CurrentIndex(), 1u);
        ASSERT_EQ(coll.GameCount(), games.size());
        for (std::size_t i = 0; i < games.size(); ++i)
            EXPECT_EQ(coll.Game(i), games[i]);
    }
}

// What shows a game in the first megabyte is read as before, however long the
// text after it: a game behind junk (the junk holds no tag and no move: it is
// no game, and is named once), a tag pair before a long text, ECH games far apart.
TEST_F(CollectionLoadTest, AFileWhoseFirstMegabyteShowsAGameIsRead)
{
    const std::string words = RandomWords(GameLookLength);
    const std::string ech = ThreeECHGames();
    const struct {
        const char* name;
        std::string bytes;
        std::size_t games;
        std::string lastBlack;
    } cases[] = {
        {"a game behind junk", words.substr(0, GameLookLength - 1000) + "\r\n\r\n" + ThreePGNGames, 3, "Di"},
        {"a tag pair before a megabyte of words", "[Black \"Words\"]\r\n\r\n" + words, 1, "Words"},
        {"ECH games around a megabyte of blanks", ech + std::string(GameLookLength, ' ') + ech, 6, "Di"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.boxes.clear();
        reporter.answers = {MsgAnswer::No, MsgAnswer::No};
        const fs::path file = Load("games.pgn", c.bytes);
        EXPECT_EQ(coll.LoadedFileName(), file.string());
        ASSERT_EQ(coll.GameCount(), c.games);
        EXPECT_EQ(coll.Game(c.games - 1)->Tags()[SSGFDetails::Black], c.lastBlack);
        EXPECT_EQ(coll.KeptText(), c.bytes);
    }
}

// Text before a PGN collection's first game that holds no tag and no move (a
// note, a '%' line, a comment) is no game: it is named once, as for ECH. Byte-
// order marks (two at the start, one where `cat` joined two files) are blank
// space. Every game reads as without them, its moves too when it is shown.
TEST_F(CollectionLoadTest, TextBeforeThePGNGamesAndByteOrderMarksMakeNoGame)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::string note = "Club games of the autumn cup 2024, round 1 to 3";
    const std::size_t second = ThreePGNGames.find("[Event \"Second\"]");
    const std::string firstFile = ThreePGNGames.substr(0, second);
    const std::string rest = ThreePGNGames.substr(second);
    const std::string firstUnended = firstFile.substr(0, firstFile.find_last_not_of("\r\n") + 1);
    const struct {
        const char* name;
        std::string text;
        std::string leading; // the start of the text named, none when empty
    } cases[] = {
        {"a note line", note + "\r\n" + ThreePGNGames, note},
        {"a '%' line", "% " + note + "\r\n" + ThreePGNGames, "% " + note},
        {"a '%' line and a note", "%AP[x]\n" + note + "\n\n" + ThreePGNGames, "%AP[x]"},
        {"a comment", "{" + note + "}\r\n\r\n" + ThreePGNGames, "{" + note},
        {"a mark and a note", mark + mark + note + "\r\n" + ThreePGNGames, note},
        {"two marks at the start", mark + mark + ThreePGNGames, ""},
        {"marks on empty lines at the start", "\r\n" + mark + "\r\n" + mark + ThreePGNGames.substr(4), ""},
        {"two marks before the first tag", mark + mark + ThreePGNGames.substr(4), ""},
        {"a mark before game 2", firstFile + mark + rest, ""},
        {"a mark before game 2 after a line without its end", firstUnended + mark + rest, ""},
        {"marks on the empty lines between games", firstUnended + "\r\n" + mark + "\r\n" + mark + rest, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.boxes.clear();
        reporter.answers = {MsgAnswer::No};
        Load("marked.pgn", c.text);
        EXPECT_EQ(coll.GameCount(), 3u);
        if (coll.GameCount() != 3u)
            continue;
        EXPECT_THAT(Blacks(), ElementsAre("Ann", "Cy", "Di"));
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(coll.Game(i)->Tags()[SSGFDetails::Event],
                      std::vector<std::string>({"First", "Second", "Third"})[i]);
        if (c.leading.empty()) {
            EXPECT_TRUE(model.ErrorList.Empty());
        } else {
            EXPECT_EQ(model.ErrorList.Faults().size(), 1u);
            if (model.ErrorList.Faults().size() != 1u)
                continue;
            const ReadFault& fault = model.ErrorList.Faults()[0];
            EXPECT_EQ(fault.kind, ReadFaultKind::LeadingText);
            EXPECT_EQ(fault.reader, ReadFaultReader::PGN);
            EXPECT_EQ(fault.game, 1);
            EXPECT_THAT(fault.extract, ::testing::StartsWith(c.leading));
            EXPECT_THAT(ReadFaultText(fault), HasSubstr("Error in the PGN collection"));
        }
        // Each game's moves read as they are written, the first at the load, the others when shown.
        for (std::size_t i = 0; i < 3; ++i) {
            coll.SelectGame(i);
            const SMoveNode* last = coll.Game(i)->Root();
            std::size_t plies = 0;
            for (; last->Next(); last = last->Next())
                ++plies;
            EXPECT_EQ(plies, std::vector<std::size_t>({3, 2, 1})[i]) << i;
        }
        EXPECT_TRUE(model.ErrorList.Empty() || !c.leading.empty());
    }
}

std::string Lines(std::size_t count)
{
    std::string lines;
    for (std::size_t i = 0; i < count; ++i)
        lines += "\r\n";
    return lines;
}

// An ECH collection reads as one however its first game is preceded or its
// header ordered: empty lines, a note line, GM behind the other properties. The
// note is named once; empty lines need no word. An edit of the first game and
// a save write every game back.
TEST_F(CollectionLoadTest, AnECHFileIsReadWhereverItsFirstGameStarts)
{
    const std::string games = ThreeECHGames();
    const std::string gm = "GM[" + DefaultVariantName() + "]\r\n";
    std::string lateGM = games;
    lateGM.erase(lateGM.find(gm), gm.size());
    lateGM.insert(lateGM.find("PW[Bo]\r\n") + 8, "AP[Ulmar:18]\r\nRE[1-0]\r\nEV[Autumn cup 2026 of the club, first round, board two]\r\n" + gm);
    ASSERT_GT(lateGM.find(gm), 100u);
    const std::string note =
        "Club games of the autumn cup, as the arbiter kept them; the last round is still missing.";
    const struct {
        const char* name;
        std::string text;
        bool noted;
    } cases[] = {
        {"60 empty lines", Lines(60) + games, false},
        {"150 empty lines", Lines(150) + games, false},
        {"a note line", note + "\r\n" + games, true},
        {"GM behind the other header properties", lateGM, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.boxes.clear();
        reporter.answers = {MsgAnswer::No};
        const fs::path file = Load("late.ech", c.text);
        EXPECT_EQ(coll.Format(), FormatECH);
        ASSERT_EQ(coll.GameCount(), 3u);
        EXPECT_THAT(Blacks(), ElementsAre("Ann", "Cy", "Di"));
        if (c.noted) {
            ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
            EXPECT_EQ(model.ErrorList.Faults()[0].kind, ReadFaultKind::LeadingText);
            EXPECT_THAT(model.ErrorList.Faults()[0].extract, ::testing::StartsWith(note));
        } else {
            EXPECT_TRUE(model.ErrorList.Empty());
        }
        coll.SelectGame(0);
        SGridFrame& first = *coll.Game(0);
        ASSERT_NE(first.Root()->Next(), nullptr);
        EXPECT_NE(first.Root()->Next()->Next(), nullptr);
        ASSERT_TRUE(EditComment(first, first.Root(), "edited"));
        ASSERT_TRUE(coll.CmSave());
        ASSERT_TRUE(coll.ReLoad(file.string()));
        EXPECT_EQ(coll.Format(), FormatECH);
        EXPECT_THAT(Blacks(), ElementsAre("Ann", "Cy", "Di"));
        coll.SelectGame(0);
        ASSERT_TRUE(GetComment(model, coll.Game(0)->Root()));
        EXPECT_EQ(*GetComment(model, coll.Game(0)->Root()), "edited");
        coll.SelectGame(1);
        EXPECT_NE(coll.Game(1)->Root()->Next(), nullptr);
    }
}

// Blank space before the first game does not count against a file: a PGN or an
// ECH collection behind more than a megabyte of empty lines reads whole. A file
// whose first megabyte after its blank space shows no game is refused as before.
TEST_F(CollectionLoadTest, BlankSpaceBeforeTheGamesDoesNotCountAgainstAFile)
{
    const std::string blank = Lines(600 * 1024);
    ASSERT_GT(blank.size(), GameLookLength);
    const struct {
        const char* name;
        std::string bytes;
        GameFileFormat format;
    } read[] = {
        {"PGN", blank + ThreePGNGames, FormatPGN},
        {"ECH", blank + ThreeECHGames(), FormatECH},
    };
    for (const auto& c : read) {
        SCOPED_TRACE(c.name);
        reporter.boxes.clear();
        const fs::path file = Load("blank.pgn", c.bytes);
        EXPECT_TRUE(reporter.boxes.empty());
        EXPECT_EQ(coll.Format(), c.format);
        EXPECT_EQ(coll.KeptText(), c.bytes);
        EXPECT_THAT(Blacks(), ElementsAre("Ann", "Cy", "Di"));
        EXPECT_EQ(coll.Game(0)->LazyRead().textOffset, c.bytes.find_first_not_of("\r\n"));
    }
    const std::string loaded = *coll.KeptText();
    const struct {
        const char* name;
        std::string bytes;
    } refused[] = {
        {"only blank space", blank + " \t"},
        {"a megabyte of words behind it", blank + RandomWords(GameLookLength) + "\r\n\r\n" + ThreePGNGames},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        ExpectRefused(Write("nogame.pgn", c.bytes));
        EXPECT_EQ(coll.KeptText(), loaded);
    }
}

TEST_F(CollectionLoadTest, CuttingThatStopsEarlyIsListedWithTheGameNumberAndOffset)
{
    const std::string first = ECHGame("PB[Ann]\r\n" + PlacedFN({"a1"}, {}) + "XC[]", "B[aaab]");
    // A bracket the file ends in, holding nothing.
    const std::string text = first + "\r\n\r\n( ;\r\n";
    reporter.answers = {MsgAnswer::No};
    Load("stops.ech", text);
    ASSERT_EQ(coll.GameCount(), 1u);
    ASSERT_FALSE(model.ErrorList.Empty());
    const ReadFault& fault = model.ErrorList.Faults().back();
    EXPECT_EQ(fault.kind, ReadFaultKind::NoFurtherGame);
    EXPECT_EQ(fault.kept, ReadFaultKept::NoMoreGames);
    EXPECT_EQ(fault.game, 2);
    EXPECT_EQ(fault.offset, first.size() + 4);
    EXPECT_THAT(model.ErrorList.Keys(), ::testing::Contains(2u));
    EXPECT_EQ(Captions(), std::vector<std::string>{"SErrorList::Display()"});
}

// A file that is no text, or no game text, is refused by its first bytes,
// before the rest is read or room is made for it: a sparse file of a terabyte
// is refused at once, by a load and by an import, and the open collection stays.
TEST_F(CollectionLoadTest, AHugeFileThatIsNoTextIsRefusedByItsFirstBytes)
{
    const fs::path loaded = Load("three.pgn", ThreePGNGames);
    struct Case {
        const char* name;
        std::string start; // the bytes before the zero bytes
        std::string refusal;
    } cases[] = {
        {"zero bytes", "", "File is not recognised as being either a PGN or ECH file"},
        {"control bytes", std::string(100, '\x01') + "[Event \"x\"]",
         "This is not a game file: it holds binary data, not text."},
        {"0xFF bytes", std::string(GameLookLength, '\xFF'), "File is not recognised as being either a PGN or ECH file"},
        {"words", RandomWords(GameLookLength), "File is not recognised as being either a PGN or ECH file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path huge = Write("huge.pgn", c.start);
        std::error_code error;
        fs::resize_file(huge, std::uintmax_t(1) << 40, error);
        if (error)
            GTEST_SKIP() << "no sparse file of a terabyte here: " << error.message();
        const std::string refusal = "'" + huge.string() + "'\r\n\r\n" + c.refusal;
        reporter.boxes.clear();
        EXPECT_FALSE(coll.ReLoad(huge.string()));
        ASSERT_EQ(Captions(), std::vector<std::string>{"ReLoad()"});
        EXPECT_EQ(reporter.boxes[0].text, refusal);
        EXPECT_EQ(coll.LoadedFileName(), loaded.string());
        EXPECT_EQ(coll.KeptText(), ThreePGNGames);

        reporter.boxes.clear();
        EXPECT_EQ(coll.CollImportFileList(0, {huge.string()}), std::nullopt);
        ASSERT_EQ(Captions(), std::vector<std::string>{"CollImport()"});
        EXPECT_EQ(reporter.boxes[0].text, refusal);
        EXPECT_EQ(coll.GameCount(), 3u);
        fs::remove(huge);
    }
}

// A PGN file that ends inside its last game, with no result and no line end,
// was likely cut short: the load says so once, with the game and the line. A
// game without a result before the last, or a last one whose line ends, is as
// many files are; pasted text, which often ends without a line end, is no file.
TEST_F(CollectionLoadTest, APGNFileCutInsideItsLastGameIsReportedAtTheLoad)
{
    const std::string first = "[Black \"Ann\"]\r\n" + Placed({"a1"}, {"a3"}) + "\r\n1. a1-a2 a3-a4\r\n\r\n";
    const std::string head = "[Black \"Bo\"]\r\n" + Placed({"a1", "b1"}, {"a3", "c3"}) + "\r\n1. a1-a2 a3-a4 ";
    struct Case {
        const char* name;
        std::string text;
        int game; // the game reported, 0 for none
    } cases[] = {
        {"cut inside a move", first + head + "2. b1-b", 2},
        {"cut, one game read whole", head + "2. b1-b", 1},
        {"cut after a variation's result", first + head + "( 1... c3-c4 1-0 ) 2. b1-b2", 2},
        {"cut inside a comment", first + head + "{the game went on", 2},
        {"ends its line", first + head + "2. b1-b2\r\n", 0},
        {"ends with a result", first + head + "*", 0},
        {"a comment after the result", first + head + "0-1 {White wins}", 0},
        {"a last game of tags only", first + "[Black \"Bo\"]", 0},
        {"cut inside a tag's value", first + "[Black \"Bo\"]\r\n[White \"White pla", 2},
        {"cut behind a blank of a tag's value", first + "[Black \"Bo\"]\r\n[Event \"Autumn ", 2},
        {"cut before a tag's ']'", first + "[Black \"Bo\"]\r\n[Event \"Autumn\"", 2},
        {"cut inside a tag's name", first + "[Black \"Bo\"]\r\n[V", 2},
        {"cut inside a tag, one game read whole", "[Black \"Bo\"]\r\n[Event \"Aut", 1},
    };
    // The entries that say so: a cut move is refused besides, when its game is read whole.
    auto cutShort = [&] {
        std::vector<ReadFault> faults;
        for (const ReadFault& fault : model.ErrorList.Faults())
            if (fault.kind == ReadFaultKind::FileEndsInGame)
                faults.push_back(fault);
        return faults;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.boxes.clear();
        reporter.answers = {MsgAnswer::No};
        Load("cut.pgn", c.text);
        if (c.game == 0) {
            EXPECT_TRUE(model.ErrorList.Empty());
            EXPECT_TRUE(reporter.boxes.empty());
            continue;
        }
        EXPECT_EQ(Captions(), std::vector<std::string>{"SErrorList::Display()"});
        const std::vector<ReadFault> faults = cutShort();
        ASSERT_EQ(faults.size(), 1u);
        const ReadFault& fault = faults[0];
        EXPECT_EQ(fault.kept, ReadFaultKept::UpToEndOfText);
        EXPECT_EQ(fault.game, c.game);
        EXPECT_EQ(fault.line, std::size_t(std::count(c.text.begin(), c.text.end(), '\n')) + 1);
        EXPECT_THAT(fault.extract, ::testing::EndsWith(c.text.substr(c.text.size() - 10)));
        EXPECT_THAT(ReadFaultText(fault),
                    ::testing::StartsWith("Error in game number " + std::to_string(c.game) +
                                          " of the collection, on line number " + std::to_string(fault.line) +
                                          ".\r\nThe file ends inside the game"));
        model.ErrorList.Clear();
        coll.SelectGame(coll.GameCount() - 1);
        EXPECT_TRUE(cutShort().empty()) << "not again when the game's moves are read";
        EXPECT_EQ(coll.CurrentGame()->Tags()[SSGFDetails::Black], "Bo");
    }
    model.ErrorList.Clear();
    EXPECT_EQ(coll.ReadGames(first + head + "2. b1-b", FormatPGN, "").size(), 2u);
    EXPECT_TRUE(cutShort().empty());
    // Pasted text cut inside a tag is no cut file, but the tag is still not whole.
    model.ErrorList.Clear();
    EXPECT_EQ(coll.ReadGames(first + "[Black \"Bo\"]\r\n[Event \"Aut", FormatPGN, "").size(), 2u);
    EXPECT_TRUE(cutShort().empty());
    ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
    EXPECT_EQ(model.ErrorList.Faults()[0].kind, ReadFaultKind::BrokenTag);
}

// An ECH file cut anywhere inside its last game (a full disk, a broken copy)
// is reported once, naming that game: inside a value as the file ending there,
// elsewhere as the game's missing closing bracket. The games before it are whole,
// and the moves of the cut game, read later, say nothing more.
TEST_F(CollectionLoadTest, AnECHFileCutAnywhereInItsLastGameIsReportedOnceAtTheLoad)
{
    const std::string first =
        ECHGame("PB[Ann]\r\n" + PlacedFN({"a1"}, {"c3"}) + "XC[]", "B[aaab] W[cccd]") + "\r\n\r\n";
    const std::string last = ECHGame("EV[Autumn cup]\r\nPB[Bo]\r\n" + PlacedFN({"a1", "b1"}, {"c3", "d3"}) + "XC[]",
                                     "B[aaab] W[cccd]\r\nC[a note]\r\nB[babb] W[dcdd]\r\n");
    for (std::size_t cut = 1; cut < last.size(); ++cut) {
        const std::string text = first + last.substr(0, cut);
        SCOPED_TRACE(text.substr(first.size()));
        reporter.boxes.clear();
        reporter.answers = {MsgAnswer::No};
        Load("cut.ech", text);
        ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
        const ReadFault& fault = model.ErrorList.Faults()[0];
        EXPECT_EQ(fault.game, 2);
        const std::size_t open = text.rfind('['), close = text.rfind(']');
        const bool inValue =
            open != std::string::npos && (close == std::string::npos || close < open) && open > first.size();
        if (inValue) {
            EXPECT_EQ(fault.kind, ReadFaultKind::FileEndsInGame);
            EXPECT_EQ(fault.reader, ReadFaultReader::ECH);
            EXPECT_EQ(fault.kept, ReadFaultKept::UpToEndOfText);
            EXPECT_EQ(fault.line, std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(open), '\n')) + 1);
            EXPECT_THAT(fault.extract, ::testing::EndsWith(text.substr(open)));
            EXPECT_THAT(ReadFaultText(fault), ::testing::StartsWith("Error in game number 2 of the ECH collection, on "
                                                                    "line number " +
                                                                    std::to_string(fault.line) +
                                                                    ".\r\nThe file ends inside the game, in a value"));
        } else if (fault.kind != ReadFaultKind::NoFurtherGame) {
            EXPECT_EQ(fault.kind, ReadFaultKind::GameNotClosed);
            EXPECT_EQ(fault.kept, ReadFaultKept::UpToEndOfText);
        }
        ASSERT_GE(coll.GameCount(), 1u);
        EXPECT_EQ(coll.Game(0)->Tags()[SSGFDetails::Black], "Ann");
        ASSERT_NE(coll.Game(0)->Root()->Next(), nullptr);
        EXPECT_NE(coll.Game(0)->Root()->Next()->Next(), nullptr);
        if (coll.GameCount() == 2) {
            model.ErrorList.Clear();
            coll.SelectGame(1);
            EXPECT_TRUE(model.ErrorList.Empty()) << "not again when the game's moves are read";
        }
    }
}

TEST_F(CollectionLoadTest, ALazilyReadECHGameReportsUnderItsOwnNumber)
{
    const std::string placed = PlacedFN({"a1"}, {});
    const std::string text = ECHGame("PB[Ann]\r\n" + placed + "XC[]", "B[aaab]") + "\r\n" +
                             ECHGame("PB[Cy]\r\n" + placed + "XC[]", "B[aaab]") + "\r\n" +
                             ECHGame("PB[Bad]\r\n" + placed + "XC[]", "B[aaab] W[zzzz] B[bbbc]") + "\r\n";
    Load("bad.ech", text);
    EXPECT_TRUE(model.ErrorList.Empty()) << "a header-only read enters no moves";

    reporter.answers = {MsgAnswer::No};
    coll.SelectGame(2);
    ASSERT_EQ(Captions(), std::vector<std::string>{"SErrorList::Display()"});
    EXPECT_THAT(model.ErrorList.Keys(), ElementsAre(3u));
    const ReadFault& fault = model.ErrorList.Faults().back();
    EXPECT_EQ(fault.kind, ReadFaultKind::MoveRefused);
    EXPECT_EQ(fault.reader, ReadFaultReader::ECH);
    EXPECT_EQ(fault.game, 3);
    EXPECT_EQ(fault.subject, "zzzz");
    EXPECT_TRUE(coll.Game(2)->MovesParsed());
    EXPECT_FALSE(coll.IsModified()) << "the lazy read has a modified flag of its own";
}

// A header value that lost its ']' in a game read header first: one entry at
// the load, naming the game and the property, and none again when the game's
// moves are read; the next property keeps its own value.
TEST_F(CollectionLoadTest, AnECHHeaderValueThatLostItsBracketIsReportedAtTheLoad)
{
    const std::string text =
        ECHGame("PB[Ann]\r\nPW[Bo]\r\n" + PlacedFN({"a1"}, {}) + "XC[]", "B[aaab]") + "\r\n" +
        ECHGame("PB[Black player 1500\r\nPW[White player 1500]\r\n" + PlacedFN({"a1"}, {"c3"}) + "XC[]",
                "B[aaab] W[cccd]") +
        "\r\n";
    reporter.answers = {MsgAnswer::No};
    Load("lost.ech", text);
    EXPECT_EQ(Captions(), std::vector<std::string>{"SErrorList::Display()"});
    // The file's name, then the entry.
    ASSERT_EQ(model.ErrorList.Texts().size(), 2u);
    const ReadFault& fault = model.ErrorList.Faults()[0];
    EXPECT_EQ(fault.kind, ReadFaultKind::PropertyNotClosed);
    EXPECT_EQ(fault.game, 2);
    EXPECT_EQ(fault.line, 12u);
    EXPECT_EQ(fault.subject, "PB");
    EXPECT_EQ(fault.extract, "Black player 1500");
    EXPECT_THAT(model.ErrorList.Keys(), ElementsAre(2u));
    ASSERT_EQ(coll.GameCount(), 2u);
    EXPECT_EQ(coll.Game(1)->Tags()[SSGFDetails::Black], "Black player 1500");
    EXPECT_EQ(coll.Game(1)->Tags()[SSGFDetails::White], "White player 1500");

    coll.SelectGame(1);
    EXPECT_TRUE(model.ErrorList.Empty());
    EXPECT_TRUE(coll.Game(1)->MovesParsed());
    EXPECT_NE(coll.Game(1)->Root()->Next(), nullptr);
}

TEST_F(CollectionLoadTest, ReadingEveryRemainingGameCountsThemAndKeepsTheBoard)
{
    Load("three.pgn", ThreePGNGames);
    const Board board = Shown();
    EXPECT_EQ(coll.CmLoadUnloaded(), 2);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(coll.Game(i)->MovesParsed()) << i;
    EXPECT_EQ(coll.CurrentIndex(), 0u);
    EXPECT_EQ(Shown(), board) << "the board shows the current game, not the last one read";
    EXPECT_EQ(coll.CmLoadUnloaded(), 0);
    ASSERT_EQ(reporter.boxes.size(), 2u);
    EXPECT_EQ(reporter.boxes[0].caption, "FrameWin::CmLoadUnloaded()");
    EXPECT_EQ(reporter.boxes[0].text, "2 grids loaded");
    EXPECT_EQ(reporter.boxes[1].text, "0 grids loaded");
    EXPECT_THAT(game_invariants::CheckCollection(model), ::testing::IsEmpty());
}

TEST_F(CollectionLoadTest, AMarkedCurrentGameThatIsNotCurrentKeepsItsIdForSaving)
{
    // Two games carry XS: the last one wins.
    const std::string placed = PlacedFN({"a1"}, {});
    const std::string text = ECHGame("PB[A]\r\n" + placed + "XS[]\r\nXC[]", "B[aaab]") + "\r\n" +
                             ECHGame("PB[B]\r\nXC[]", "") + "\r\n" +
                             ECHGame("PB[C]\r\n" + placed + "XS[]\r\nXC[]", "B[aaab]") + "\r\n";
    Load("two-marks.ech", text);
    EXPECT_EQ(coll.CurrentIndex(), 2u);
    EXPECT_EQ(coll.LoadedCurrentGameId(), coll.Game(2)->Id());
    EXPECT_TRUE(coll.Game(0)->MovesParsed());
    EXPECT_FALSE(coll.Game(1)->MovesParsed());

    Load("three.pgn", ThreePGNGames);
    EXPECT_EQ(coll.LoadedCurrentGameId(), -1) << "PGN marks no game";
}

} // namespace
} // namespace collection_test
