/*
 * Shows the entries of an SLog in a four-column list: message, number, timing and timestamp. The
 * dialog can print, erase or exclude entries and show one in a message box. Each list row points
 * straight into the log's entries, so every change to the log first clears the rows and then
 * refills them. DoModal applies the font, runs OnInitDialog and then exec. OnInitDialog restores
 * the window rectangle and column widths from a settings record, and done writes them back on
 * every close. Layout places the buttons right to left along the bottom and gives the list the
 * space above them.
 */
#include "dialogs/log_viewer_dialog.h"

#include "dialogs/dialog_infrastructure.h"
#include "dialogs/dynamic_geometry.h"
#include "foundation/clipboard.h"
#include "foundation/message_log.h"
#include "foundation/reporter.h"
#include "settings/settings_codecs.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {

constexpr const char* DimsKey = "SDlgLog_Dims";
// The record holds the packed window rectangle, followed by one 32-bit column width at offset
// RectRecord::RecordSize + 4 × column.
constexpr std::size_t DimsSize = 52;
constexpr int ColumnCount = 4;

const SLogData* EntryOf(const SListCtrl_09& list, int row) { return list.Object<SLogData>(row); }

// The explicit length keeps any embedded zero bytes in the decoded text.
QString TextOf(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

// The format is hours:minutes:seconds, then two spaces, then day/month/two-digit year, in local
// time. If the conversion fails, the result is an empty string.
QString LogTimeStamp(std::int64_t time)
{
    const std::time_t when = std::time_t(time);
    std::tm local{};
    if (!localtime_r(&when, &local))
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d  %02d/%02d/%02d", local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_mday, local.tm_mon + 1, local.tm_year % 100);
    return QString::fromLatin1(text);
}

// --- the list ---

SListLogCtrl_09::SListLogCtrl_09(SLog& log, SDynLog& viewer, QWidget* parent)
    : SListCtrl_09(parent), log_(log), viewer_(viewer)
{
}

void SListLogCtrl_09::Refill(int row)
{
    std::vector<void*> rows;
    for (const SLogData& entry : log_.Entries())
        rows.push_back(const_cast<SLogData*>(&entry));
    SetRows(std::move(rows), row);
}

QString SListLogCtrl_09::GetCellText(int row, int column) const
{
    const SLogData* entry = EntryOf(*this, row);
    if (!entry)
        return {};
    switch (column) {
    case 0: return TextOf(entry->text);
    case 1: return QString::number(entry->number);
    case 2: return QString::asprintf("%.2f", double(entry->seconds));
    case 3: return LogTimeStamp(entry->time);
    default: return {};
    }
}

int SListLogCtrl_09::ExcludeSelected()
{
    // SelectedRows returns rows in ascending order, so the positions passed to Erase are ascending
    // as well.
    const std::vector<int> selected = SelectedRows();
    if (selected.empty()) {
        viewer_.Messages().Report("ExcludeSelected()", "No records have been selected", MsgButtons::Ok,
                                  MsgIcon::Information);
        return -1;
    }
    // The rows point into the log: they go before the entries do.
    std::vector<std::size_t> positions(selected.begin(), selected.end());
    RemoveAllRows();
    log_.Erase(positions);
    // For example, with 10 entries and rows 8 and 9 removed, 8 entries remain and the focus goes
    // to min(8, 7) = 7. An emptied log gives -1, so nothing is focused.
    Refill(std::min(selected.front(), int(log_.Entries().size()) - 1));
    return int(positions.size());
}

void SListLogCtrl_09::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is masked out, so the keypad's Enter and Delete keys behave like the
    // main keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Delete: ExcludeSelected(); return;
        case Qt::Key_F10: viewer_.reject(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Return shows an entry only when exactly one row is selected. Otherwise the key is
            // used up and does nothing.
            if (SelectedRows().size() == 1)
                viewer_.ShowEntry(SelectedRows().front(), false);
            return;
        default: break;
        }
    }
    SListCtrl_09::keyPressEvent(event);
}

void SListLogCtrl_09::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        // A double-click asks for a copy too, but ShowEntry copies only when the dialog was built
        // with copyOnDoubleClick.
        viewer_.ShowEntry(index.row(), true);
        return;
    }
    SListCtrl_09::mouseDoubleClickEvent(event);
}

// --- the viewer ---

SDynLog::SDynLog(SLog& log, bool copyOnDoubleClick, std::optional<QFont> listFont, std::filesystem::path printFolder,
                 SettingsStore& settings, Reporter& reporter, Clipboard& clipboard, QWidget* parent)
    : QDialog(parent), log_(log), copy_(copyOnDoubleClick), listFont_(std::move(listFont)),
      printFolder_(std::move(printFolder)), settings_(settings), reporter_(reporter), clipboard_(clipboard),
      list_(new SListLogCtrl_09(log, *this, this)), reverseBox_(new QCheckBox(QStringLiteral("Reverse"), this)),
      logBox_(new QCheckBox(QStringLiteral("Log"), this)), print_(new QPushButton(QStringLiteral("Print"), this)),
      erase_(new QPushButton(QStringLiteral("Erase Log"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // With auto-default turned off, no button becomes the default that Return would press, so
    // Return reaches the list's own key handling.
    for (QPushButton* button : {print_, erase_, cancel_})
        button->setAutoDefault(false);
    // Cancel closes through accept, while F10 rejects. Both paths end in done, which saves the
    // geometry.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::accept);
    connect(print_, &QPushButton::clicked, this, &SDynLog::Print);
    connect(erase_, &QPushButton::clicked, this, &SDynLog::EraseLog);
    // reverse_ is read only by Print.
    connect(reverseBox_, &QCheckBox::clicked, this, [this] { reverse_ = !reverse_; });
    // The switch is the log's own: while it is off nothing more is logged.
    connect(logBox_, &QCheckBox::clicked, this, [this] { log_.SetEnabled(!log_.Enabled()); });
}

void SDynLog::OnInitDialog()
{
    setWindowTitle(QStringLiteral(" Log"));
    if (listFont_)
        list_->setFont(*listFont_);
    reverseBox_->setChecked(reverse_);
    logBox_->setChecked(log_.Enabled());
    const QFontMetrics metrics(font());
    // With an average character width of 8 and a line height of 16, the default size is 600 by
    // 360. A stored rectangle, when present, replaces it.
    resize(300 * metrics.averageCharWidth() / 4, 180 * metrics.height() / 8);
    const auto stored = ReadDynamicRecord(settings_, DimsKey, DimsSize);
    if (stored)
        ApplyWindowRect(UnpackRect(*stored), *this);
    // Layout runs before the widths are computed, so the list's contents width already reflects
    // the final dialog size.
    Layout();

    // The shares total 30 of 32. A contents width of 640 gives 300, 60, 60 and 180.
    std::vector<int> widths = ColumnWidthsFromShares(list_->contentsRect().width(), {15, 3, 3, 9});
    if (stored) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int widest = screen ? screen->availableVirtualGeometry().width() : 4096;
        // Stored widths come from the settings file: only those a screen can show are taken.
        for (int column = 0; column < ColumnCount; ++column) {
            const int width = GetInt32(*stored, RectRecord::RecordSize + 4 * std::size_t(column));
            if (width > 0 && width <= widest)
                widths[std::size_t(column)] = width;
        }
    }
    list_->SetColumns({{QStringLiteral("Messages"), widths[0], CellAlign::Left},
                       {QStringLiteral("Number"), widths[1], CellAlign::Right},
                       {QStringLiteral("Timing"), widths[2], CellAlign::Right},
                       {QStringLiteral("Timestamp"), widths[3], CellAlign::Left}});
    // Focusing row 0 reports the first focus through OnFocusChanged.
    list_->Refill(0);
    list_->setFocus();
}

int SDynLog::DoModal(int dialogFontSize)
{
    ApplyUserDialogFont(*this, dialogFontSize);
    // The font is applied before OnInitDialog because the default size and layout are measured
    // from it.
    OnInitDialog();
    return exec();
}

void SDynLog::ShowEntry(int row, bool copy)
{
    const SLogData* entry = EntryOf(*list_, row);
    if (!entry)
        return;
    if (copy && copy_)
        clipboard_.SetText(entry->text);
    // The entry is looked up before the report is shown, and a row outside the list shows nothing.
    reporter_.Report("Log entry " + std::to_string(entry->number), entry->text, MsgButtons::Ok, MsgIcon::Information);
}

void SDynLog::Print()
{
    // Printing adds its own entry: the rows are made anew from the log.
    list_->RemoveAllRows();
    log_.mPrint(printFolder_, reverse_, reporter_);
    list_->Refill(0);
}

void SDynLog::EraseLog()
{
    list_->RemoveAllRows();
    // Clearing is followed by one entry saying nothing was logged, so the log is never left empty.
    log_.Clear();
    log_.Add("No messages have been logged");
    list_->Refill(0);
}

void SDynLog::done(int result)
{
    // Unused bytes in the record stay zero. For example, when the list has fewer than four
    // columns, those widths remain zero.
    std::array<std::uint8_t, DimsSize> record{};
    const auto rect = PackRect(NormalWindowRect(*this));
    std::copy(rect.begin(), rect.end(), record.begin());
    const std::vector<int> widths = list_->ColumnWidths();
    for (int column = 0; column < ColumnCount && column < int(widths.size()); ++column)
        PutInt32(record, RectRecord::RecordSize + 4 * std::size_t(column), widths[std::size_t(column)]);
    // The record is written before QDialog::done, on every close path.
    WriteDynamicRecord(settings_, DimsKey, record);
    QDialog::done(result);
}

void SDynLog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Layout();
}

void SDynLog::Layout()
{
    const int m = DialogMargin();
    const std::array<QWidget*, 5> row{reverseBox_, logBox_, print_, erase_, cancel_};
    int buttonHeight = 0;
    for (QWidget* control : row)
        buttonHeight = std::max(buttonHeight, control->sizeHint().height());
    const int top = height() - m - buttonHeight;
    int right = width() - m;
    // Widgets are placed from the right, so Cancel sits at the right edge. With a width of 600, a
    // margin of 10 and Cancel's hint of 80, Cancel spans 510 to 590, and the next widget ends at
    // 500.
    for (auto it = row.rbegin(); it != row.rend(); ++it) {
        const int w = (*it)->sizeHint().width();
        (*it)->setGeometry(right - w, top, w, buttonHeight);
        right -= w + m;
    }
    // The list fills the space above the button row with the same margin on every side, and never
    // gets a negative size.
    list_->setGeometry(m, m, std::max(0, width() - 2 * m), std::max(0, top - 2 * m));
}
