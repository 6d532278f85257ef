#pragma once

#include "settings/app_settings.h"
#include "frame/frame_layout.h"
#include "frame/tree_pane.h"
#include "gamefile/collection.h"
#include "platform/game_text.h"

#include <QImage>
#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EditorServices;
struct BoardDrawSettings;
class AnnotationPrompts;
enum class ChoiceMode;
class CopyPrompts;
class ImageExportPrompts;
class QScrollBar;
class QAction;
class QMenu;
class QToolBar;
class SDragBar;
class ClientView;
class SDlgBookmark;
class SGridFrame;
struct FindRequest;
struct SMoveNode;
struct TreeEdit;

// The main window: the menus and bars, and a client area that it paints
// itself from a back buffer: the board with its frame and texts, the game-tree
// pane and the two splitter bars between them.
class FrameWin : public QMainWindow {
    Q_OBJECT
public:
    FrameWin(EditorServices& app, const QStringList& commandLine);
    ~FrameWin() override;

    // Places the window as it was left (or at its first-run place) and shows it.
    void PlaceAndShow();

    GameCollection& Collection() { return collection_; }
    SGridFrame* CurrentGame() const { return collection_.CurrentGame(); }
    const FrameLayout& Layout() const { return layout_; }
    int SquareSize() const { return squareSize_; }
    const std::string& StatusText() const;
    SMoveNode* ClickedNode() const { return clickedNode_; }

    // --- painting into the back buffer, and copying to the window ---
    void DrawBackground();
    void DrawBoardFrame();
    void DrawBoard();
    // The board's drawing settings as the options give them, without a selection.
    BoardDrawSettings BoardDrawing() const;
    void DrawEmptyBoard();
    void DrawBoardText();
    void UpdateTreePane();
    void DrawTreePane();
    void BlitTreePane();
    void BlitBoard();
    void BlitAll();
    void SetSideToMoveText();
    void SetCaption();
    // The caption as the window shows it.
    std::string CaptionText() const;

    void SelectGame(std::size_t index, bool keepScroll);
    void SelectMove(SMoveNode* node, bool noRedraw);

    // What other windows tell the main window: the players of the current
    // game were renamed.
    void OnPlayerNamesChanged();

    const SBox& Pane() const { return pane_; }

    // --- commands ---
    void RunCommand(int command);
    bool CommandEnabled(int command);
    void UpdateCommandStates();
    QAction* Action(int command) const;

    // --- input, from the client area ---
    void OnLButtonDown(QPoint point);
    void OnRButtonDown(QPoint point);
    void OnRButtonUp(QPoint point);
    bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void BoardClick(int column, int row);
    // The menus the right button and the Apps key open (also for tests).
    std::unique_ptr<QMenu> PaneMenu(bool alternativesLine);
    std::unique_ptr<QMenu> BoardMenu(bool sameSquare, int column, int row);
    std::unique_ptr<QMenu> ApplicationMenu();

    // --- the layout, from the client area and the splitters ---
    void Relayout();
    void OnSplitterMoved(SDragBar& bar, int edge);
    ClientView* Client() const { return client_; }
    const QImage& BackBuffer() const { return backBuffer_; }

    // The file commands.
    void Load();
    bool CmSave();
    bool CmSaveAs();
    void CmReLoad();
    // The board image as a GIF file (toGif) or a bitmap on the clipboard.
    void ExportBoardImage(bool toGif);
    // Navigation and line editing: an edit's outcome shown, a node made current
    // with its line displayed, the find dialog and its requests.
    void ShowTreeEdit(const TreeEdit& edit);
    void GoToNode(SMoveNode* node);
    void GoToNeighbouringBranch(bool newestFirst);
    void CmFind();
    void OnFindReplace(const FindRequest& request);
    void FindCommentAndGo(bool forwards);
    // Who answers the export's questions (the window's own dialogs unless set).
    void SetImagePrompts(std::unique_ptr<ImageExportPrompts> prompts);

    // --- view and copy commands ---
    // One Size Up or Size Down; false when the size stays.
    bool ChangeSquareSize(bool up);
    void ScrollTreePane(SBox::Scroll request);
    // Mouse-wheel steps over the client area (positive: up); true when the pane took them.
    bool OnWheel(QPoint point, int lines);
    QScrollBar* PaneScrollBar() const { return paneScrollBar_; }
    void TurnCurrentGame(bool rotate);
    int CmUlmarRotateAll();
    void CmSaveRTF();
    // The RTF document of the current game after the options dialog; false when cancelled.
    bool RenderWithPrintOptions(std::string& document);
    // Who answers the copy and RTF commands' questions (the window's own dialogs unless set).
    void SetCopyPrompts(std::unique_ptr<CopyPrompts> prompts);

    // --- annotation commands ---
    // Who answers the choice questions (the window's own dialog unless set).
    void SetAnnotationPrompts(std::unique_ptr<AnnotationPrompts> prompts);
    void CmResult(SMoveNode* node);
    // The one-list choice of a kind of annotation; false when cancelled.
    bool AskAnnotationChoice(ChoiceMode mode, int& value);
    void AskMoveRating(SMoveNode* node);
    void AskAssessment(SMoveNode* node);
    void RefreshBookmarkLabels();

    // --- collection commands ---
    // What the collection browser calls: the game at the list place made current
    // (keeping the scroll place); every marked game deleted; a game moved k places;
    // the collection marked modified; a game's 1-based place (the game count when absent).
    void OnGoToGame(std::size_t index);
    void OnDeleteMarkedGames();
    void MoveGame(const SGridFrame* game, long k);
    void SetModified();
    int GetGameNumber(const SGridFrame* game) const;
    // A recent file (0 for the newest) opened again, asking first when it is the loaded one.
    void From_MRU(std::size_t entry);

    // --- game information, the collection browser and its statistics ---
    // The tags of a game edited in the game information dialog; true when they changed.
    bool EditGameDetails(SGridFrame* game);
    // How the open collection's bytes read and how typed text goes back into them.
    const GameTextCodec& TextCodec() const { return textCodec_; }
    // The collection browser in its three modes (F6, F7, F8).
    void CmDisplayCollection();
    void CmOpenings();
    void CmPlayers();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateMenus();
    void CreateBars();
    void FillRecentFiles(QMenu& fileMenu);
    void RegisterHandlers();
    void RegisterNavigationHandlers();
    void RegisterViewHandlers();
    void RegisterCopyHandlers();
    void RegisterAnnotationHandlers();
    void RegisterCollectionHandlers();
    // A new game inserted before the current one becomes current.
    SGridFrame& AddGameBeforeCurrent();
    void RegisterBrowserHandlers();
    // The pane (and with the board also the board) drawn again after an annotation changed.
    void RedrawAnnotations(bool board);
    void BookmarkMovesOn(bool playedTo);
    void PlacePaneScrollBar();
    void SyncPaneScrollBar();
    CopyPrompts& Prompts();
    void ReadStartUpFile();
    void AfterCollectionChanged();
    void PopupAt(QMenu& menu, QPoint clientPoint);
    LayoutRect BoardBlitRect() const;
    QRect BoardClipRect() const;
    FrameLayoutInput LayoutInput() const;
    void FillRect(const LayoutRect& rect, const QColor& colour);
    QString FileDialog(bool open, const QString& title);

    EditorServices& app_;
    ApplicationSection section_; // read once when the window is made, written when it goes
    GameCollection collection_;
    ClientView* client_ = nullptr;
    SDragBar* verticalBar_ = nullptr;
    SDragBar* horizontalBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QToolBar* navigationBar_ = nullptr;
    QAction* recentPlaceholder_ = nullptr; // "Recent File", shown while the list is empty
    std::vector<QAction*> recentItems_;
    SBox pane_;
    QImage backBuffer_;
    FrameLayout layout_;
    int squareSize_ = 42;
    double verticalRatio_ = 0.35;
    double horizontalRatio_ = 0.18;
    std::string startUpFile_;
    bool firstPaintDone_ = false;
    SMoveNode* clickedNode_ = nullptr;
    QPoint rightDownPoint_{-1, -1};
    int rightDownColumn_ = -1, rightDownRow_ = -1, rightUpColumn_ = -1, rightUpRow_ = -1;
    int coordinateCache_ = 0;
    GameTextCodec textCodec_; // how the loaded collection's bytes read
    bool frameDrawn_ = false;
    std::unique_ptr<ImageExportPrompts> imagePrompts_;
    std::unique_ptr<CopyPrompts> copyPrompts_;
    std::unique_ptr<AnnotationPrompts> annotationPrompts_;
    QScrollBar* paneScrollBar_ = nullptr;
    std::map<int, QAction*> actions_;
    std::map<int, std::function<void()>> handlers_;
    std::map<int, std::function<void(QAction&)>> updaters_;

    // --- bookmarks dialog ---
public:
    void CmBMDisplay();
    // Who runs the bookmarks dialog and gives its result code (a modal run in the user dialog font unless set).
    void SetBookmarkDialogRunner(std::function<int(SDlgBookmark&)> run);
    // The colours and fonts the game-tree pane draws with now.
    PaneLook TreePaneLook() const;

private:
    void RegisterBookmarkHandlers();
    std::function<int(SDlgBookmark&)> bookmarkDialogRunner_;
};
