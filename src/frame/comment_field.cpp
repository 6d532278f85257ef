#include "frame/comment_field.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

// Text taken in at a time: what the field lays out in a few milliseconds.
constexpr qsizetype CommentFieldSlice = 64 * 1024;
// Lines longer than this are held as paragraphs of at most this length, broken
// after a blank when one lies near the end.
constexpr qsizetype CommentFieldLongLine = 4096;
constexpr qsizetype CommentFieldBlankReach = 512;
// Block property of a paragraph that continues the line before it.
constexpr int CommentFieldContinues = QTextFormat::UserProperty + 1;

QTextBlockFormat CommentFieldFormat(bool continues)
{
    QTextBlockFormat format;
    if (continues)
        format.setProperty(CommentFieldContinues, true);
    return format;
}

bool CommentFieldContinuesLine(const QTextBlock& block)
{
    return block.blockFormat().boolProperty(CommentFieldContinues);
}

// The keys the field edits with. While it has the keyboard they stay here,
// whatever command the window binds to them (Ctrl+C copies rather than composing,
// Ctrl+Left moves the caret rather than going to the previous game); every other
// key is the window's.
bool CommentFieldIsEditingKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key.key()) {
    // The caret, by characters and lines, by words with Ctrl, selecting with Shift.
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    // Deleting, by words with Ctrl; cutting, copying and pasting on Shift+Delete, Ctrl+Insert, Shift+Insert.
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    // A tab, a line break.
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    // By pages, selecting with Shift; Ctrl+PageUp and Ctrl+PageDown go eight games up and down.
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return !ctrl;
    // Select all, cut, copy, paste, undo and redo (Ctrl+Y, Ctrl+Shift+Z).
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
    case Qt::Key_Y:
        if (ctrl)
            return !(modifiers & Qt::ShiftModifier);
        break;
    case Qt::Key_Z:
        if (ctrl)
            return true;
        break;
    default: break;
    }
    // Typing, with or without Shift.
    return !ctrl && !key.text().isEmpty() && key.text().at(0).isPrint();
}

} // namespace

QString SEdit2::FieldForm(const QString& text)
{
    QString form;
    form.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'\r':
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                break; // CRLF is one line end
            form += u'\n';
            break;
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xfdd0: // frame start
        case 0xfdd1: // frame end
            form += u'\n';
            break;
        case QChar::Nbsp: form += u' '; break;
        default: form += c; break;
        }
    }
    return form;
}

SEdit2::SEdit2(QWidget* parent) : QPlainTextEdit(parent), loader_(new QTimer(this))
{
    setTabChangesFocus(false);
    // Only a click gives the field the focus: arriving by keyboard never
    // selects, and so never overwrites, the text.
    setFocusPolicy(Qt::ClickFocus);
    loader_->setInterval(0);
    connect(loader_, &QTimer::timeout, this, [this] { LoadSlice(CommentFieldSlice); });
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (!inserting_ && (removed || added))
            edited_ = true;
    });
}

void SEdit2::LoadText(std::shared_ptr<const std::string> bytes, const GameTextCodec& codec)
{
    loader_->stop();
    bytes_ = bytes && !bytes->empty() ? std::move(bytes) : nullptr;
    codec_ = codec;
    decoded_ = 0;
    text_.clear();
    loaded_ = 0;
    continuing_ = false;
    inserting_ = true;
    document()->setUndoRedoEnabled(false);
    clear();
    inserting_ = false;
    edited_ = false;
    LoadSlice(CommentFieldSlice);
    moveCursor(QTextCursor::Start);
}

void SEdit2::Decode(qsizetype count)
{
    const std::string& bytes = *bytes_;
    while (decoded_ < bytes.size() && text_.size() - loaded_ < count) {
        text_.remove(0, loaded_);
        loaded_ = 0;
        std::size_t end = std::min(bytes.size(), decoded_ + std::size_t(std::max<qsizetype>(count, 4096)));
        if (end < bytes.size()) {
            // Never inside a character or between the CR and LF of one line end.
            if (codec_.IsUtf8())
                for (int i = 0; i < 3 && end > decoded_ + 1 && (std::uint8_t(bytes[end]) & 0xC0) == 0x80; ++i)
                    --end;
            if (bytes[end - 1] == '\r' && bytes[end] == '\n')
                --end;
        }
        text_ += FieldForm(codec_.ToQt(std::string_view(bytes).substr(decoded_, end - decoded_)));
        decoded_ = end;
    }
}

void SEdit2::LoadSlice(qsizetype budget)
{
    if (!bytes_) {
        setReadOnly(false);
        document()->setUndoRedoEnabled(true);
        emit loaded();
        return;
    }
    // Enough ahead that every look one long line beyond the slice sees the real text.
    Decode(budget + CommentFieldLongLine + 2);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    const qsizetype size = text_.size();
    const qsizetype stop = std::min(size, loaded_ + budget);
    inserting_ = true;
    // One edit: the field learns of one change and lays out only what it shows.
    cursor.beginEditBlock();
    const QStringView text(text_);
    while (loaded_ < stop) {
        // Every search looks no further than one long line ahead.
        const qsizetype reach = std::min(CommentFieldLongLine + 1, size - loaded_);
        const qsizetype lineBreak = text.mid(loaded_, reach).indexOf(u'\n');
        if (continuing_ || (lineBreak < 0 && reach > CommentFieldLongLine)) {
            // A piece of a long line.
            qsizetype end = lineBreak < 0 ? loaded_ + reach : loaded_ + lineBreak;
            if (end - loaded_ > CommentFieldLongLine) {
                end = loaded_ + CommentFieldLongLine;
                const qsizetype blank = text.mid(end - CommentFieldBlankReach, CommentFieldBlankReach).lastIndexOf(u' ');
                if (blank >= 0)
                    end = end - CommentFieldBlankReach + blank + 1;
                else if (text.at(end - 1).isHighSurrogate())
                    --end;
            }
            cursor.insertText(text.mid(loaded_, end - loaded_).toString());
            loaded_ = end;
            continuing_ = lineBreak < 0 && end < size;
            if (continuing_) {
                cursor.insertBlock(CommentFieldFormat(true));
            } else if (end < size) {
                cursor.insertBlock(CommentFieldFormat(false));
                loaded_ = end + 1;
            }
            continue;
        }
        // A run of ordinary lines, into a paragraph that starts a line of its own.
        qsizetype end = lineBreak < 0 ? size : loaded_ + lineBreak;
        while (end < size && end + 1 < stop) {
            const qsizetype ahead = std::min(CommentFieldLongLine + 1, size - (end + 1));
            const qsizetype next = text.mid(end + 1, ahead).indexOf(u'\n');
            if (next < 0 && ahead > CommentFieldLongLine)
                break;
            end = next < 0 ? size : end + 1 + next;
        }
        const qsizetype taken = end < size ? end + 1 : end;
        cursor.insertText(text.mid(loaded_, taken - loaded_).toString());
        loaded_ = taken;
    }
    cursor.endEditBlock();
    inserting_ = false;
    if (loaded_ < text_.size() || decoded_ < bytes_->size()) {
        setReadOnly(true);
        loader_->start();
        return;
    }
    loader_->stop();
    bytes_.reset();
    text_.clear();
    loaded_ = 0;
    document()->setUndoRedoEnabled(true);
    setReadOnly(false);
    emit loaded();
}

QString SEdit2::TextBetween(int from, int to) const
{
    QString text;
    bool first = true;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const int start = std::max(from, block.position()) - block.position();
        const int end = std::min(to, block.position() + block.length() - 1) - block.position();
        if (!first && !CommentFieldContinuesLine(block))
            text += u'\n';
        first = false;
        if (end > start)
            text += block.text().mid(start, end - start);
    }
    return FieldForm(text);
}

QString SEdit2::FieldText() const
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    return TextBetween(0, cursor.position());
}

QMimeData* SEdit2::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    data->setText(TextBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

bool SEdit2::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (CommentFieldIsEditingKey(*key)) {
            event->accept();
            return true;
        }
        // Any other key goes to the window's keys first, whether or not the text
        // control has a use for it; one that no window key takes comes back here.
        emit keyForWindow(key->key(), key->modifiers() & ~Qt::KeypadModifier);
        return true;
    }
    return QPlainTextEdit::event(event);
}

void SEdit2::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (isReadOnly() && event->key() != Qt::Key_Escape) {
        // Until the text is all in: the keys move and select, and go no further.
        QPlainTextEdit::keyPressEvent(event);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Tab && modifiers == Qt::NoModifier) {
        // The tab goes in at the caret; a selection is kept, not replaced.
        QTextCursor cursor = textCursor();
        cursor.setPosition(cursor.position());
        cursor.insertText(QStringLiteral("\t"));
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier || modifiers == Qt::ShiftModifier)) {
        // Every one of them starts a new line: the field keeps one kind of line end.
        QTextCursor cursor = textCursor();
        cursor.insertBlock(CommentFieldFormat(false));
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        emit escapePressed(); // the pane stays; the keyboard goes back to the board
        return;
    }
    // Between the paragraphs of one long line there is no character to delete:
    // the key deletes the character beyond as well.
    QTextCursor cursor = textCursor();
    if (modifiers == Qt::NoModifier && !cursor.hasSelection()) {
        const bool back = event->key() == Qt::Key_Backspace && cursor.atBlockStart() &&
                          CommentFieldContinuesLine(cursor.block());
        const bool forward = event->key() == Qt::Key_Delete && cursor.atBlockEnd() &&
                             CommentFieldContinuesLine(cursor.block().next());
        if (back || forward) {
            cursor.beginEditBlock();
            for (int i = 0; i < 2; ++i)
                back ? cursor.deletePreviousChar() : cursor.deleteChar();
            cursor.endEditBlock();
            setTextCursor(cursor);
            ensureCursorVisible();
            return;
        }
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
