// The view commands: tool bars, coordinates, arrows, board size, game-tree
// scrolling, and turning the current game or every game.

#include "settings/editor_services.h"
#include "frame/client_view.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "frame/view_steps.h"
#include "game/grid_frame.h"

#include <QAction>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace {

// A switch of the settings shown as a checked menu item.
void ShowChecked(QAction& action, bool on)
{
    action.setCheckable(true);
    action.setChecked(on);
}

} // namespace

void FrameWin::RegisterViewHandlers()
{
    auto barToggle = [this](QToolBar* FrameWin::*bar) {
        return [this, bar] { (this->*bar)->setVisible((this->*bar)->isHidden()); };
    };
    handlers_[Cmd::ToolBar] = barToggle(&FrameWin::toolBar_);
    handlers_[Cmd::NavigationBar] = barToggle(&FrameWin::navigationBar_);
    updaters_[Cmd::ToolBar] = [this](QAction& a) { ShowChecked(a, toolBar_ && !toolBar_->isHidden()); };
    updaters_[Cmd::NavigationBar] = [this](QAction& a) {
        ShowChecked(a, navigationBar_ && !navigationBar_->isHidden());
    };

    handlers_[Cmd::Coordinates] = [this] {
        app_.settings.optionAH = app_.settings.optionAH ? 0 : 1;
        Relayout();
        KeepBoardWhole(); // the coordinates' line needs room too
    };
    updaters_[Cmd::Coordinates] = [this](QAction& a) { ShowChecked(a, app_.settings.optionAH != 0); };

    const std::pair<int, bool AppSettings::*> arrows[] = {{Cmd::ArrowLast, &AppSettings::arrowLast},
                                                          {Cmd::ArrowNext, &AppSettings::arrowNext},
                                                          {Cmd::ArrowVariations, &AppSettings::arrowVariations}};
    for (const auto& [command, field] : arrows) {
        handlers_[command] = [this, field] {
            app_.settings.*field = !(app_.settings.*field);
            DrawBoard();
            BlitBoard();
        };
        updaters_[command] = [this, field](QAction& a) { ShowChecked(a, app_.settings.*field); };
    }

    handlers_[Cmd::SizeUp] = [this] { ChangeSquareSize(true); };
    handlers_[Cmd::SizeDown] = [this] { ChangeSquareSize(false); };

    const std::pair<int, SBox::Scroll> scrolls[] = {
        {Cmd::TreeUpLine, SBox::Scroll::LineUp},     {Cmd::TreeDownLine, SBox::Scroll::LineDown},
        {Cmd::TreeUpPage, SBox::Scroll::PageUp},     {Cmd::TreeDownPage, SBox::Scroll::PageDown},
        {Cmd::TreeTop, SBox::Scroll::Top},           {Cmd::TreeBottom, SBox::Scroll::Bottom}};
    for (const auto& [command, request] : scrolls) {
        handlers_[command] = [this, request] { ScrollTreePane(request); };
        updaters_[command] = [this](QAction& a) { a.setEnabled(pane_.HasWidth() && CurrentGame()); };
    }

    handlers_[Cmd::Flip] = [this] { TurnCurrentGame(false); };
    handlers_[Cmd::Rotate] = [this] { TurnCurrentGame(true); };
    handlers_[Cmd::RotateAll] = [this] { CmUlmarRotateAll(); };
    updaters_[Cmd::Flip] = [this](QAction& a) { a.setEnabled(CurrentGame() != nullptr); };
    updaters_[Cmd::Rotate] = updaters_[Cmd::Flip];
}

int FrameWin::CoordinatesRowHeight() const
{
    const int lh = std::max(1, QFontMetrics(*app_.fonts[PaneFontBorder].Font()).height());
    return app_.settings.optionAH ? lh * 3 / 2 : 0;
}

QSize FrameWin::BoardAreaNeed(int square) const
{
    // The squares, the frame with its title lines and footer around them, and the coordinates when shown.
    const int lh = std::max(1, QFontMetrics(*app_.fonts[PaneFontBorder].Font()).height());
    const int margin = lh * 24 / 8;
    const int side = n * square + 2 * margin + 6;
    return {side, side + CoordinatesRowHeight()};
}

bool FrameWin::GrowBoardAreaTo(QSize need)
{
    const int shortWidth = need.width() - layout_.boardArea.Width();
    const int shortHeight = need.height() - layout_.boardArea.Height();
    if (shortWidth <= 0 && shortHeight <= 0)
        return true;
    const double boardShare = std::max(0.1, 1.0 - verticalRatio_);
    const QSize grown = size() + QSize(shortWidth > 0 ? int(shortWidth / boardShare) + 2 : 0, std::max(0, shortHeight));
    const QScreen* where = screen();
    const QSize room = where ? where->availableGeometry().size() : grown;
    const QSize frameExtra = frameGeometry().size() - size();
    if (grown.width() + frameExtra.width() > room.width() || grown.height() + frameExtra.height() > room.height())
        return false;
    // Grown past the screen's edge, the window moves back onto it.
    if (where) {
        const QRect area = where->availableGeometry();
        const QRect grownFrame(frameGeometry().topLeft(), grown + frameExtra);
        const QPoint shift(std::min(0, area.right() - grownFrame.right()), std::min(0, area.bottom() - grownFrame.bottom()));
        if (!shift.isNull())
            move(pos() + shift);
    }
    resize(grown);
    if (QLayout* frameLayout = layout())
        frameLayout->activate();
    return true;
}

void FrameWin::SetSquareSize(int square)
{
    squareSize_ = square;
    app_.strip->SetCellSize(square);
    app_.gridAttr.CreatePieceFont(square);
    app_.gridAttr.RenderSquareStrip(*app_.strip);
    Relayout();
}

void FrameWin::KeepBoardWhole(bool keepPlacement)
{
    // The least window that holds the board: the board's share of the width and
    // the whole height of the client area hold it, the bars and menu around them.
    auto leastFor = [this](int square) {
        const QSize need = BoardAreaNeed(square);
        const double boardShare = std::max(0.1, 1.0 - verticalRatio_);
        const QSize client(int(std::ceil((need.width() + 1) / boardShare)) + 1, need.height() + 1);
        return client + (size() - client_->size());
    };
    const QScreen* where = screen();
    const QSize room = where ? where->availableGeometry().size() - (frameGeometry().size() - size()) : QSize();
    // Where the screen has no room for such a window, the board steps down.
    for (; !keepPlacement;) {
        const QSize least = leastFor(squareSize_);
        const bool onScreen = room.isEmpty() || (least.width() <= room.width() && least.height() <= room.height());
        if (onScreen && GrowBoardAreaTo(BoardAreaNeed(squareSize_)))
            break;
        const int smaller = SquareSizeStep(squareSize_, false);
        if (smaller == squareSize_)
            break;
        SetSquareSize(smaller);
    }
    QSize least = leastFor(squareSize_);
    if (!room.isEmpty())
        least = least.boundedTo(room);
    // The window the user left is restored as it was, even where it is too small.
    setMinimumSize(keepPlacement ? least.boundedTo(size()) : least);
}

bool FrameWin::BoardFitsArea() const
{
    const QSize need = BoardAreaNeed(squareSize_);
    return layout_.boardArea.Width() >= need.width() && layout_.boardArea.Height() >= need.height();
}

void FrameWin::StepBoardDownToFit()
{
    while (!BoardFitsArea()) {
        const int smaller = SquareSizeStep(squareSize_, false);
        if (smaller == squareSize_)
            return;
        SetSquareSize(smaller);
    }
}

void FrameWin::FitBoardAtStart()
{
    StepBoardDownToFit();
    const QSize need = BoardAreaNeed(squareSize_);
    if (!BoardFitsArea())
        GrowBoardAreaTo(need); // as far as the screen has room
    const int width = client_->width();
    const int t = LayoutInput().splitterThickness;
    if (layout_.boardArea.Width() < need.width() && width - t > need.width() + 2) {
        // The board's share of the width: the vertical bar moves right until the board fits.
        verticalRatio_ = std::max(0.0, double(width - need.width() - 2) / double(width - t) - 0.001);
        Relayout();
        if (!BoardFitsArea())
            GrowBoardAreaTo(need); // the height
    }
    KeepBoardWhole(true);
}

void FrameWin::FitBoardToArea()
{
    // A desktop that ignores the window's least size can still make it smaller: the board steps down.
    // (Before start-up is done the window is still finding its size.)
    if (!firstPaintDone_ || !isVisible() || client_->width() <= 0 || client_->height() <= 0)
        return;
    StepBoardDownToFit();
}

bool FrameWin::ChangeSquareSize(bool up)
{
    const int next = SquareSizeStep(squareSize_, up);
    if (next == squareSize_)
        return false;
    // The board with its frame and texts must fit its area: the window grows
    // as far as the screen allows, else the size stays.
    if (up && !GrowBoardAreaTo(BoardAreaNeed(next)))
        return false;
    SetSquareSize(next);
    KeepBoardWhole();
    return true;
}

void FrameWin::ScrollTreePane(SBox::Scroll request)
{
    pane_.OnVScroll(request);
    DrawTreePane();
    BlitTreePane();
}

bool FrameWin::OnWheel(QPoint point, int lines)
{
    if (!pane_.HasWidth() || !pane_.rect.Contains(point.x(), point.y()) || lines == 0)
        return false;
    pane_.ScrollTo(pane_.TopLine() - lines);
    DrawTreePane();
    BlitTreePane();
    return true;
}

void FrameWin::PlacePaneScrollBar()
{
    if (!paneScrollBar_) {
        paneScrollBar_ = new QScrollBar(Qt::Vertical, client_);
        connect(paneScrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
            if (value == pane_.TopLine())
                return;
            pane_.ScrollTo(value);
            DrawTreePane();
            BlitTreePane();
        });
    }
    // The bar stands at the pane's right edge; the pane's text keeps the rest.
    LayoutRect& r = pane_.rect;
    const int barWidth = paneScrollBar_->sizeHint().width();
    if (r.Width() <= 2 * barWidth || r.Height() <= 0) {
        paneScrollBar_->hide();
        return;
    }
    r.right -= barWidth;
    paneScrollBar_->setGeometry(r.right, r.top, barWidth, r.Height() - 2);
    paneScrollBar_->show();
}

void FrameWin::SyncPaneScrollBar()
{
    if (!paneScrollBar_)
        return;
    const QSignalBlocker quiet(paneScrollBar_);
    paneScrollBar_->setRange(0, pane_.ScrollLimit());
    paneScrollBar_->setPageStep(std::max(1, pane_.VisibleCount()));
    paneScrollBar_->setValue(pane_.TopLine());
}

void FrameWin::TurnCurrentGame(bool rotate)
{
    SGridFrame* game = CurrentGame();
    if (!game)
        return;
    if (rotate)
        game->RotateAllLines();
    else
        game->FlipAllLines();
    UpdateTreePane();
    DrawBoard();
    DrawTreePane();
    BlitTreePane();
    BlitBoard();
}

int FrameWin::CmUlmarRotateAll()
{
    const std::vector<std::uint8_t> unread = collection_.UnreadStates();
    int changed = 0;
    bool currentChanged = false;
    try {
        // Memory ran short: nothing is turned, and the box that said so is the only one.
        if (!collection_.CmLoadUnloaded())
            return 0;
        for (std::size_t i = 0; i < collection_.GameCount(); ++i) {
            SGridFrame* game = collection_.Game(i);
            // Each game turns whole or not at all; one turned counts even when memory
            // runs short before the next.
            if (game->NormaliseOrientation()) {
                ++changed;
                currentChanged = currentChanged || game == CurrentGame();
            }
        }
    } catch (const std::bad_alloc&) {
        // The games read for the turns and not turned give their memory back.
        collection_.GiveBackUnchanged(unread);
        throw;
    }
    if (currentChanged) {
        UpdateTreePane();
        DrawBoard();
        DrawTreePane();
        BlitTreePane();
        BlitBoard();
    }
    app_.reporter.Report("FrameWin::CmUlmarRotateAll()", std::to_string(changed) + " grids rotated", MsgButtons::Ok,
                         MsgIcon::Information);
    return changed;
}
