/*
 * Applies each annotation edit in the table to the first move of the first game, loaded from ECH
 * and from PGN text, checks that the game and the collection count as changed, then saves, reloads
 * and asks the case's check whether the edit is still there. Edits that change nothing must leave
 * every flag as it was loaded, and reading another game later must mark nothing.
 */
#include "collection_support.h"

#include "game/annotation_edits.h"
#include "game/annotations.h"
#include "gamefile/file_format.h"

#include <functional>

namespace collection_test {
namespace {

// An edit made on the first move of the first game, and what a reload must show of it.
struct EditCase {
    const char* name;
    std::function<void(SGridFrame&, SMoveNode*)> edit;
    // Asked after the reload, with the reloaded game and its first move.
    std::function<bool(GameModel&, SGridFrame&, SMoveNode*)> kept;
};

bool HasBookmark(SGridFrame& game, SMoveNode* node)
{
    return game.GetBookmarkNumber(node).has_value();
}

const EditCase EditCases[] = {
    {"rating", [](SGridFrame& g, SMoveNode* m) { EditMoveRating(g, m, MoveRating::Brilliant); },
     [](GameModel& model, SGridFrame&, SMoveNode* m) { return GetMoveRating(model, m) == MoveRating::Brilliant; }},
    {"assessment", [](SGridFrame& g, SMoveNode* m) { EditAssessment(g, m, Assessment::WhiteSlight); },
     [](GameModel& model, SGridFrame&, SMoveNode* m) { return GetAssessment(model, m) == Assessment::WhiteSlight; }},
    {"result", [](SGridFrame& g, SMoveNode* m) { EditResultMark(g, m, GameResult::WhiteWins); },
     [](GameModel& model, SGridFrame&, SMoveNode* m) { return GetResultMark(model, m) == GameResult::WhiteWins; }},
    {"print diagram", [](SGridFrame& g, SMoveNode* m) { EditPrintDiagram(g, m, true); },
     [](GameModel&, SGridFrame&, SMoveNode* m) { return (m->marks & MarkPrintDiagram) != 0; }},
    {"comment", [](SGridFrame& g, SMoveNode* m) { EXPECT_TRUE(EditComment(g, m, "typed\r\nhere")); },
     [](GameModel& model, SGridFrame&, SMoveNode* m) {
         const auto text = GetComment(model, m);
         return text && *text == "typed\r\nhere";
     }},
    {"bookmark", [](SGridFrame& g, SMoveNode* m) { ToggleBookmark(g, m); },
     [](GameModel&, SGridFrame& g, SMoveNode* m) { return HasBookmark(g, m); }},
    {"stored position", [](SGridFrame& g, SMoveNode* m) { EXPECT_EQ(EditStoredPosition(g, '3', m), 1); },
     [](GameModel&, SGridFrame& g, SMoveNode* m) { return g.GetStoredPosition('3') == m; }},
};

class AnnotationEditTest : public CollectionTest {
protected:
    SGridFrame& First() { return *coll.Game(0); }
    SMoveNode* FirstMove() { return First().Root()->Next(); }

    // LoadGrid reads the first game again from the reloaded file, so kept sees the saved tree, not
    // the one edited in memory. An ASSERT failing in here returns only from this helper; the
    // calling test goes on.
    void SaveAndReload(const fs::path& file)
    {
        ASSERT_TRUE(coll.CmSave());
        ASSERT_TRUE(coll.ReLoad(file.string()));
        coll.LoadGrid(First());
    }
};

TEST_F(AnnotationEditTest, EveryEditMarksTheGameAndSurvivesSaveAndReload)
{
    for (const char* name : {"edits.ech", "edits.pgn"}) {
        for (const EditCase& c : EditCases) {
            SCOPED_TRACE(std::string(name) + ": " + c.name);
            // A fresh file for each edit and format, so no earlier edit is saved along with it.
            const std::string text = std::string(name).ends_with(".ech") ? ThreeECHGames() : ThreePGNGames;
            const fs::path file = Load(name, text);
            coll.settings.pgnExtensions = true;
            // The edit must be the only change the game sees.
            ASSERT_EQ(First().StateFlags(), StateUnchanged);
            c.edit(First(), FirstMove());
            EXPECT_TRUE(coll.IsModified());
            EXPECT_TRUE(First().StateFlags() & StateTreeChanged);
            SaveAndReload(file);
            EXPECT_TRUE(c.kept(model, First(), FirstMove()));
        }
    }
}

TEST_F(AnnotationEditTest, RemovalsAndUnchangedTextsMarkOnlyWhatChanged)
{
    const fs::path file = Load("removals.ech", ThreeECHGames());
    SGridFrame& game = First();
    // The root already carries this comment, so writing it again is no change.
    EXPECT_FALSE(EditComment(game, game.Root(), "root note")) << "the same text";
    EXPECT_FALSE(EditComment(game, FirstMove(), "   ")) << "blanks on a node without a comment";
    EXPECT_FALSE(RemoveComment(game, FirstMove()));
    EXPECT_FALSE(RemoveBookmarkAt(game, FirstMove()));
    EXPECT_EQ(DeleteAllBookmarksEdit(game), 0);
    EXPECT_FALSE(ClearStoredPositionsEdit(game));
    EXPECT_FALSE(coll.IsModified());
    EXPECT_EQ(game.StateFlags(), StateUnchanged);

    // Two comments go, on the root and on the second move, which the reload then checks.
    EXPECT_EQ(RemoveAllComments(game), 2);
    EXPECT_TRUE(coll.IsModified());
    SaveAndReload(file);
    EXPECT_FALSE(GetComment(model, First().Root()));
    EXPECT_FALSE(GetComment(model, FirstMove()->Next()));
}

TEST_F(AnnotationEditTest, ReadingAGameLaterMarksNothing)
{
    Load("lazy.ech", ThreeECHGames());
    // Loading the second game's moves after the collection is open must not count as an edit.
    coll.LoadGrid(*coll.Game(1));
    EXPECT_FALSE(coll.IsModified());
    EXPECT_EQ(coll.Game(1)->StateFlags(), StateUnchanged);
}

} // namespace
} // namespace collection_test
