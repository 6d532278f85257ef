#include "frame/frame_win.h"

#include "settings/editor_services.h"
#include "dialogs/dialog_infrastructure.h"
#include "dialogs/preference_prompts.h"
#include "foundation/file_helpers.h"
#include "foundation/memory_pool.h"
#include "frame/client_view.h"
#include "frame/annotation_prompts.h"
#include "frame/collection_prompts.h"
#include "frame/close_prompt.h"
#include "frame/command_icons.h"
#include "frame/compose_prompts.h"
#include "frame/comment_pane.h"
#include "frame/preview_window.h"
#include "frame/copy_prompts.h"
#include "frame/frame_texts.h"
#include "frame/start_up_file.h"
#include "game/fen_extras.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "game/text_routines.h"
#include "graphics/grid_image.h"
#include "platform/file_names.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace {

const char* const WindowTitle = "Morvane Editor";

// Posted after the first show: the start-up file is read from it, never in a paint.
const QEvent::Type StartUpEvent = QEvent::Type(QEvent::User + 1);

} // namespace

FrameWin::FrameWin(EditorServices& app, const std::vector<std::string>& commandLine)
    : app_(app), collection_(app.model, app.launcher), pane_(app.model, PreviewPane)
{
    collection_.settings.backupFolder = app.backupFolder;
    CopySettingsToCollection();
    collection_.settings.temporaryFolder = app.tempFolder;
    collection_.addRecentFile = [this](const std::string& name) { app_.settings.recentFiles.Add(name); };
    // Whoever here holds a node lets go of it when it is freed, wherever that happens.
    app.model.nodesFreed = [this] { ForgetFreedNodes(); };

    ApplicationSection& section = section_;
    LoadApplicationSettings(app.store, section);
    verticalRatio_ = section.verticalRatio;
    horizontalRatio_ = section.horizontalRatio;
    squareSize_ = section.squareSize < 0 ? 24 : section.squareSize;

    // The start-up file: the command line's first name, else the newest recent file.
    const StartUpChoice choice =
        ChooseStartUpFile(app.settings.openLast, app.settings.recentFiles.Entries(), commandLine);
    startUpFile_ = choice.file;
    const std::string& further = choice.notLoaded;
    if (!startUpFile_.empty()) {
        if (std::optional<FullPathName> full = GetDirectoryName(startUpFile_, app.reporter))
            startUpFile_ = std::move(full->path);
        if (!FileExists(startUpFile_)) {
            app.reporter.Report("FrameWin::FrameWin ()", "'" + startUpFile_ + "'\n\nThe system cannot find the file.");
            startUpFile_.clear();
        } else if (!further.empty()) {
            app.reporter.Report("FrameWin::FrameWin ()",
                                "Unable to load multiple files.\r\n\r\n'" + startUpFile_ +
                                    "'\r\n\r\nwill been loaded.\r\nThe following will not be loaded:\r\n\r\n" + further);
        }
    }

    // Dialogs space their controls by the system font's height.
    SetDialogMargin(DialogMarginFor(VerticalBaseUnit(QApplication::font())));

    setWindowTitle(WindowTitle);
    setWindowIcon(ProgramIcon());
    client_ = new ClientView(*this);
    setCentralWidget(client_);
    verticalBar_ = new SDragBar(*this, true, client_);
    horizontalBar_ = new SDragBar(*this, false, client_);
    commentPane_ = new SDlgCommentPreview(*this, client_);
    if (const QFont* font = app.fonts[PaneFontComment].Font())
        commentPane_->SetCommentFont(*font);

    app.strip = std::make_unique<SDynamic_Bitmap>(&app.gridAttr, 74, false);
    app.strip->SetCellSize(squareSize_);
    app.gridAttr.CreatePieceFont(squareSize_);
    app.gridAttr.RenderSquareStrip(*app.strip);

    CreateMenus();
    CreateBars();
    toolBar_->setVisible(section.toolbar);
    navigationBar_->setVisible(section.navigationBar);

    UpdateTreePane();
    SetSideToMoveText();
    ShowComment();
    // The caption names the start-up file once it is read, never before: a read
    // that fails must not leave the name of a file the window does not hold.
    client_->setFocus();
}

FrameWin::~FrameWin()
{
    app_.model.nodesFreed = nullptr;
    // The board windows keep their placement as they close, while the frame is whole.
    for (SDlgPreview* window : {previewWindow_, storedWindow_})
        if (window)
            window->close();
    // The pane goes first: nothing it holds may be stored while the games go.
    commentPane_->Forget();
    delete commentPane_;
    commentPane_ = nullptr;
    ApplicationSection& section = section_;
    section.verticalRatio = verticalRatio_;
    section.horizontalRatio = horizontalRatio_;
    section.squareSize = squareSize_;
    section.toolbar = toolBar_ && !toolBar_->isHidden();
    section.navigationBar = navigationBar_ && !navigationBar_->isHidden();
    const QRect normal = normalGeometry();
    section.windowPlacement.showCmd = isMaximized() ? ShowMaximized : ShowNormal;
    section.windowPlacement.normalPosition = {normal.left(), normal.top(), normal.right() + 1, normal.bottom() + 1};
    SaveApplicationSettings(app_.store, section);
}

void FrameWin::PlaceAndShow()
{
    const int w = app_.screenWidth, h = app_.screenHeight;
    const RectRecord& r = section_.windowPlacement.normalPosition;
    const QRect stored(r.left, r.top, r.right - r.left, r.bottom - r.top);
    // A placement left on a screen that is no longer there, or too small to
    // use, gives way to the first-run place.
    const QScreen* screen = QGuiApplication::screenAt(stored.center());
    if (section_.windowPlacementStored && screen && stored.width() >= 200 && stored.height() >= 150) {
        // A placement stored at another scale, or larger than the screen, is fitted inside its free area.
        const QRect area = screen->availableGeometry();
        QRect placed = stored;
        placed.setSize(placed.size().boundedTo(area.size()));
        placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() + 1 - placed.width()));
        placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() + 1 - placed.height()));
        // A window closed while minimised opens restored.
        setGeometry(placed);
        if (section_.windowPlacement.showCmd == ShowMaximized)
            showMaximized();
        else
            show();
    } else {
        setGeometry(w * 80 / 800, h * 50 / 600, w * 720 / 800 - w * 80 / 800, h * 500 / 600 - h * 50 / 600);
        show();
    }
    QApplication::postEvent(this, new QEvent(StartUpEvent));
}

bool FrameWin::event(QEvent* event)
{
    if (event->type() == StartUpEvent) {
        FitBoardAtStart();
        ReadStartUpFile();
        return true;
    }
    return QMainWindow::event(event);
}

void FrameWin::ReadStartUpFile()
{
    if (firstPaintDone_)
        return;
    firstPaintDone_ = true;
    if (!startUpFile_.empty()) {
        DrawEmptyBoard();
        // The empty board is on the screen while a large file is read.
        client_->repaint();
        if (!OpenCollection(startUpFile_, [this] { return collection_.ReLoad(startUpFile_); }))
            startUpFile_.clear();
    }
    client_->setFocus();
}

bool FrameWin::OpenCollection(const std::string& name, const std::function<bool()>& read)
{
    // Memory that runs short anywhere in the read or in showing its outcome stops
    // here, with the one box of the shortage.
    const ShortageWatch watch(app_.model.memoryShortage, app_.reporter);
    bool opened = false;
    watch.Run([&] { opened = read(); });
    // That box names no file: this one says which was left unopened.
    if (!opened && watch.Short())
        app_.reporter.Report("ReLoad()", "'" + name +
                                             "'\n\nThe file was not opened: there was not enough memory to read its "
                                             "games.\nThe games shown before are kept as they were.");
    bool shown = false;
    watch.Run([&] {
        AfterCollectionChanged();
        shown = true;
    });
    // A caption left from before the read could name a collection the window no longer holds.
    if (!shown)
        setWindowTitle(WindowTitle);
    return opened;
}

FrameLayoutInput FrameWin::LayoutInput() const
{
    FrameLayoutInput in;
    in.client = {0, 0, client_->width(), client_->height()};
    in.barsHeight = 0;
    in.splitterThickness = std::max(4, SplitterThicknessFor(app_.screenWidth));
    in.verticalRatio = verticalRatio_;
    in.horizontalRatio = horizontalRatio_;
    in.squareSize = squareSize_;
    in.boardSize = n;
    in.belowSquares = CoordinatesRowHeight();
    return in;
}

void FrameWin::Relayout()
{
    if (!client_ || client_->width() <= 0 || client_->height() <= 0)
        return;
    const bool hadWidth = pane_.HasWidth();
    layout_ = ComputeFrameLayout(LayoutInput());
    const LayoutRect& v = layout_.verticalBar;
    const LayoutRect& h = layout_.horizontalBar;
    verticalBar_->setGeometry(v.left, v.top, v.Width(), std::max(0, v.Height()));
    horizontalBar_->setGeometry(h.left, h.top, std::max(0, h.Width()), h.Height());
    pane_.rect = layout_.treePane;
    const LayoutRect& c = layout_.commentPane;
    commentPane_->setGeometry(c.left, c.top, std::max(0, c.Width()), std::max(0, c.Height()));
    commentPane_->setVisible(c.Width() > 0 && c.Height() > 0);
    PlacePaneScrollBar();

    // The back buffer holds the screen's pixels: its size in pixels is the
    // window's size times the screen's pixel ratio, and painting into it is in
    // the window's own coordinates.
    const QSize size = client_->size();
    const qreal ratio = client_->devicePixelRatioF();
    if (backBuffer_.deviceIndependentSize().toSize() != size || backBuffer_.devicePixelRatio() != ratio) {
        backBuffer_ = QImage((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
        backBuffer_.setDevicePixelRatio(ratio);
        backBuffer_.fill(Qt::lightGray);
        app_.background.SetSurface(std::make_unique<SMemoryDC>(nullptr, 0, size.width(), size.height()));
        // The squares are drawn as densely as the screen shows them.
        if (app_.strip->Surface().Image().devicePixelRatio() != ratio) {
            app_.strip->Surface().SetPixelRatio(ratio);
            app_.gridAttr.RenderSquareStrip(*app_.strip);
        }
    }
    DrawBackground();
    DrawBoardFrame();
    DrawBoard();
    if (!hadWidth && pane_.HasWidth())
        UpdateTreePane();
    DrawTreePane();
    BlitAll();
}

void FrameWin::OnSplitterMoved(SDragBar& bar, int edge)
{
    const FrameLayoutInput in = LayoutInput();
    if (bar.IsVertical())
        verticalRatio_ = VerticalRatioAfterDrag(in, edge);
    else
        horizontalRatio_ = ClampSplitterRatio(HorizontalRatioAfterDrag(in, edge));
    Relayout();
}

void FrameWin::SetSideToMoveText()
{
    SGridFrame* game = CurrentGame();
    // Without a game the text names White, as it always has.
    statusText_ = ::SideToMoveText(game && game->Current() ? SideAfter(game->Current()) : Side::White);
}

void FrameWin::RedrawAfterTreeChange()
{
    SetSideToMoveText();
    DrawBoard();
    UpdateTreePane();
    DrawTreePane();
    BlitBoard();
    BlitTreePane();
}

std::string FrameWin::CaptionText() const
{
    const SGridFrame* game = CurrentGame();
    static const std::string none;
    return ::CaptionText(collection_.LoadedFileName(), collection_.CurrentIndex(), collection_.GameCount(),
                         game ? std::string(game->Tags()[SSGFDetails::Black]) : none,
                         game ? std::string(game->Tags()[SSGFDetails::White]) : none);
}

void FrameWin::SetCaption()
{
    // With no file, one game and no players there is nothing to name: the window keeps its title.
    const SGridFrame* game = CurrentGame();
    if (CaptionText().empty() || !game) {
        setWindowTitle(WindowTitle);
        return;
    }
    // The file's name is the system's text, the rest the collection's.
    setWindowTitle(FileNameText(FileNamePart(collection_.LoadedFileName())) +
                   textCodec_.ToQt(::CaptionText("", collection_.CurrentIndex(), collection_.GameCount(),
                                                 std::string(game->Tags()[SSGFDetails::Black]),
                                                 std::string(game->Tags()[SSGFDetails::White]))));
}

void FrameWin::SelectGame(std::size_t index, bool keepScroll)
{
    SGridFrame* next = collection_.Game(index);
    if (!next)
        return;
    StorePendingComment();
    SGridFrame* previous = CurrentGame();
    if (previous && keepScroll)
        paneTopLines_[previous->Id()] = pane_.TopLine();
    // Memory running short in its read keeps the current game (one box).
    if (!collection_.SelectGame(index))
        return;
    ForgetWalkLists();
    if (next != previous)
        pane_.ResetScroll();
    ForgetPreviewNodes();
    if (previewWindow_)
        previewWindow_->SetNode(*next, next->Current());
    const auto kept = paneTopLines_.find(next->Id());
    pane_.SetTopLine(kept != paneTopLines_.end() ? kept->second : 0);
    RedrawAfterTreeChange();
    SetCaption();
    ShowComment();
    UpdateCommandStates();
}

void FrameWin::OnPlayerNamesChanged()
{
    SetCaption();
    if (app_.settings.showPlayers) {
        DrawBoardText();
        BlitBoard();
    }
}

void FrameWin::SelectMove(SMoveNode* node, bool noRedraw)
{
    SGridFrame* game = CurrentGame();
    if (!game || !node || node == game->Current())
        return;
    StorePendingComment();
    game->SetCurrent(node);
    ShowComment();
    if (noRedraw)
        return;
    SetSideToMoveText();
    DrawBoard();
    DrawTreePane();
    BlitBoard();
    BlitTreePane();
    UpdateCommandStates();
}

void FrameWin::ForgetFreedNodes()
{
    const auto freed = [](const SMoveNode* node) { return node && !NodeInUse(node); };
    if (freed(selection_.node))
        ClearSelection();
    if (freed(clickedNode_))
        clickedNode_ = nullptr;
    if (commentPane_ && freed(commentPane_->Node()))
        commentPane_->Forget();
    for (SDlgPreview* window : {previewWindow_, storedWindow_})
        if (window && freed(window->Node()))
            window->Forget();
    ForgetWalkLists();
}

Board FrameWin::ShownBoard() const
{
    Board board{};
    if (const SGridFrame* game = CurrentGame())
        PositionAtNode(*game, game->Current(), board);
    return board;
}

Side FrameWin::SideToMove() const
{
    const SGridFrame* game = CurrentGame();
    return game ? SideAfter(game->Current()) : Side::Black;
}

NodeWalkList& FrameWin::CommentWalk()
{
    const SGridFrame* game = CurrentGame();
    if (!game || game->Id() != walkedGameId_) {
        ForgetWalkLists();
        walkedGameId_ = game ? game->Id() : 0;
    }
    return commentWalk_;
}

NodeWalkList& FrameWin::BranchEndWalk()
{
    CommentWalk(); // empties both when another game is shown
    return branchEndWalk_;
}

void FrameWin::ForgetWalkLists()
{
    commentWalk_.clear();
    branchEndWalk_.clear();
}

// After any attempt to read a file: whatever it freed was let go of as it went
// (`ForgetFreedNodes`); a half-made move does not outlive it.
void FrameWin::AfterCollectionChanged()
{
    ClearSelection();
    ForgetWalkLists();
    // The games' text is read as their file was; a collection of a file whose text it no
    // longer keeps (saved into another format, not read back) reads as that file did.
    if (const std::optional<std::string>& kept = collection_.KeptText())
        textCodec_.SetFromText(*kept);
    else if (collection_.LoadedFileName().empty())
        textCodec_.SetFromText("");
    pane_.ResetScroll();
    SetCaption();
    SetSideToMoveText();
    DrawBoardFrame();
    DrawBoard();
    UpdateTreePane();
    DrawTreePane();
    BlitAll();
    ShowComment();
    UpdateCommandStates();
}

void FrameWin::closeEvent(QCloseEvent* event)
{
    StorePendingComment();
    const std::string& name = collection_.LoadedFileName();
    if (ConfirmClose(app_.reporter, collection_.IsModified(), name, !name.empty() && IsReadOnly(name),
                     [this] { return CmSave(); }))
        event->accept();
    else
        event->ignore();
}
