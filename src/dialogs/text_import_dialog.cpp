#include "dialogs/text_import_dialog.h"

#include "dialogs/dialog_infrastructure.h"
#include "foundation/reporter.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/collection.h"
#include "gamefile/file_format.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

namespace {

// The template's size in dialog units.
constexpr int TemplateWidth = 268;
constexpr int TemplateHeight = 170;
constexpr int TabStopUnits = 16;

const char* TitleOf(int mode)
{
    switch (mode) {
    case TextImportPGN: return " PGN Import";
    case TextImportWTF: return " WTF Import";
    case TextImportECH: return " ECH Import";
    default: return " FEN Import";
    }
}

} // namespace

SDlgComment::SDlgComment(int mode, TextImportContext context, QWidget* parent)
    : QDialog(parent), mode_(mode), context_(std::move(context))
{
    setWindowTitle(" Comment");
    setSizeGripEnabled(true);
    edit = new QPlainTextEdit(this);
    // A Tab key types a tab: pasted game text may hold them.
    edit->setTabChangesFocus(false);
    fixBrackets = new QCheckBox("Fix nested brackets ( '{{}}' ) during import", this);
    fixBrackets->hide();
    acceptButton = new QPushButton("Accept", this);
    cancelButton = new QPushButton("Cancel", this);
    connect(acceptButton, &QPushButton::clicked, this, &SDlgComment::accept);
    connect(cancelButton, &QPushButton::clicked, this, &SDlgComment::reject);
    // Return types a line break and Tab a tab: Ctrl+Return accepts.
    auto* acceptKey = new QShortcut(this);
    acceptKey->setKeys({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    connect(acceptKey, &QShortcut::activated, acceptButton, &QPushButton::click);
}

// Games not taken by the caller go with the dialog.
SDlgComment::~SDlgComment() = default;

int SDlgComment::DoModal(int fontSize)
{
    ApplyUserDialogFont(*this, fontSize);
    OnInitDialog();
    return exec();
}

void SDlgComment::OnInitDialog()
{
    setWindowTitle(TitleOf(mode_));
    const QFontMetrics metrics(font());
    const int unitX = metrics.averageCharWidth(), unitY = metrics.height();
    resize(TemplateWidth * unitX / 4, TemplateHeight * unitY / 8);
    if (context_.placementStored) {
        const RectRecord& r = context_.placement;
        if (r.right > r.left && r.bottom > r.top) {
            move(r.left, r.top);
            resize(r.right - r.left, r.bottom - r.top);
        }
    }
    fixBrackets->hide();
    edit->setTabStopDistance(TabStopUnits * unitX / 4.0);
    edit->setFocus();
    // The caret at the start once the dialog has placed the focus.
    QTimer::singleShot(0, edit, [this] { edit->moveCursor(QTextCursor::Start); });
    Layout();
}

void SDlgComment::Layout()
{
    const int m = DialogMargin();
    const QSize button = cancelButton->sizeHint();
    const int top = height() - m - button.height();
    cancelButton->setGeometry(width() - m - button.width(), top, button.width(), button.height());
    acceptButton->setGeometry(cancelButton->x() - m - button.width(), top, button.width(), button.height());
    edit->setGeometry(m, m, std::max(0, width() - 2 * m), std::max(0, top - 2 * m));
    if (mode_ == TextImportPGN) {
        const int left = m + m / 2;
        fixBrackets->setGeometry(left, top, std::max(0, acceptButton->x() - m - left), button.height());
    }
}

void SDlgComment::StorePlacement()
{
    if (!isVisible() || isMaximized())
        return;
    // The frame's corner and the inside size: the two things a dialog can be given back exactly.
    const QPoint corner = pos();
    context_.placement = {corner.x(), corner.y(), corner.x() + width(), corner.y() + height()};
    context_.placementStored = true;
}

void SDlgComment::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    StorePlacement();
}

void SDlgComment::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!isVisible())
        return;
    Layout();
    StorePlacement();
}

void SDlgComment::accept()
{
    QString typed = edit->toPlainText();
    // Game text keeps CR LF line ends, as the files hold it.
    typed.replace("\r\n", "\n");
    typed.replace('\n', "\r\n");
    if (!context_.toGameText(typed, text))
        return;
    if (mode_ == TextImportFEN || ReadGames())
        QDialog::accept();
}

bool SDlgComment::ReadGames()
{
    GameCollection& collection = context_.collection;
    GameModel& model = collection.Model();
    games.clear();
    model.ErrorList.Clear();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return true; // nothing typed: nothing to add
    {
        // Games read in part for want of memory are not handed out; the box that said so is the only one.
        const ShortageWatch watch(model.memoryShortage, model.reporter);
        if (!watch.Run([&] {
                games = collection.ReadGames(text, mode_ == TextImportPGN ? FormatPGN : FormatECH, "");
            })) {
            games.clear();
            model.ReleaseEmptyBlocks();
            model.ErrorList.Clear();
            return false;
        }
    }
    // Every fault the reader met is on the error list, whether it cut a line or kept text as a comment.
    const bool faults = !model.ErrorList.Empty();
    collection.OfferErrors();
    if (games.empty()) {
        context_.reporter.Report("OnOK()", "No game could be read from the text.\r\n\r\nPlease correct it, or Cancel.",
                                 MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    if (mode_ == TextImportPGN && faults &&
        context_.reporter.Report("OnOK()",
                                 "Some PGN errors were detected.  Lines of play will be truncated.\r\n\r\nContinue?",
                                 MsgButtons::OkCancel, MsgIcon::Question) != MsgAnswer::Ok) {
        games.clear();
        return false;
    }
    return true;
}
