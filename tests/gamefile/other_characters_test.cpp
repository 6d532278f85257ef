// Files whose characters other hands wrote: UTF-16 from Windows editors, the
// NUL bytes of a damaged disk among 8-bit letters, text between games that no
// game holds. Nothing is lost, and what is not read is named.

#include "collection_support.h"

#include "foundation/file_text.h"

namespace collection_test {
namespace {

using namespace std::string_literals;

const std::string Names8Bit = "[Black \"\xDE\xF3rr \xFEorsteinsson \xFF\"]\r\n";

std::string ThreeGames(const std::string& secondBlack)
{
    return "[Event \"1\"]\r\n[FEN \"" + PlacedFEN({"a1"}, {}) + "\"]\r\n\r\n1. a1-a2 *\r\n\r\n" + "[Event \"2\"]\r\n" +
           secondBlack + "[FEN \"" + PlacedFEN({"b1"}, {}) + "\"]\r\n\r\n1. b1-b2 *\r\n\r\n" + "[Event \"3\"]\r\n[FEN \"" +
           PlacedFEN({"c1"}, {}) + "\"]\r\n\r\n1. c1-c2 *\r\n";
}

bool Names(const SErrorList& list, ReadFaultKind kind, int game)
{
    return std::any_of(list.Faults().begin(), list.Faults().end(),
                       [&](const ReadFault& fault) { return fault.kind == kind && fault.game == game; });
}

// A UTF-16 file reads with every letter, and a save writes it back in its own
// form: unchanged, byte for byte; after an edit, in the same form.
TEST_F(CollectionTest, AUTF16FileKeepsEveryLetterAndIsSavedInItsOwnForm)
{
    const std::string black = "[Black \"J\xC3\xB6rg M\xC3\xBCller \xE2\x82\xAC \xD7\xA9\xD7\x9C \xF0\x9F\x98\x80\"]\r\n";
    for (const FileTextForm form : {FileTextForm::Utf16LE, FileTextForm::Utf16BE}) {
        for (const bool mark : {true, false}) {
            SCOPED_TRACE(std::string(form == FileTextForm::Utf16LE ? "UTF-16 LE" : "UTF-16 BE") + (mark ? " with its mark" : " without a mark"));
            const std::string bytes = EncodeFileText((mark ? "\xEF\xBB\xBF" : "") + ThreeGames(black), form);
            const fs::path file = Load("wide.pgn", bytes);
            ASSERT_EQ(coll.GameCount(), 3u);
            EXPECT_EQ(coll.Game(1)->Tags()[SSGFDetails::Black],
                      "J\xC3\xB6rg M\xC3\xBCller \xE2\x82\xAC \xD7\xA9\xD7\x9C \xF0\x9F\x98\x80");
            EXPECT_TRUE(model.ErrorList.Empty());
            coll.MarkModified();
            ASSERT_TRUE(coll.CmSave());
            std::string saved;
            ASSERT_TRUE(ReadBytes(file, saved));
            EXPECT_EQ(saved, bytes) << "an unchanged save changes no byte";

            coll.Game(2)->EditTag(SSGFDetails::White, "\xC3\x9Clla");
            coll.MarkModified();
            ASSERT_TRUE(coll.CmSave());
            ASSERT_TRUE(ReadBytes(file, saved));
            EXPECT_EQ(FileTextFormOf(saved), form);
            ASSERT_TRUE(coll.ReLoad(file.string(), true));
            EXPECT_EQ(coll.Game(1)->Tags()[SSGFDetails::Black],
                      "J\xC3\xB6rg M\xC3\xBCller \xE2\x82\xAC \xD7\xA9\xD7\x9C \xF0\x9F\x98\x80");
            EXPECT_EQ(coll.Game(2)->Tags()[SSGFDetails::White], "\xC3\x9Clla");
        }
    }
}

// A NUL byte in 8-bit text takes no other byte with it: the thorn and the
// y-diaeresis stay, the NUL is named with its game, and an unchanged save
// writes the file as it was.
TEST_F(CollectionTest, ANulByteIn8BitTextIsNamedAndLosesNoLetter)
{
    const std::string text = ThreeGames(Names8Bit) + "\0\r\n"s;
    const fs::path file = Load("nul.pgn", text);
    ASSERT_EQ(coll.GameCount(), 3u);
    EXPECT_EQ(coll.Game(1)->Tags()[SSGFDetails::Black], "\xDE\xF3rr \xFEorsteinsson \xFF");
    EXPECT_TRUE(Names(model.ErrorList, ReadFaultKind::ZeroBytes, 3));
    coll.MarkModified();
    ASSERT_TRUE(coll.CmSave());
    std::string saved;
    ASSERT_TRUE(ReadBytes(file, saved));
    EXPECT_EQ(saved, text);
}

// Binary data after the last game: the games are read, the tail is named and
// left out of the next save; binary data before any game refuses the file.
TEST_F(CollectionTest, ABinaryTailIsNamedAndTheGamesBeforeItRead)
{
    for (const std::size_t size : {std::size_t(512), std::size_t(64 * 1024)}) {
        SCOPED_TRACE(size);
        const fs::path file = Load("tail.pgn", ThreeGames("") + std::string(size, '\0'));
        ASSERT_EQ(coll.GameCount(), 3u);
        ASSERT_EQ(model.ErrorList.Faults().size(), 1u);
        const ReadFault& fault = model.ErrorList.Faults()[0];
        EXPECT_EQ(fault.kind, ReadFaultKind::BinaryTail);
        EXPECT_EQ(fault.game, 3);
        EXPECT_EQ(fault.offset, size);
        EXPECT_THAT(ReadFaultText(fault), ::testing::HasSubstr(std::to_string(size) + " bytes of binary data"));
        coll.MarkModified();
        ASSERT_TRUE(coll.CmSave());
        std::string saved;
        ASSERT_TRUE(ReadBytes(file, saved));
        EXPECT_EQ(saved, ThreeGames(""));
    }
    reporter.boxes.clear();
    EXPECT_FALSE(coll.ReLoad(Write("binary.pgn", std::string(512, '\0') + ThreeGames("")).string(), true));
    ASSERT_FALSE(reporter.boxes.empty());
    EXPECT_THAT(reporter.boxes.back().text, ::testing::HasSubstr("binary data, not text"));
}

// Every piece of PGN text that no game takes is named: a '[' alone on a line
// between games, a token that is no move; blank space of every kind is none.
TEST_F(CollectionTest, PGNTextThatNoGameTakesIsNamed)
{
    const struct {
        const char* what;
        std::string text;
        int named; // the game an entry names; 0 for none
    } cases[] = {
        {"a '[' alone on a line between games", ThreeGames("") + "[\r\n\r\n" + ThreeGames(""), 3},
        {"a token that is no move", ThreeGames("") + "1. c2-c3 @@ *\r\n", 3},
        {"a no-break space in a tag pair", ThreeGames("[Black\xC2\xA0\"Bo\"]\r\n"), 0},
        {"form feeds and line separators between tokens",
         "[Event\f\"1\"]\r\n[FEN \"" + PlacedFEN({"a1"}, {}) + "\"]\r\n\r\n1.\xE2\x80\xA8" "a1-a2\f*\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load("named.pgn", c.text);
        for (std::size_t i = 0; i < coll.GameCount(); ++i)
            coll.LoadGrid(*coll.Game(i));
        if (c.named == 0) {
            EXPECT_TRUE(model.ErrorList.Empty()) << ReadFaultText(model.ErrorList.Faults().front());
        } else {
            EXPECT_TRUE(Names(model.ErrorList, ReadFaultKind::SkippedText, c.named));
        }
        for (std::size_t i = 0; i < coll.GameCount(); ++i)
            EXPECT_NE(coll.Game(i)->Root()->Next(), nullptr) << "game " << i + 1;
        if (coll.GameCount() == 3 && c.named == 0) {
            EXPECT_EQ(coll.Game(1)->Tags()[SSGFDetails::Black], "Bo");
        }
    }
}

// A ']' that a ')' follows closes its value: the game ends there, and the next one reads whole.
TEST_F(CollectionTest, AnECHValueClosedByABracketEndsItsGame)
{
    const std::string text = "(;GM[Tawlbwrdd]PB[Ann]" + PlacedFN({"a1"}, {}) + "B[aaab]C[last])\r\n" +
                             "(;GM[Tawlbwrdd]PB[Bo]" + PlacedFN({"b1"}, {}) + "B[babb])\r\n";
    Load("close.ech", text);
    ASSERT_EQ(coll.GameCount(), 2u);
    EXPECT_EQ(coll.Game(1)->Tags()[SSGFDetails::Black], "Bo");
    coll.LoadGrid(*coll.Game(0));
    ASSERT_NE(coll.Game(0)->Root()->Next(), nullptr);
    ASSERT_TRUE(GetComment(model, coll.Game(0)->Root()->Next()));
    EXPECT_EQ(*GetComment(model, coll.Game(0)->Root()->Next()), "last");
    EXPECT_TRUE(model.ErrorList.Empty());
}

} // namespace
} // namespace collection_test
