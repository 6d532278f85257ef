#include "frame/comment_pane.h"

#include "frame/client_view.h"
#include "frame/frame_win.h"

#include <QTextCursor>

#include <new>

QString CommentTextForGame(const QString& fieldText)
{
    QString text = fieldText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

SDlgCommentPreview::SDlgCommentPreview(FrameWin& frame, QWidget* parent)
    : QWidget(parent), frame_(frame), edit_(new SEdit2(this)), noBytes_(std::make_shared<const std::string>()),
      shownBytes_(noBytes_)
{
    edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(edit_, &SEdit2::focusLeft, this, &SDlgCommentPreview::StoreComment);
    connect(edit_, &SEdit2::escapePressed, this, [this] {
        StoreComment();
        frame_.activateWindow();
        frame_.Client()->setFocus(Qt::ShortcutFocusReason);
    });
    // A window command's key: the typed text is stored first, so that the
    // command finds the collection as the user left it (Save enabled by the
    // edit) and runs on this one key press.
    connect(edit_, &SEdit2::keyForWindow, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        if (FrameWin::IsCommandKey(key, modifiers))
            StoreComment();
    });
    connect(edit_, &SEdit2::loaded, this, [this] {
        if (caretToEnd_)
            PutCaretAtEnd();
    });
}

void SDlgCommentPreview::PutCaretAtEnd()
{
    caretToEnd_ = edit_->Loading();
    if (caretToEnd_)
        return;
    edit_->moveCursor(QTextCursor::End);
    edit_->ensureCursorVisible();
}

void SDlgCommentPreview::ShowComment(SMoveNode* node)
{
    node_ = node;
    caretToEnd_ = false;
    shownBytes_ = std::make_shared<const std::string>(node ? frame_.StoredComment(node) : std::string());
    edit_->LoadText(shownBytes_, frame_.TextCodec());
}

void SDlgCommentPreview::Forget() noexcept
{
    // Runs while nodes are freed, which takes no memory of the program's own:
    // the empty text was made with the pane. A field that cannot be emptied for
    // want of memory keeps its text, with no node to store it into.
    node_ = nullptr;
    shownBytes_ = noBytes_;
    try {
        edit_->LoadText(shownBytes_, frame_.TextCodec());
    } catch (const std::bad_alloc&) {
    }
}

void SDlgCommentPreview::StoreComment()
{
    // Until the text is all in the field is read-only: nothing can have been typed.
    if (!node_ || edit_->Loading() || !edit_->Edited())
        return;
    // Compared with what the field gives back, so that a text the field
    // normalises on its own never counts as an edit.
    const QString text = edit_->FieldText();
    if (text == SEdit2::FieldForm(frame_.TextCodec().ToQt(*shownBytes_)))
        return;
    // Stored before anything else can run: the node stays this pane's.
    SMoveNode* node = node_;
    const std::string bytes = frame_.TextCodec().FromQt(CommentTextForGame(text));
    frame_.SetComment(node, bytes);
    if (node_ == node) {
        ShowComment(node);
        PutCaretAtEnd();
    }
}

void SDlgCommentPreview::TakeKeyboard()
{
    activateWindow();
    edit_->setFocus(Qt::ShortcutFocusReason);
    PutCaretAtEnd();
}

void SDlgCommentPreview::SetCommentFont(const QFont& font) { edit_->setFont(font); }

void SDlgCommentPreview::resizeEvent(QResizeEvent*) { edit_->setGeometry(rect().adjusted(2, 2, -2, -2)); }
