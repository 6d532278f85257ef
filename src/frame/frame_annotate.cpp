/*
 * The window's annotation commands: game results, move ratings, assessments, print diagrams,
 * comments, bookmarks and stored positions. A choice is asked through `annotationPrompts_`, the
 * board-selection dialog unless `SetAnnotationPrompts` put other prompts in place, and its code is
 * turned into a value before an edit function changes the current game. Each command then redraws
 * the tree pane, and the board only for ratings and assessments. `RegisterAnnotationHandlers`
 * fills `handlers_` and `updaters_` by command, with lambdas that look up the current game each
 * time they run.
 */
#include "settings/editor_services.h"
#include "dialogs/dialog_infrastructure.h"
#include "frame/annotation_prompts.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "game/annotation_edits.h"
#include "game/annotations.h"
#include "game/grid_frame.h"
#include "rules/variants.h"

#include <QAction>

#include <cstdio>
#include <optional>

namespace {

// Asks a choice with the modal board-selection dialog, shown in the user's dialog font size; any
// answer other than Accepted gives nothing.
class WindowAnnotationPrompts : public AnnotationPrompts {
public:
    WindowAnnotationPrompts(QWidget& parent, EditorServices& app) : parent_(parent), app_(app) {}
    std::optional<int> AskChoice(ChoiceMode mode) override
    {
        SDlgBoardSelection dialog(mode, &parent_);
        if (RunWithUserDialogFont(dialog, app_.settings.doModalFontSize) != QDialog::Accepted)
            return std::nullopt;
        return dialog.ResultCode();
    }

private:
    QWidget& parent_;
    EditorServices& app_;
};

// The value a chosen line's code stands for; nothing when nothing was chosen.
template <class Value>
std::optional<Value> ValueOfChoice(const std::optional<int>& code, Value (*valueOf)(int))
{
    // Maps a code only when one was chosen, so a cancelled dialog stays empty and `valueOf` never
    // sees it.
    return code ? std::optional<Value>(valueOf(*code)) : std::nullopt;
}

// The variant whose number a line of the variant choice gives.
std::optional<Variant> VariantOfChoice(const std::optional<int>& code)
{
    // The code is checked in each row, so no code, or a code matching no row's variant number,
    // gives nothing.
    for (const VariantRow& row : VariantTable)
        if (code && int(row.variant) == *code)
            return row.variant;
    return std::nullopt;
}

} // namespace

// Passing null makes `AskChoiceCode` build the window's own prompts again on the next question.
void FrameWin::SetAnnotationPrompts(std::unique_ptr<AnnotationPrompts> prompts)
{
    annotationPrompts_ = std::move(prompts);
}

// The tree pane is updated before it is drawn and drawn before it is blitted; with `board` false
// the board is neither drawn nor blitted.
void FrameWin::RedrawAnnotations(bool board)
{
    UpdateTreePane();
    if (board)
        DrawBoard();
    DrawTreePane();
    BlitTreePane();
    if (board)
        BlitBoard();
}

std::optional<int> FrameWin::AskChoiceCode(ChoiceMode mode)
{
    // Built on first use, so that prompts set beforehand are never replaced.
    if (!annotationPrompts_)
        annotationPrompts_ = std::make_unique<WindowAnnotationPrompts>(*this, app_);
    return annotationPrompts_->AskChoice(mode);
}

std::optional<GameResult> FrameWin::AskResultChoice()
{
    return ValueOfChoice(AskChoiceCode(ChoiceMode::GameResult), ResultOfCode);
}

std::optional<MoveRating> FrameWin::AskRatingChoice()
{
    return ValueOfChoice(AskChoiceCode(ChoiceMode::MoveRating), RatingOfCode);
}

std::optional<Assessment> FrameWin::AskAssessmentChoice()
{
    return ValueOfChoice(AskChoiceCode(ChoiceMode::PositionalAdvantage), AssessmentOfCode);
}

std::optional<Variant> FrameWin::AskVariantChoice()
{
    // The 11 list is chosen only when `n` is 11, the 9 list for any other value.
    return VariantOfChoice(AskChoiceCode(n == 11 ? ChoiceMode::Game11 : ChoiceMode::Game9));
}

// Ending the game at a node asks first whether results elsewhere on its line should go. The search
// walks both ways along `Prev` and `Next` from the node, collecting every node marked
// `MarkResult`. Choosing `GameResult::None` skips that search and clears only this node's result.
void FrameWin::CmResult(SMoveNode* node)
{
    SGridFrame* game = CurrentGame();
    if (!game || !node || node == game->Root())
        return; // the start position has no move to rate or to end on
    const std::optional<GameResult> result = AskResultChoice();
    if (!result)
        return;
    if (*result != GameResult::None) {
        std::vector<SMoveNode*> others;
        for (SMoveNode* at = node->Prev(); at; at = at->Prev())
            if (at->marks & MarkResult)
                others.push_back(at);
        for (SMoveNode* at = node->Next(); at; at = at->Next())
            if (at->marks & MarkResult)
                others.push_back(at);
        if (!others.empty()) {
            // Answering No leaves every result, this node's too, as it was.
            if (app_.reporter.Report("CmResult()",
                                     "A game result has been detected elsewhere in the current game line.\r\nDo "
                                     "you wish to replace it?",
                                     MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
                return;
            // The other results are cleared before the new one is set, so the line ends up with
            // exactly one.
            for (SMoveNode* at : others)
                EditResultMark(*game, at, GameResult::None);
        }
    }
    EditResultMark(*game, node, *result);
    RedrawAnnotations(false);
}

void FrameWin::AskMoveRating(SMoveNode* node)
{
    SGridFrame* game = CurrentGame();
    if (!game || !node || node == game->Root())
        return; // the start position has no move to rate or to end on
    const std::optional<MoveRating> rating = AskRatingChoice();
    if (!rating)
        return;
    EditMoveRating(*game, node, *rating);
    RedrawAnnotations(true);
}

void FrameWin::AskAssessment(SMoveNode* node)
{
    SGridFrame* game = CurrentGame();
    if (!game || !node || node == game->Root())
        return; // the start position has no move to rate or to end on
    const std::optional<Assessment> assessment = AskAssessmentChoice();
    if (!assessment)
        return;
    EditAssessment(*game, node, *assessment);
    RedrawAnnotations(true);
}

// Works on the square last right-clicked; a negative column or row means none was recorded and
// nothing happens.
void FrameWin::BookmarkMovesOn(bool playedTo)
{
    SGridFrame* game = CurrentGame();
    if (!game || rightDownColumn_ < 0 || rightDownRow_ < 0)
        return;
    // The recorded square is in screen terms; when the game is shown reversed both coordinates are
    // mirrored, `c` becoming `n - 1 - c`, before the square's index `row * n + column` is formed.
    const int column = game->ShownReversed() ? n - 1 - rightDownColumn_ : rightDownColumn_;
    const int row = game->ShownReversed() ? n - 1 - rightDownRow_ : rightDownRow_;
    const int added = ::BookmarkMovesOnSquare(*game, playedTo, row * n + column);
    char text[80];
    // The square is named by file letter and rank counted from the bottom: column 2 on row `n - 4`
    // reads "c4".
    if (added == 0)
        std::snprintf(text, sizeof text, playedTo ? "No moves have been played to square %c%d"
                                                  : "No moves have been played from square %c%d",
                      char('a' + column), n - row);
    else if (added == 1)
        std::snprintf(text, sizeof text, "1 bookmark has been added");
    else
        std::snprintf(text, sizeof text, "%d bookmarks have been added", added);
    // Only added bookmarks need a redraw; the message is shown either way.
    if (added)
        RedrawAnnotations(false);
    app_.reporter.Report(playedTo ? "CmBMPlayedTo()" : "CmBMPlayedFrom()", text, MsgButtons::Ok,
                         MsgIcon::Information);
}

// The Pane commands act on `clickedNode_`, the node under the tree pane's context menu, and the
// others on the game's current node.
void FrameWin::RegisterAnnotationHandlers()
{
    auto game = [this] { return CurrentGame(); };
    auto current = [this, game]() -> SMoveNode* { return game() ? game()->Current() : nullptr; };
    auto tell = [this](const char* caption, const std::string& text) {
        app_.reporter.Report(caption, text, MsgButtons::Ok, MsgIcon::Information);
    };
    auto ask = [this](const char* caption, const char* text) {
        return app_.reporter.Report(caption, text, MsgButtons::YesNo, MsgIcon::Warning) == MsgAnswer::Yes;
    };
    handlers_[Cmd::GameResult] = [this, current] { CmResult(current()); };
    handlers_[Cmd::PaneGameResult] = [this] { CmResult(clickedNode_); };
    handlers_[Cmd::RateMove] = [this, current] { AskMoveRating(current()); };
    handlers_[Cmd::PaneRateMove] = [this] { AskMoveRating(clickedNode_); };
    handlers_[Cmd::PositionalAdvantage] = [this, current] { AskAssessment(current()); };
    handlers_[Cmd::PanePositionalAdvantage] = [this] { AskAssessment(clickedNode_); };
    for (int command : {Cmd::GameResult, Cmd::RateMove, Cmd::PositionalAdvantage})
        updaters_[command] = [game](QAction& a) { a.setEnabled(game() && game()->Current() != game()->Root()); };

    auto diagram = [this, game](SMoveNode* node, bool set) {
        if (!game() || !node)
            return;
        EditPrintDiagram(*game(), node, set);
        RedrawAnnotations(false);
    };
    // The menu command toggles the current node's diagram mark, while the pane's two commands set
    // or clear it explicitly.
    handlers_[Cmd::PrintDiagram] = [current, diagram] {
        if (SMoveNode* node = current())
            diagram(node, !(node->marks & MarkPrintDiagram));
    };
    handlers_[Cmd::PaneAddDiagram] = [this, diagram] { diagram(clickedNode_, true); };
    handlers_[Cmd::PaneRemoveDiagram] = [this, diagram] { diagram(clickedNode_, false); };
    updaters_[Cmd::PrintDiagram] = [current](QAction& a) {
        const SMoveNode* node = current();
        // The label follows the mark, so a second Ctrl+D undoes the first.
        a.setText(node && (node->marks & MarkPrintDiagram) ? "Remove Print &Diagram\tCtrl+D" : "Add a Print &Diagram\tCtrl+D");
    };

    handlers_[Cmd::PaneRemoveComment] = [this, game] {
        // The walk is cleared and the tree redrawn only when `RemoveComment` reports that a
        // comment went.
        if (game() && clickedNode_ && RemoveComment(*game(), clickedNode_)) {
            CommentWalk().clear();
            RedrawAnnotations(false);
        }
    };
    handlers_[Cmd::RemoveCommentsCurrentGame] = [this, game, tell, ask] {
        const char* caption = "CmRemoveAllComments()";
        if (!game())
            return;
        // An empty game is reported before any warning, so the user is never asked to confirm
        // removing nothing.
        if (!HasComments(*game())) {
            tell(caption, "No comment was found in the game tree.");
            return;
        }
        if (!ask(caption, "Warning.\nAbout to remove all comments from the game tree.\n\nDo you wish to continue?"))
            return;
        const int count = RemoveAllComments(*game());
        CommentWalk().clear();
        RedrawAnnotations(false);
        tell(caption, std::to_string(count) + "  comments were found and deleted");
    };
    handlers_[Cmd::RemoveCommentsAllGames] = [this, tell, ask] {
        const char* caption = "CmRemovePGNComments()";
        if (!ask(caption, "Warning.\nAbout to erase all comments from all the games in the collection. \n\nDo you "
                          "wish to continue?"))
            return;
        // With no count back, the command ends without clearing, redrawing or reporting.
        const std::optional<int> count = collection_.RemoveCommentsAllGames();
        if (!count)
            return;
        CommentWalk().clear();
        if (*count)
            RedrawAnnotations(false);
        // A count of 0 is reported as "No comments were found"; any other count as, for example,
        // "5  comments were found and deleted".
        tell(caption, *count ? std::to_string(*count) + "  comments were found and deleted" : "No comments were found");
    };

    auto toggle = [this, game](SMoveNode* node) {
        if (!game() || !node)
            return;
        ToggleBookmark(*game(), node);
        RedrawAnnotations(false);
    };
    handlers_[Cmd::SetBookmark] = [current, toggle] { toggle(current()); };
    updaters_[Cmd::SetBookmark] = [game](QAction& a) {
        a.setText(BookmarkCommandText(game() && game()->GetBookmarkNumber(game()->Current())));
    };
    updaters_[Cmd::DeleteAllBookmarks] = [game](QAction& a) { a.setEnabled(game() && !game()->Bookmarks().empty()); };
    updaters_[Cmd::RemoveStoredPositions] = [game](QAction& a) { a.setEnabled(game() && game()->HasStoredPositions()); };
    handlers_[Cmd::PaneBookmark] = [this, toggle] { toggle(clickedNode_); };
    handlers_[Cmd::BookmarkMovesToSquare] = [this] { BookmarkMovesOn(true); };
    handlers_[Cmd::BookmarkMovesFromSquare] = [this] { BookmarkMovesOn(false); };
    handlers_[Cmd::DeleteAllBookmarks] = [this, game, tell, ask] {
        if (!game())
            return;
        if (game()->Bookmarks().empty()) {
            tell("CmBMDeleteAll()", "No bookmarks were found in the current game");
            return;
        }
        if (!ask("CmBMDeleteAll()",
                 "Warning.\nAbout to delete all bookmarks from the current game.\n\nDo you wish to continue?"))
            return;
        const int count = DeleteAllBookmarksEdit(*game());
        RedrawAnnotations(false);
        // With 1 the text reads "1 bookmark deleted", with 3 "3 bookmarks deleted": the space
        // before "deleted" is part of each suffix.
        tell("RemoveBookmarks()", std::to_string(count) + " bookmark" + (count == 1 ? " " : "s ") + "deleted");
    };
    handlers_[Cmd::RemoveStoredPositions] = [this, game] {
        // Redraws only when the edit reports that positions were cleared.
        if (game() && ClearStoredPositionsEdit(*game()))
            RedrawAnnotations(false);
    };
}
