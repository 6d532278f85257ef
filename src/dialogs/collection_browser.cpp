#include "dialogs/collection_browser.h"

#include "dialogs/browser_host.h"
#include "dialogs/dialog_infrastructure.h"
#include "game/game_model.h"
#include "settings/app_settings.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {

struct ColumnSpec {
    const char* title;
    CellAlign align;
    int share; // of the list's width, in 32nds
};

const std::vector<ColumnSpec>& ColumnSpecs(BrowserMode mode)
{
    static const std::vector<ColumnSpec> games = {
        {"", CellAlign::Left, 2},        {"Black", CellAlign::Left, 3},  {"White", CellAlign::Left, 3},
        {"BR", CellAlign::Left, 2},      {"WR", CellAlign::Left, 2},     {"ECO", CellAlign::Left, 2},
        {"Opening", CellAlign::Left, 3}, {"Result", CellAlign::Left, 3}, {"Event", CellAlign::Left, 3},
        {"Number", CellAlign::Left, 2},  {"Place", CellAlign::Left, 3},  {"Date", CellAlign::Left, 3},
        {"Comment", CellAlign::Left, 3}};
    static const std::vector<ColumnSpec> openings = {
        {"", CellAlign::Right, 2},       {"ECO", CellAlign::Left, 3},          {"Opening", CellAlign::Left, 8},
        {"Number", CellAlign::Right, 3}, {"White Score", CellAlign::Right, 3}, {"Unfinished", CellAlign::Right, 3}};
    static const std::vector<ColumnSpec> players = {
        {"", CellAlign::Right, 2},           {"Player", CellAlign::Left, 8},      {"White", CellAlign::Right, 3},
        {"Black", CellAlign::Right, 3},      {"White Score", CellAlign::Right, 3}, {"Black Score", CellAlign::Right, 3},
        {"Unfinished", CellAlign::Right, 3}};
    return mode == BrowserMode::Games ? games : mode == BrowserMode::Openings ? openings : players;
}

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
    resize(810, 400);
    list_ = new SListCtrl(*this, this);
    list_->setFont(UserDialogFont(host.Settings().doModalFontSize));
    auto* layout = new QVBoxLayout(this);
    const int m = DialogMargin() / 2;
    layout->setContentsMargins(m, m, m, m);
    layout->addWidget(list_);

    const GeometryRecord& record = Geometry();
    list_->SetColumns(Columns(width() - 2 * m));
    ApplyGeometry(record, *this, list_->header());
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

std::vector<ListColumn> SDlgFolders::Columns(int listWidth) const
{
    const auto& specs = ColumnSpecs(mode_);
    std::vector<int> shares;
    for (const ColumnSpec& spec : specs)
        shares.push_back(spec.share);
    const std::vector<int> widths = ColumnWidthsFromShares(listWidth, shares);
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
