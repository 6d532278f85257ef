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

struct ColumnSpec {
    const char* title;
    CellAlign align;
    int share;          // of the list's width, in 32nds
    const char* sample; // the widest text of a column of fixed-form values; nullptr for free text
};

const std::vector<ColumnSpec>& ColumnSpecs(BrowserMode mode)
{
    static const std::vector<ColumnSpec> games = {
        {"", CellAlign::Left, 2, nullptr},         {"Black", CellAlign::Left, 3, nullptr},
        {"White", CellAlign::Left, 3, nullptr},    {"BR", CellAlign::Left, 2, "8888"},
        {"WR", CellAlign::Left, 2, "8888"},        {"ECO", CellAlign::Left, 2, "W88"},
        {"Opening", CellAlign::Left, 3, nullptr},  {"Result", CellAlign::Left, 3, "1/2-1/2"},
        {"Event", CellAlign::Left, 3, nullptr},    {"Number", CellAlign::Left, 2, nullptr},
        {"Place", CellAlign::Left, 3, nullptr},    {"Date", CellAlign::Left, 3, "8888.88.88"},
        {"Comment", CellAlign::Left, 3, nullptr}};
    static const std::vector<ColumnSpec> openings = {
        {"", CellAlign::Right, 2, nullptr},           {"ECO", CellAlign::Left, 3, "W88"},
        {"Opening", CellAlign::Left, 8, nullptr},     {"Number", CellAlign::Right, 3, nullptr},
        {"White Score", CellAlign::Right, 3, "0.00"}, {"Unfinished", CellAlign::Right, 3, nullptr}};
    static const std::vector<ColumnSpec> players = {
        {"", CellAlign::Right, 2, nullptr},           {"Player", CellAlign::Left, 8, nullptr},
        {"White", CellAlign::Right, 3, nullptr},      {"Black", CellAlign::Right, 3, nullptr},
        {"White Score", CellAlign::Right, 3, "0.00"}, {"Black Score", CellAlign::Right, 3, "0.00"},
        {"Unfinished", CellAlign::Right, 3, nullptr}};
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

    // The window is made wide enough for every column's share of the list to hold
    // its heading and its widest fixed-form text, as far as the screen allows; a
    // column whose share is still too narrow then is widened to its text.
    list_->SetColumns(Columns(0));
    const std::vector<int> needed = NeededColumnWidths();
    const std::vector<int> shares = Shares();
    int listWidth = BrowserDefaultWidth - 2 * m;
    for (std::size_t i = 0; i < needed.size(); ++i)
        listWidth = std::max(listWidth, (needed[i] * 32 + shares[i] - 1) / shares[i]);
    QSize size(listWidth + 2 * m, BrowserDefaultHeight);
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size());
    resize(size);
    std::vector<ListColumn> columns = Columns(size.width() - 2 * m);
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i].width = std::max(columns[i].width, needed[i]);
    list_->SetColumns(columns);
    ApplyGeometry(Geometry(), *this, list_->header());
    if (mode == BrowserMode::Openings) {
        BuildOpenings();
        list_->FillRows();
    } else if (mode == BrowserMode::Players) {
        BuildPlayers();
        list_->FillRows();
    } else {
        list_->FillGames(host.CurrentGame());
    }
    list_->setFocus();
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
    // Row numbers run up to the number of games at most.
    const QString rowNumbers(int(std::to_string(host_.Model().GameList.size()).size()), QLatin1Char('8'));
    const QFontMetrics metrics(list_->font());
    const int margin = list_->CellMargin();
    const auto& specs = ColumnSpecs(mode_);
    std::vector<int> widths;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const QString sample = i == 0 ? rowNumbers : QString::fromLatin1(specs[i].sample ? specs[i].sample : "");
        const int margins = i == 0 ? margin * 3 / 2 : 2 * margin; // as the cells are laid out
        const int text = sample.isEmpty() ? 0 : metrics.horizontalAdvance(sample) + margins;
        widths.push_back(std::max(list_->header()->sectionSizeHint(int(i)), text));
    }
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
