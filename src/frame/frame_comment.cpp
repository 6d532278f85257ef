/*
 * Keeps the comment pane in step with the current game's node. ShowComment reloads the pane only
 * when the node or its stored text changed. StorePendingComment writes typed text back. SetComment
 * edits a node's comment, then clears CommentWalk and redraws the tree pane.
 */
#include "settings/editor_services.h"
#include "frame/comment_pane.h"
#include "frame/frame_win.h"
#include "game/annotation_edits.h"
#include "game/annotations.h"
#include "game/grid_frame.h"

void FrameWin::ShowComment()
{
    if (!commentPane_)
        return;
    SGridFrame* game = CurrentGame();
    SMoveNode* node = game ? game->Current() : nullptr;
    // The same node with the same comment keeps the pane's caret and scroll.
    if (node == commentPane_->Node()) {
        const auto stored = node ? GetComment(app_.model, node) : std::nullopt;
        // A node without a comment compares as empty text, so an empty pane on it is left
        // untouched.
        if (stored.value_or(std::string_view()) == commentPane_->ShownBytes())
            return;
    }
    commentPane_->ShowComment(node);
}

void FrameWin::FocusCommentPane()
{
    if (!commentPane_ || !commentPane_->isVisible())
        return;
    commentPane_->TakeKeyboard();
}

void FrameWin::StorePendingComment()
{
    if (commentPane_)
        commentPane_->StoreComment();
}

std::string FrameWin::StoredComment(const SMoveNode* node) const
{
    const auto text = node ? GetComment(app_.model, node) : std::nullopt;
    return text ? std::string(*text) : std::string();
}

void FrameWin::SetComment(SMoveNode* node, const std::string& text)
{
    SGridFrame* game = CurrentGame();
    if (!game || !node || !EditComment(*game, node, text))
        return;
    CommentWalk().clear();
    UpdateTreePane();
    DrawTreePane();
    BlitTreePane();
    RefreshChangeMarks();
    UpdateCommandStates();
}
