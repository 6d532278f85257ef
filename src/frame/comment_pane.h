#pragma once

#include "frame/comment_field.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class FrameWin;
struct SMoveNode;

// The pane under the game tree that shows, and lets the user edit, the
// comment of one node. The text is the collection's bytes with CRLF line ends;
// the field shows it decoded, with LF.
class SDlgCommentPreview : public QWidget {
    Q_OBJECT
public:
    SDlgCommentPreview(FrameWin& frame, QWidget* parent);

    // Shows the node's comment; whatever was typed and not stored is dropped.
    void ShowComment(SMoveNode* node);
    // Drops the node without storing: its nodes are about to go or have gone.
    void Forget() noexcept;
    // Stores the field's text as the node's comment when it differs from what was shown.
    void StoreComment();
    SMoveNode* Node() const { return node_; }
    // The comment's bytes as they were when shown.
    const std::string& ShownBytes() const { return *shownBytes_; }
    void SetCommentFont(const QFont& font);
    // The field takes the keyboard with the caret at the end of the text.
    void TakeKeyboard();
    SEdit2* Edit() const { return edit_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Now, or once the text is all in.
    void PutCaretAtEnd();

    FrameWin& frame_;
    SEdit2* edit_;
    SMoveNode* node_ = nullptr;
    std::shared_ptr<const std::string> noBytes_;    // an empty text, made once
    std::shared_ptr<const std::string> shownBytes_; // the game's bytes the field was loaded from
    bool caretToEnd_ = false;                       // once the text is in, the caret goes to its end
};

// The field's text as the game keeps it: CRLF line ends.
QString CommentTextForGame(const QString& fieldText);
