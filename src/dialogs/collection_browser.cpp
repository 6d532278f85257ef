#include "dialogs/collection_browser.h"

#include "dialogs/browser_host.h"
#include "dialogs/dialog_infrastructure.h"
#include "game/game_model.h"
#include "settings/app_settings.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace {

// What a column holds, for the width it needs.
enum class ColumnKind {
    Fixed, // texts of a fixed form, no wider than the sample
    Count, // a number up to the number of games (the row numbers too)
    Free,  // names and other free text: they take the room the others leave
};

struct ColumnSpec {
    const char* title;
    CellAlign align;
    int share;          // of the list's width, in 32nds
    ColumnKind kind;
    const char* sample; // the widest text of a fixed-form column
};

constexpr ColumnKind Fixed = ColumnKind::Fixed, Count = ColumnKind::Count, Free = ColumnKind::Free;

const std::vector<ColumnSpec>& ColumnSpecs(BrowserMode mode)
{
    static const std::vector<ColumnSpec> games = {
        {"", CellAlign::Left, 2, Count, ""},       {"Black", CellAlign::Left, 3, Free, ""},
        {"White", CellAlign::Left, 3, Free, ""},   {"BR", CellAlign::Left, 2, Fixed, "8888"},
        {"WR", CellAlign::Left, 2, Fixed, "8888"}, {"ECO", CellAlign::Left, 2, Fixed, "W88"},
        {"Opening", CellAlign::Left, 3, Free, ""}, {"Result", CellAlign::Left, 3, Fixed, "1/2-1/2"},
        {"Event", CellAlign::Left, 3, Free, ""},   {"Number", CellAlign::Left, 2, Fixed, "888"},
        {"Place", CellAlign::Left, 3, Free, ""},   {"Date", CellAlign::Left, 3, Fixed, "8888.88.88"},
        {"Comment", CellAlign::Left, 3, Free, ""}};
    static const std::vector<ColumnSpec> openings = {{"", CellAlign::Right, 2, Count, ""},
                                                     {"ECO", CellAlign::Left, 3, Fixed, "W88"},
                                                     {"Opening", CellAlign::Left, 8, Free, ""},
                                                     {"Number", CellAlign::Right, 3, Count, ""},
                                                     {"White Score", CellAlign::Right, 3, Fixed, "0.00"},
                                                     {"Unfinished", CellAlign::Right, 3, Count, ""}};
    static const std::vector<ColumnSpec> players = {{"", CellAlign::Right, 2, Count, ""},
                                                    {"Player", CellAlign::Left, 8, Free, ""},
                                                    {"White", CellAlign::Right, 3, Count, ""},
                                                    {"Black", CellAlign::Right, 3, Count, ""},
                                                    {"White Score", CellAlign::Right, 3, Fixed, "0.00"},
                                                    {"Black Score", CellAlign::Right, 3, Fixed, "0.00"},
                                                    {"Unfinished", CellAlign::Right, 3, Count, ""}};
    return mode == BrowserMode::Games ? games : mode == BrowserMode::Openings ? openings : players;
}

// The window's size before any is stored.
constexpr int BrowserDefaultWidth = 810;
constexpr int BrowserDefaultHeight = 400;

const char* DefaultTitle(BrowserMode mode)
{
    switch (mode) {
    case BrowserMode::Games: return " Collection Information";
    case BrowserMode::Openings: return " Openings Statistics ( by Move Order )";
    case BrowserMode::Players: break;
    }
    return " Players Statistics";
}

} // namespace

SDlgFolders::SDlgFolders(BrowserHost& host, SDlgFolders* parent, BrowserMode mode, OpeningRows openings,
                         PlayerRows players)
    : QDialog(parent ? static_cast<QWidget*>(parent) : nullptr), host_(host), parent_(parent), mode_(mode)
{
    if (!openings.empty())
        restriction_ = GameCover::OfOpenings(openings);
    else if (!players.empty())
        restriction_ = GameCover::OfPlayers(players);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(DefaultTitle(mode));
    list_ = new SListCtrl(*this, this);
    list_->setFont(UserDialogFont(host.Settings().doModalFontSize));
    auto* layout = new QVBoxLayout(this);
    const int m = DialogMargin() / 2;
    layout->setContentsMargins(m, m, m, m);
    layout->addWidget(list_);

    // Every heading and every fixed-form text fits its column at the dialog font
    // in use; the free-text columns share what the others leave. The window is
    // made wide enough for that, as far as the screen allows.
    list_->SetColumns(Columns(0));
    if (mode == BrowserMode::Openings) {
        BuildOpenings();
        list_->FillRows();
    } else if (mode == BrowserMode::Players) {
        BuildPlayers();
        list_->FillRows();
    } else {
        list_->FillGames(host.CurrentGame());
    }
    const std::vector<int> needed = NeededColumnWidths();
    const std::vector<int> wanted = WantedColumnWidths();
    resize(BrowserDefaultWidth, BrowserDefaultHeight);
    layout->activate();
    const int chrome = width() - list_->ColumnsRoom(); // margins, frame and scroll bar
    int least = chrome;
    for (std::size_t i = 0; i < needed.size(); ++i)
        least += std::max(needed[i], wanted[i]);
    QSize size(std::max(BrowserDefaultWidth, least), BrowserDefaultHeight);
    if (const QScreen* shown = screen()) {
        // Room for the window's frame too, which the desktop adds once it is shown.
        const QSize frameRoom(16, 40);
        size = size.boundedTo(shown->availableGeometry().size() - frameRoom);
    }
    resize(size);
    layout->activate();
    FitColumns();
    ApplyGeometry(Geometry(), *this, list_->header());
    // Widths kept at another font size still show every heading and fixed-form text whole.
    for (std::size_t i = 0; i < needed.size(); ++i)
        if (list_->header()->sectionSize(int(i)) < needed[i])
            list_->header()->resizeSection(int(i), needed[i]);
    if (const int focused = list_->FocusedRow(); focused >= 0)
        list_->scrollTo(list_->model()->index(focused, 0));
    list_->setFocus();
    EnsureRoomToPaint(*this);
}

SDlgFolders::~SDlgFolders() = default;

void SDlgFolders::SetTitle(const QString& title) { setWindowTitle(title.isEmpty() ? DefaultTitle(mode_) : title); }

GeometryRecord& SDlgFolders::Geometry() const
{
    AppSettings& settings = host_.Settings();
    switch (mode_) {
    case BrowserMode::Games: return settings.foldersDimensions;
    case BrowserMode::Openings: return settings.resultsDimensions;
    case BrowserMode::Players: break;
    }
    return settings.playersListDimensions;
}

std::vector<int> SDlgFolders::Shares() const
{
    std::vector<int> shares;
    for (const ColumnSpec& spec : ColumnSpecs(mode_))
        shares.push_back(spec.share);
    return shares;
}

std::vector<int> SDlgFolders::NeededColumnWidths() const
{
    // Counts and row numbers run up to the number of games at most.
    const QString counts(int(std::to_string(host_.Model().GameList.size()).size()), QLatin1Char('8'));
    const auto& specs = ColumnSpecs(mode_);
    std::vector<int> widths;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        // A fixed-form column that no row fills needs only its heading, and leaves the names more room.
        const bool filled = specs[i].kind != ColumnKind::Fixed || list_->ColumnHasText(int(i));
        const QString sample = specs[i].kind == ColumnKind::Count ? counts
                               : filled                           ? QString::fromLatin1(specs[i].sample)
                                                                  : QString();
        widths.push_back(list_->NeededColumnWidth(int(i), sample));
    }
    return widths;
}

void SDlgFolders::FitColumns()
{
    std::vector<bool> free;
    for (const ColumnSpec& spec : ColumnSpecs(mode_))
        free.push_back(spec.kind == ColumnKind::Free);
    const std::vector<int> widths =
        FitColumnWidths(list_->ColumnsRoom(), NeededColumnWidths(), WantedColumnWidths(), Shares(), free);
    for (std::size_t i = 0; i < widths.size(); ++i)
        list_->header()->resizeSection(int(i), widths[i]);
}

std::vector<int> SDlgFolders::WantedColumnWidths() const
{
    // The free-text columns want their widest text; the first rows tell (a
    // collection may hold a hundred thousand games).
    constexpr int SampledRows = 400;
    std::vector<int> widths;
    const auto& specs = ColumnSpecs(mode_);
    for (std::size_t i = 0; i < specs.size(); ++i)
        widths.push_back(specs[i].kind == ColumnKind::Free
                             ? list_->NeededColumnWidth(int(i), list_->WidestCellText(int(i), SampledRows))
                             : 0);
    return widths;
}

std::vector<ListColumn> SDlgFolders::Columns(int listWidth) const
{
    const auto& specs = ColumnSpecs(mode_);
    const std::vector<int> widths = ColumnWidthsFromShares(listWidth, Shares());
    std::vector<ListColumn> columns;
    for (std::size_t i = 0; i < specs.size(); ++i)
        columns.push_back({QString::fromLatin1(specs[i].title), widths[i], specs[i].align});
    return columns;
}

void SDlgFolders::BuildOpenings()
{
    setWindowTitle(DefaultTitle(BrowserMode::Openings));
    openings_.Build(host_.Model().GameList);
}

void SDlgFolders::BuildPlayers() { players_.Build(host_.Model().GameList); }

void SDlgFolders::RecountOpenings() { openings_.Recount(host_.Model().GameList); }

void SDlgFolders::RecountPlayers() { players_.Recount(host_.Model().GameList); }

void SDlgFolders::RecountParents()
{
    for (SDlgFolders* above = parent_; above; above = above->parent_) {
        if (above->mode_ == BrowserMode::Players)
            above->RecountPlayers();
        else if (above->mode_ == BrowserMode::Openings)
            above->RecountOpenings();
        above->list_->RefreshAllRows();
    }
}

void SDlgFolders::CloseChain()
{
    for (SDlgFolders* browser = this; browser; browser = browser->parent_)
        browser->reject();
}

void SDlgFolders::done(int result)
{
    // The column widths are always kept; the place only when it is a real one.
    GeometryRecord& record = Geometry();
    const RectRecord kept = record.window;
    TakeGeometry(record, *this, list_->header());
    const QSize area = screen() ? screen()->size() : QSize(0, 0);
    if (isMaximized() || height() <= area.height() / 4 || width() <= area.width() / 4)
        record.window = kept;
    QDialog::done(result);
}

void SDlgFolders::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shown, the list has its final width: the columns fill it, unless the
    // user's own widths were kept.
    if (!event->spontaneous() && !shownOnce_) {
        if (!Geometry().IsStored())
            FitColumns();
        // The current row in view, from the top, now that the list has its height.
        list_->scrollToTop();
        if (const int focused = list_->FocusedRow(); focused >= 0)
            list_->scrollTo(list_->model()->index(focused, 0));
    }
    shownOnce_ = true;
    // The window, frame and all, opens on the screen.
    const QScreen* shown = screen();
    if (!shown || isMaximized())
        return;
    const QRect area = shown->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    const QSize fits = size().boundedTo(area.size() - frame);
    if (fits != size())
        resize(fits);
    const QRect outer = frameGeometry();
    const int x = std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
    const int y = std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    if (x != outer.left() || y != outer.top())
        move(x, y);
}

void SDlgFolders::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (event->modifiers() == Qt::NoModifier && key == Qt::Key_F1 && mode_ == BrowserMode::Games) {
        Host().ShowHelp(this);
        return;
    }
    if (event->modifiers() == Qt::NoModifier &&
        ((key == Qt::Key_F6 && mode_ == BrowserMode::Games) || (key == Qt::Key_F7 && mode_ == BrowserMode::Openings) ||
         (key == Qt::Key_F8 && mode_ == BrowserMode::Players))) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
