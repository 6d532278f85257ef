/*
 * Edits one text either in a single-line field or in a multi-line box, chosen once at
 * construction; only the chosen field is created, so the other pointer stays null. DoModal applies
 * the user dialog font, then OnInitDialog sizes the window from that font's metrics, and Layout
 * places the field and buttons again on every resize. The multi-line form takes a stored rectangle
 * under its window key when set up and writes its rectangle back when the dialog closes.
 */
#include "dialogs/text_entry_dialog.h"

#include "dialogs/dialog_infrastructure.h"
#include "dialogs/dynamic_geometry.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

// A one-line field in which Tab is typed, as in the many-line one, instead of moving on.
class TabLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // Tab is taken here in event() and consumed by returning true, so it is typed rather than
    // moving focus. Only an unmodified Tab is taken, so Shift+Tab and other combinations still
    // reach the normal handling.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
                insert(QStringLiteral("\t"));
                return true;
            }
        }
        return QLineEdit::event(event);
    }
};

// The field's size in dialog units.
constexpr int FieldWidthUnits = 150;
// Widths are in quarters of the font's average character width and heights in eighths of its line
// height. For example, with a 7-pixel character the field is 150 × 7 / 4 = 262 pixels wide.
constexpr int LinesHeightUnits = 100;
// The tab stop is 16 × averageCharWidth / 4, which is four average characters.
constexpr int TabStopUnits = 16;

} // namespace

SDynComment::SDynComment(bool multiLine, std::string windowKey, const QString& caption, const QString& text,
                         SettingsStore& settings, QWidget* parent)
    : QDialog(parent), multiLine_(multiLine), windowKey_(std::move(windowKey)), settings_(settings),
      ok_(new QPushButton(QStringLiteral("OK"), this)), cancel_(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(DialogCaption(caption));
    if (multiLine_) {
        lines_ = new QPlainTextEdit(this);
        lines_->setTabChangesFocus(false);
        lines_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        lines_->setPlainText(text);
    } else {
        line_ = new TabLineEdit(this);
        line_->setText(text);
    }
    // In many lines Return is typed; in one it accepts.
    ok_->setDefault(!multiLine_);
    ok_->setAutoDefault(!multiLine_);
    cancel_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void SDynComment::OnInitDialog()
{
    const QFontMetrics metrics(font());
    const int unitX = metrics.averageCharWidth();
    const int unitY = metrics.height();
    const int m = DialogMargin();
    const QSize button = ok_->sizeHint().expandedTo(cancel_->sizeHint());
    const int fieldWidth = FieldWidthUnits * unitX / 4;
    if (multiLine_) {
        lines_->setTabStopDistance(TabStopUnits * unitX / 4.0);
        lines_->moveCursor(QTextCursor::Start);
        resize(fieldWidth + 2 * m, LinesHeightUnits * unitY / 8 + button.height() + 3 * m);
        // A stored rectangle, when there is one, replaces the size computed from the font.
        if (const auto stored = ReadDynamicRect(settings_, windowKey_))
            ApplyWindowRect(*stored, *this);
    } else {
        line_->setCursorPosition(0);
        // One line keeps its height: the window is only as high as the line and the buttons.
        resize(fieldWidth + 2 * m, line_->sizeHint().height() + button.height() + 3 * m);
        // Fixing the height leaves only the width free, so the single-line window can be widened
        // but not made taller.
        setFixedHeight(height());
    }
    // Places the children for the size just set, without waiting for a resize event.
    Layout();
}

int SDynComment::DoModal(int dialogFontSize)
{
    ApplyUserDialogFont(*this, dialogFontSize);
    OnInitDialog();
    return exec();
}

QString SDynComment::Text() const { return multiLine_ ? lines_->toPlainText() : line_->text(); }

void SDynComment::done(int result)
{
    // Runs for OK and Cancel alike, so the multi-line box keeps its last rectangle either way. The
    // single-line form stores nothing.
    if (multiLine_)
        WriteDynamicRect(settings_, windowKey_, NormalWindowRect(*this));
    QDialog::done(result);
}

void SDynComment::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Layout();
}

void SDynComment::Layout()
{
    const int m = DialogMargin();
    const QSize button = ok_->sizeHint().expandedTo(cancel_->sizeHint());
    // Both buttons use the larger of the two size hints and share a bottom edge one margin above
    // the window's bottom.
    const int buttonTop = height() - m - button.height();
    cancel_->setGeometry(width() - m - button.width(), buttonTop, button.width(), button.height());
    // OK sits one margin to the left of Cancel, so the pair stays right-aligned when the window is
    // resized.
    ok_->setGeometry(cancel_->x() - m - button.width(), buttonTop, button.width(), button.height());
    const int fieldWidth = std::max(0, width() - 2 * m);
    if (multiLine_)
        lines_->setGeometry(m, m, fieldWidth, std::max(0, buttonTop - 2 * m));
    else
        line_->setGeometry(m, buttonTop - m - line_->sizeHint().height(), fieldWidth, line_->sizeHint().height());
}
