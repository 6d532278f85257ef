/*
 * Tests the annotations the game model keeps for each node: comments, move ratings, assessments,
 * result marks, compositions and capture lists. The fixture plays one move on a new game, and most
 * tests annotate that move's node. Comment and GiveComment read and write that node's comment
 * through the model, where nullopt stands for no comment. After each change, EXPECT_SOUND checks
 * that the game is still consistent. Other tests cover the code and text tables for results,
 * ratings and assessments, comments grown in thousands of pieces, and a node that reuses a freed
 * slot.
 */
#include "foundation/build_identity.h"
#include "game_test_support.h"

#include <optional>

namespace {

class AnnotationsTest : public GameTest {
protected:
    void SetUp() override
    {
        game = &NewGame();
        // The move from Sq(0,0) to Sq(0,1) is entered as PGN input; its node becomes the current
        // node, which the tests annotate.
        ASSERT_TRUE(Enter(*game, Sq(0, 0), Sq(0, 1), EntryPgn));
        node = game->Current();
    }

    // Returns a copy of the node's comment, or nullopt when the node has none.
    std::optional<std::string> Comment()
    {
        const auto text = GetComment(model, node);
        return text ? std::optional<std::string>(*text) : std::nullopt;
    }

    // Sets a case's starting comment. nullopt is stored as an empty text, which removes any
    // comment, as the growth test shows at its end.
    void GiveComment(const std::optional<std::string>& text)
    {
        StoreComment(model, node, text.value_or(""));
    }

    SGridFrame* game = nullptr;
    SMoveNode* node = nullptr;
};

TEST_F(AnnotationsTest, CodeSettersKeepOneEntryAndZeroRemovesIt)
{
    // A setter and a getter that work through integer codes, the mark bit the node must carry
    // while a value is set, and two different non-zero codes, a and b.
    struct Setter {
        const char* name;
        void (*set)(GameModel&, SMoveNode*, int);
        int (*get)(GameModel&, const SMoveNode*);
        std::uint8_t mark;
        int a, b;
    };
    // The lambdas capture nothing, so they convert to the plain function pointers that Setter
    // holds.
    const Setter setters[] = {
        {"rating", [](GameModel& m, SMoveNode* node, int v) { SetMoveRating(m, node, RatingOfCode(v)); },
         [](GameModel& m, const SMoveNode* node) { return int(GetMoveRating(m, node)); }, MarkRating, 2, 6},
        {"assessment", [](GameModel& m, SMoveNode* node, int v) { SetAssessment(m, node, AssessmentOfCode(v)); },
         [](GameModel& m, const SMoveNode* node) { return int(GetAssessment(m, node)); }, MarkAssessment, 1, 5},
        {"result", [](GameModel& m, SMoveNode* node, int v) { SetResultMark(m, node, ResultOfCode(v)); },
         [](GameModel& m, const SMoveNode* node) { return int(GetResultMark(m, node)); }, MarkResult, 3, 1},
    };
    for (const Setter& s : setters) {
        SCOPED_TRACE(s.name);
        // Each kind is tested in three steps: 0 on a bare node, then a followed by b, where b must
        // replace a, then 0 again, which must clear the mark bit.
        s.set(model, node, 0);
        EXPECT_FALSE(node->marks & s.mark) << "0 on a node without one adds nothing";
        EXPECT_EQ(s.get(model, node), 0);
        EXPECT_SOUND(*game);

        s.set(model, node, s.a);
        s.set(model, node, s.b);
        EXPECT_TRUE(node->marks & s.mark);
        EXPECT_EQ(s.get(model, node), s.b) << "the second value replaces the first";
        EXPECT_SOUND(*game);

        s.set(model, node, 0);
        EXPECT_FALSE(node->marks & s.mark);
        EXPECT_EQ(s.get(model, node), 0);
        EXPECT_SOUND(*game);
    }
}

TEST(AnnotationCodesTest, ResultsReadAndWriteThroughOneTable)
{
    struct Case {
        GameResult result;
        int code;
        const char* score;
    };
    // Each row ties a result to its numeric code and its score text. The text must convert both
    // ways, and must also be read at the start of a longer string.
    const Case cases[] = {
        {GameResult::WhiteWins, 1, "0-1"}, {GameResult::BlackWins, 2, "1-0"}, {GameResult::Draw, 3, "1/2-1/2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(ResultOfCode(c.code), c.result);
        ASSERT_NE(TextsOf(c.result), nullptr);
        EXPECT_EQ(TextsOf(c.result)->score, c.score);
        EXPECT_EQ(ResultOfScore(c.score), c.result);
        // ResultAtStartOf accepts the score followed by more text, while ResultOfScore accepts
        // only the exact score, so a trailing blank gives None.
        EXPECT_EQ(ResultAtStartOf(std::string(c.score) + " {later}"), c.result);
        EXPECT_EQ(ResultOfScore(std::string(c.score) + " "), GameResult::None) << "exactly the score";
    }
    EXPECT_EQ(TextsOf(GameResult::None), nullptr);
    // Codes outside 1 to 3, including negative and byte-sized values, map to None.
    for (int code : {0, 4, -1, 255})
        EXPECT_EQ(ResultOfCode(code), GameResult::None) << code;
    // Neither reader accepts an empty text, "*", a partial score, or a score with a leading blank.
    for (const char* text : {"", "*", "1/2", "1-", " 1-0"}) {
        EXPECT_EQ(ResultOfScore(text), GameResult::None) << text;
        EXPECT_EQ(ResultAtStartOf(text), GameResult::None) << text;
    }
}

TEST(AnnotationCodesTest, StoredNumbersNameTheirCodes)
{
    // Rating codes 1 to 6 and assessment codes 1 to 5 convert to enum values equal to the code,
    // and each of those values has texts.
    for (int code = 1; code <= 6; ++code) {
        EXPECT_EQ(int(RatingOfCode(code)), code);
        ASSERT_NE(TextsOf(RatingOfCode(code)), nullptr);
    }
    for (int code = 1; code <= 5; ++code) {
        EXPECT_EQ(int(AssessmentOfCode(code)), code);
        ASSERT_NE(TextsOf(AssessmentOfCode(code)), nullptr);
    }
    for (int code : {0, -1, 7, 255}) {
        EXPECT_EQ(RatingOfCode(code), MoveRating::None) << code;
        // For assessments, 7 is swapped for 6, the first code above their range, so every row
        // tests an out-of-range value for both kinds.
        EXPECT_EQ(AssessmentOfCode(code == 7 ? 6 : code), Assessment::None) << code;
    }
    EXPECT_EQ(TextsOf(MoveRating::None), nullptr);
    // TextsOf also returns null for enum values cast from numbers outside the table.
    EXPECT_EQ(TextsOf(MoveRating(7)), nullptr);
    EXPECT_EQ(TextsOf(Assessment::None), nullptr);
    EXPECT_EQ(TextsOf(Assessment(6)), nullptr);
}

TEST_F(AnnotationsTest, SetCommentAppendsReplacesOrRemoves)
{
    // A case gives the starting comment, the text to add, the replace flag, and the comment
    // expected afterwards.
    struct Case {
        std::optional<std::string> existing;
        std::string text;
        bool replace;
        std::optional<std::string> expected;
    };
    // Appended text joins the old comment after a blank line, as with "first" and "second". Added
    // text that is empty or all whitespace leaves the comment as it was. Replacing with an empty
    // text removes the comment. Trailing whitespace is trimmed, so "text \r\n" becomes "text",
    // while line breaks inside the text are kept.
    const Case cases[] = {
        {std::nullopt, "first", false, "first"},
        {"first", "second", false, "first\r\n\r\nsecond"},
        {"first", "", false, "first"},
        {"first", " \t\r\n", false, "first"},
        {"first", "", true, std::nullopt},
        {"first", "new", true, "new"},
        {std::nullopt, "", false, std::nullopt},
        {std::nullopt, "text \r\n", true, "text"},
        {"a\r\nb", "c\r\n\r\nd  ", false, "a\r\nb\r\n\r\nc\r\n\r\nd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing.value_or("(none)") + " + " + c.text);
        GiveComment(c.existing);
        game->SetComment(node, c.text, c.replace);
        EXPECT_EQ(Comment(), c.expected);
        EXPECT_SOUND(*game);
    }
    // With no node there is nothing to change, so nothing is checked after the call.
    game->SetComment(nullptr, "nowhere", true); // no node: nothing happens
}

TEST_F(AnnotationsTest, AddECHCommentDecodesUpToTheBracketOrTheLength)
{
    struct Case {
        std::optional<std::string> existing;
        std::string text;
        bool replace;
        std::size_t length;
        std::optional<std::string> expected;
    };
    // "a\\]b]c" becomes "a]b": the escaped bracket is kept as "]" and the bare "]" ends the text.
    // A bare "\n" becomes "\r\n", and a trailing break is kept. A lone "\r" is dropped. The length
    // cuts "abcdef" to "abc", and a backslash cut off by the length is dropped. A length past the
    // end stops at the text's end. A length of 0 leaves the old comment, even with replace. A lone
    // "]" appends an empty piece after the separator.
    const Case cases[] = {
        {std::nullopt, "a\\]b]c", false, 6, "a]b"},
        {std::nullopt, "one\r\ntwo\n", false, 10, "one\r\ntwo\r\n"},
        {std::nullopt, "abcdef", false, 3, "abc"},
        {std::nullopt, "ab\\]", false, 3, "ab"},
        {std::nullopt, "abc", false, 99, "abc"},
        {"old", "new]", false, 4, "old\r\n\r\nnew"},
        {"old", "new", true, 3, "new"},
        {"old", "", false, 0, "old"},
        {"old", "new", true, 0, "old"},
        {std::nullopt, "plain]rest", false, 10, "plain"},
        {"old", "]", false, 1, "old\r\n\r\n"},
        {std::nullopt, "a\rb", false, 3, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing.value_or("(none)") + " + " + c.text);
        GiveComment(c.existing);
        game->AddECHComment(node, c.text, c.replace, c.length);
        EXPECT_EQ(Comment(), c.expected);
        EXPECT_SOUND(*game);
    }
}

// A comment grows past the small blocks into the general heap and shrinks back
// when replaced; every step keeps the whole text (the address checker sees any
// block overrun or one freed twice).
TEST_F(AnnotationsTest, CommentsGrowInManyPiecesAndShrinkWhenReplaced)
{
    // The comment starts as "start"; each loop pass appends a numbered piece after "\r\n", and
    // expected is built the same way.
    std::string expected = "start";
    game->SetComment(node, expected, true);
    for (int i = 0; i < 3000; ++i) {
        const std::string piece = "piece " + std::to_string(i);
        AppendComment(model, node, "\r\n", piece);
        expected += "\r\n" + piece;
        // The full text is compared after each of the first 40 pieces and after every 250th piece.
        if (i % 250 == 0 || i < 40) {
            ASSERT_EQ(Comment(), expected) << "after piece " << i;
        }
    }
    EXPECT_EQ(Comment(), expected);
    // The replacements shrink the comment from 600 characters to 31 and then to 1.
    for (const std::string& text : {std::string(600, 'x'), std::string(31, 'y'), std::string(1, 'z')}) {
        game->SetComment(node, text, true);
        EXPECT_EQ(Comment(), text);
    }
    // A comment stored again from a view of itself (its old block goes after the new one is made).
    game->SetComment(node, std::string(300, 'a') + std::string(300, 'b'), true);
    // The comment is 300 'a' followed by 300 'b'. Taking 100 characters from offset 250 gives 50
    // of each, read from the comment's own text while it is stored again.
    StoreComment(model, node, GetComment(model, node)->substr(250, 100));
    EXPECT_EQ(Comment(), std::string(50, 'a') + std::string(50, 'b'));
    StoreComment(model, node, "");
    EXPECT_EQ(Comment(), std::nullopt);
    EXPECT_SOUND(*game);
}

TEST_F(AnnotationsTest, AddBadPGNCommentKeepsTheTextInItsOwnFrame)
{
    // Every bad-PGN text sits between this opening (the build name, ": bad PGN -", a blank line
    // and "[ ") and a closing " ]".
    const std::string frame = std::string(BuildName) + ": bad PGN -\r\n\r\n[ ";
    struct Case {
        std::optional<std::string> existing;
        std::string text;
        std::size_t length;
        std::optional<std::string> expected;
    };
    // Runs of blanks, tabs and line breaks collapse into single spaces, so "x  y\r\n\tz  " ends as
    // "x y z ]". An existing comment is joined with "\r\n--\r\n". The length cuts the text, and a
    // NUL ends it. An empty text or a length of 0 leaves the old comment.
    const Case cases[] = {
        {std::nullopt, "x  y\r\n\tz  ", 11, frame + "x y z ]"},
        {"old", "1. e4 !!!", 9, "old\r\n--\r\n" + frame + "1. e4 !!! ]"},
        {std::nullopt, "abcdef", 3, frame + "abc ]"},
        {std::nullopt, std::string("ab\0cd", 5), 5, frame + "ab ]"},
        {"old", "", 5, "old"},
        {"old", "abc", 0, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GiveComment(c.existing);
        // A const copy is passed, so the test can check afterwards that the call did not change
        // the caller's text.
        const std::string text = c.text;
        game->AddBadPGNComment(node, text, c.length);
        EXPECT_EQ(text, c.text) << "the caller's text stays as it was";
        EXPECT_EQ(Comment(), c.expected);
        EXPECT_SOUND(*game);
    }
    // For n of 11, the whole expected comment is also compared against a literal string.
    if constexpr (n == 11) {
        GiveComment(std::nullopt);
        game->AddBadPGNComment(node, "x  y\r\n\tz  ", 11);
        EXPECT_EQ(Comment(), "Ulmar11: bad PGN -\r\n\r\n[ x y z ]");
    }
}

TEST_F(AnnotationsTest, CompositionsAndCaptureListsAreOwnedByTheirEntries)
{
    SMoveNode* composed = Compose(*game, DrawnBoard("KA"), Side::White, 12);
    const FENExtras* extras = GetComposition(model, composed);
    ASSERT_NE(extras, nullptr);
    EXPECT_EQ(extras->board[Sq(0, 0)], King);
    EXPECT_EQ(extras->fullMove, 12);
    FENExtras replacement;
    // A default FENExtras has 0 on Sq(0,0) where the first composition had a King, so reading 0
    // shows the second store replaced the first.
    StoreComposition(model, composed, replacement);
    EXPECT_EQ(GetComposition(model, composed)->board[Sq(0, 0)], 0) << "a second store replaces the first";
    EXPECT_SOUND(*game);

    // The capture mark is set by hand before a capture list is stored.
    node->marks |= MarkCapture;
    ReplaceCaptureList(model, node, "ab");
    ReplaceCaptureList(model, node, "cd");
    std::string captures;
    ASSERT_TRUE(GetCaptureList(model, node, captures));
    EXPECT_EQ(captures, "cd");
    EXPECT_SOUND(*game);

    // Removing the annotations of both nodes frees the capture list and the composition and clears
    // the composition mark.
    RemoveNodeAnnotations(model, node);
    RemoveNodeAnnotations(model, composed);
    EXPECT_FALSE(GetCaptureList(model, node, captures));
    EXPECT_EQ(GetComposition(model, composed), nullptr);
    EXPECT_EQ(composed->marks & MarkComposition, 0);
    EXPECT_SOUND(*game);
}

TEST_F(AnnotationsTest, ANewNodeInAReusedSlotStartsClean)
{
    // Every annotation on a node of an alternative, which then goes.
    ReaderAt(*game, game->Root());
    ASSERT_TRUE(Enter(*game, Sq(1, 0), Sq(1, 1), EntryPgn));
    SMoveNode* doomed = game->Current();
    ReaderDone(*game);
    game->SetCurrent(node);
    // The doomed node gets every kind of annotation, plus stored-position key '5', before its
    // branch is deleted.
    game->SetComment(doomed, "gone", true);
    SetMoveRating(model, doomed, MoveRating::Good);
    SetAssessment(model, doomed, Assessment::BlackClear);
    SetResultMark(model, doomed, GameResult::WhiteWins);
    doomed->marks |= MarkCapture | MarkPrintDiagram;
    ReplaceCaptureList(model, doomed, "aa");
    StoreComposition(model, doomed, FENExtras{});
    game->SetStoredPosition('5', doomed);
    EXPECT_SOUND(*game);
    game->DeleteBranches(game->Root(), true);
    EXPECT_SOUND(*game);

    // The next node takes the freed slot and carries none of it.
    model.ReleaseEmptyBlocks(); // recounts: the first free slot is handed out next
    ASSERT_TRUE(Enter(*game, Sq(2, 0), Sq(2, 1), EntryPgn));
    // This assert proves the slot was reused, so the checks that follow test a reused node and not
    // a fresh one.
    ASSERT_EQ(game->Current(), doomed) << "the pool hands the freed slot out again";
    EXPECT_EQ(game->Current()->marks, 0);
    // The comment, junction and board flags must also be clear on the reused node.
    EXPECT_EQ(game->Current()->flags & (FlagComment | FlagJunction | FlagBoard), 0);
    EXPECT_SOUND(*game);
}

} // namespace
