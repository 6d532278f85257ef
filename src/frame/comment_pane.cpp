#include "frame/comment_pane.h"

#include "frame/client_view.h"
#include "frame/frame_win.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCursor>

namespace {

// Keys that edit the text: while the field has the focus they never reach a
// window command (Delete, Backspace, Home and End are commands elsewhere).
bool IsEditingKey(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        // Plain typing, with or without Shift.
        return !(key.modifiers() & Qt::ControlModifier) && !key.text().isEmpty() && key.text().at(0).isPrint();
    }
}

} // namespace

SEdit2::SEdit2(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(false);
    // Only a click gives the field the focus: arriving by keyboard never
    // selects, and so never overwrites, the text.
    setFocusPolicy(Qt::ClickFocus);
}

bool SEdit2::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && IsEditingKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void SEdit2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab && !(event->modifiers() & ~Qt::KeypadModifier)) {
        // The tab goes in at the caret; a selection is kept, not replaced.
        QTextCursor cursor = textCursor();
        cursor.setPosition(cursor.position());
        cursor.insertText(QStringLiteral("\t"));
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier || modifiers == Qt::ShiftModifier)) {
        // Every one of them starts a new line: the field keeps one kind of line end.
        QTextCursor cursor = textCursor();
        cursor.insertBlock();
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        emit escapePressed(); // the pane stays; the keyboard goes back to the board
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
    // A modifier pressed on its own (Shift for a capital) must not reach the main
    // window's keys: they store the comment, and the caret would jump to its end.
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock: event->accept(); break;
    default: break;
    }
}

void SEdit2::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    emit focusLeft();
}

QString CommentTextForGame(const QString& fieldText)
{
    QString text = fieldText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString CommentTextForField(const QString& gameText)
{
    QString text = gameText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

SDlgCommentPreview::SDlgCommentPreview(FrameWin& frame, QWidget* parent)
    : QWidget(parent), frame_(frame), edit_(new SEdit2(this))
{
    edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(edit_, &SEdit2::focusLeft, this, &SDlgCommentPreview::StoreComment);
    connect(edit_, &SEdit2::escapePressed, this, [this] {
        StoreComment();
        frame_.activateWindow();
        frame_.Client()->setFocus(Qt::ShortcutFocusReason);
    });
}

void SDlgCommentPreview::ShowComment(SMoveNode* node)
{
    node_ = node;
    shownBytes_ = node ? frame_.StoredComment(node) : std::string();
    edit_->setPlainText(CommentTextForField(frame_.TextCodec().ToQt(shownBytes_)));
    // Compared with what the field gives back, so that a text the field
    // normalises on its own never counts as an edit.
    shownText_ = edit_->toPlainText();
    edit_->moveCursor(QTextCursor::Start);
}

void SDlgCommentPreview::Forget()
{
    node_ = nullptr;
    shownBytes_.clear();
    shownText_.clear();
    edit_->clear();
}

void SDlgCommentPreview::StoreComment()
{
    if (!node_)
        return;
    const QString text = edit_->toPlainText();
    if (text == shownText_)
        return;
    // Stored before anything else can run: the node stays this pane's.
    SMoveNode* node = node_;
    const std::string bytes = frame_.TextCodec().FromQt(CommentTextForGame(text));
    shownText_ = text;
    frame_.SetComment(node, bytes);
    if (node_ == node) {
        ShowComment(node);
        edit_->moveCursor(QTextCursor::End);
        edit_->ensureCursorVisible();
    }
}

void SDlgCommentPreview::SetCommentFont(const QFont& font) { edit_->setFont(font); }

void SDlgCommentPreview::resizeEvent(QResizeEvent*)
{
    edit_->setGeometry(rect().adjusted(2, 2, -2, -2));
}
