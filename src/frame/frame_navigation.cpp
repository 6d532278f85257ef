/*
 * Connects the main window's tree navigation and tree editing commands to the current game. Each
 * editing routine returns a TreeEdit, and ShowTreeEdit applies it: it may make a node current,
 * redraws the board and tree pane, and rebuilds the pane's lines only when the layout changed.
 * Then it refreshes the comment, the change marks and the command states. Moves that only change
 * the current node go through GoToNode, which ignores a null target and the node already current.
 * RegisterNavigationHandlers fills handlers_ with these commands and updaters_ with their enabling
 * rules, and each handler first checks that a game is current. Comment search keeps the last text
 * and case choice in search_ between dialog requests.
 */
#include "settings/editor_services.h"
#include "dialogs/find_dialog.h"
#include "frame/command_table.h"
#include "frame/comment_pane.h"
#include "frame/frame_win.h"
#include "game/grid_frame.h"
#include "game/line_editing.h"
#include "game/node_lists.h"

#include <QAction>

void FrameWin::ShowTreeEdit(const TreeEdit& edit)
{
    SGridFrame* game = CurrentGame();
    if (!game)
        return;
    // Starts from the edit's own relayout flag; revealing the selected node below can also force a
    // rebuild of the pane's lines.
    bool relaid = edit.relaid;
    if (edit.select) {
        // A true result from ShowLineOf is treated like a relayout, so UpdateTreePane runs below
        // even when the edit itself kept the layout.
        if (ShowLineOf(*game, edit.select))
            relaid = true;
        game->SetCurrent(edit.select);
    }
    // A deletion may have moved the current node: the board follows it whatever happened.
    SetSideToMoveText();
    // Board and pane are drawn into the back buffer first; the two Blit calls after them only ask
    // for the changed regions to be repainted.
    DrawBoard();
    // Only a changed layout rebuilds the pane's lines, which also makes the preview windows forget
    // their nodes; otherwise the existing lines are just redrawn.
    if (relaid)
        UpdateTreePane();
    DrawTreePane();
    BlitBoard();
    BlitTreePane();
    ShowComment();
    // Redraws the board text only when the modified or tree-changed mark differs from the one
    // drawn last.
    RefreshChangeMarks();
    UpdateCommandStates();
}

void FrameWin::GoToNode(SMoveNode* node)
{
    SGridFrame* game = CurrentGame();
    // The edit carries no relayout and selects the node, so the pane is rebuilt only if ShowLineOf
    // reports a change.
    if (game && node && node != game->Current())
        ShowTreeEdit({false, false, node});
}

void FrameWin::GoToNeighbouringBranch(bool newestFirst)
{
    SGridFrame* game = CurrentGame();
    if (!game)
        return;
    // The selection is cleared before switching branch, so no square stays selected on the new
    // position.
    ClearSelection();
    // The leading :: calls the free routine of the same name, not this member, and its TreeEdit is
    // applied as any other edit.
    ShowTreeEdit(::GoToNeighbouringBranch(*game, newestFirst));
}

void FrameWin::CmFind()
{
    SGridFrame* game = CurrentGame();
    // Nothing opens without a game or when EnsureCommentList fails; the string passed names the
    // calling command.
    if (!game || !EnsureCommentList(*game, CommentWalk(), "CmFind()"))
        return;
    // The dialog is shown modeless and starts with the last search text converted from the
    // collection's encoding; each request it sends reaches OnFindReplace through the callback.
    auto* dialog = new SFindReplaceDialog(this, textCodec_.ToQt(search_.text), app_.settings.doModalFontSize,
                                          [this](const FindRequest& request) { OnFindReplace(request); });
    dialog->show();
}

void FrameWin::OnFindReplace(const FindRequest& request)
{
    // Text and case choice are stored before searching, so the next dialog and later searches
    // start from them; the text goes back into the collection's encoding.
    search_.matchCase = request.matchCase;
    search_.text = textCodec_.FromQt(request.text);
    FindCommentAndGo(request.down);
}

void FrameWin::FindCommentAndGo(bool forwards)
{
    // A null result from CmFindNext, such as no match, leaves the position as it is because
    // GoToNode ignores null nodes.
    if (SGridFrame* game = CurrentGame())
        GoToNode(CmFindNext(*game, CommentWalk(), search_, forwards));
}

void FrameWin::RegisterNavigationHandlers()
{
    // Re-reads CurrentGame on each call, so handlers registered once always act on whichever game
    // is current when they run.
    auto game = [this] { return CurrentGame(); };
    // Turns a routine from game to TreeEdit into a handler that applies its result through
    // ShowTreeEdit and does nothing without a game.
    auto edit = [this, game](auto routine) {
        return [this, game, routine] {
            if (game())
                ShowTreeEdit(routine(*game()));
        };
    };
    // The pane menu's commands act on the node last clicked there, and on nothing without one.
    auto onClicked = [this, game](auto routine) {
        return [this, game, routine] {
            if (game() && clickedNode_)
                ShowTreeEdit(routine(*game(), clickedNode_));
        };
    };
    // Junction and branch-end commands only change the current node, so they go through GoToNode
    // rather than ShowTreeEdit.
    handlers_[Cmd::NextJunction] = [this, game] {
        if (game())
            GoToNode(NextJunction(*game()));
    };
    handlers_[Cmd::PreviousJunction] = [this, game] {
        if (game())
            GoToNode(PreviousJunction(*game()));
    };
    handlers_[Cmd::NeighbouringBranch] = [this] { GoToNeighbouringBranch(false); };
    // The last argument of CycleBranchEnds is false here and true for the backward command below.
    handlers_[Cmd::CycleBranchEndsForward] = [this, game] {
        if (game())
            GoToNode(CycleBranchEnds(*game(), BranchEndWalk(), false));
    };
    handlers_[Cmd::CycleBranchEndsBackward] = [this, game] {
        if (game())
            GoToNode(CycleBranchEnds(*game(), BranchEndWalk(), true));
    };
    handlers_[Cmd::DeleteCurrentMove] = edit([](SGridFrame& g) { return DeleteCurrentMove(g); });
    // Truncate acts at the current node; PaneTruncate runs the same routine at the node clicked in
    // the pane.
    handlers_[Cmd::Truncate] = edit([](SGridFrame& g) { return CmTruncate(g, g.Current(), true); });
    handlers_[Cmd::PaneTruncate] = onClicked([](SGridFrame& g, SMoveNode* at) { return CmTruncate(g, at, true); });
    handlers_[Cmd::DeleteBranch] = edit([](SGridFrame& g) { return DeleteBranch(g, g.Current(), true); });
    handlers_[Cmd::PaneRemoveBranch] =
        onClicked([](SGridFrame& g, SMoveNode* at) { return DeleteBranch(g, at, true); });
    // RemoveOffBranches takes true for the higher branching and false for the lower.
    handlers_[Cmd::RemoveHigherBranching] = edit([](SGridFrame& g) { return RemoveOffBranches(g, g.Current(), true); });
    handlers_[Cmd::RemoveLowerBranching] = edit([](SGridFrame& g) { return RemoveOffBranches(g, g.Current(), false); });
    handlers_[Cmd::RemoveNeighbouringBranches] = edit([](SGridFrame& g) { return CmRemoveNeighbours(g); });
    handlers_[Cmd::MarkPrimary] = edit([](SGridFrame& g) { return SetPrimary(g, g.Current()); });
    handlers_[Cmd::PaneMakePrimary] = onClicked([](SGridFrame& g, SMoveNode* at) { return SetPrimary(g, at); });
    handlers_[Cmd::GoToPrimary] = [this, game] {
        if (game())
            GoToNode(CmGoToPrimary(*game()));
    };
    handlers_[Cmd::FindComment] = [this] { CmFind(); };
    // The next and previous comment commands pass false and true to CreateCommentsList and go to
    // the node it returns.
    handlers_[Cmd::FindNextComment] = [this, game] {
        if (game())
            GoToNode(CreateCommentsList(*game(), CommentWalk(), false));
    };
    handlers_[Cmd::FindPreviousComment] = [this, game] {
        if (game())
            GoToNode(CreateCommentsList(*game(), CommentWalk(), true));
    };

    // Truncate is enabled only when the current node has a following move.
    updaters_[Cmd::Truncate] = [game](QAction& a) { a.setEnabled(game() && game()->Current()->Next()); };
    updaters_[Cmd::DeleteBranch] = [game](QAction& a) {
        // DeleteBranch needs a junction above the current node, which FindJunctionAbove returns as
        // the pair's first member.
        a.setEnabled(game() && FindJunctionAbove(game()->Current()).first);
    };
    updaters_[Cmd::RemoveNeighbouringBranches] = [game](QAction& a) {
        // Enabled only when the node before the current one carries FlagJunction.
        a.setEnabled(game() && game()->Current()->Prev() && (game()->Current()->Prev()->flags & FlagJunction));
    };
    updaters_[Cmd::GoToPrimary] = [game](QAction& a) {
        // Enabled when the game has a primary node and it is not already current.
        a.setEnabled(game() && game()->Primary() && game()->Primary() != game()->Current());
    };
}
