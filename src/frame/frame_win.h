#pragma once

#include "settings/app_settings.h"
#include "frame/frame_layout.h"
#include "graphics/tree_pane.h"
#include "game/annotation_codes.h"
#include "game/node_lists.h"
#include "gamefile/collection.h"
#include "platform/game_text.h"
#include "rules/board.h"
#include "rules/variants.h"

#include <QImage>
#include <QMainWindow>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class EditorServices;
struct HelpBoxKind;
struct BoardDrawSettings;
class AnnotationPrompts;
class ComposePrompts;
struct FENExtras;
class CollectionPrompts;
class SDlgComment;
enum class ChoiceMode;
class CopyPrompts;
class PreferencePrompts;
struct PreferenceChanges;
class ImageExportPrompts;
class QScrollBar;
class QAction;
class QMenu;
class QToolBar;
class SDragBar;
class SDlgCommentPreview;
class SDlgPreview;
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
    FrameWin(EditorServices& app, const std::vector<std::string>& commandLine);
    ~FrameWin() override;

    // Places the window as it was left (or at its first-run place) and shows it.
    void PlaceAndShow();

    GameCollection& Collection() { return collection_; }
    SGridFrame* CurrentGame() const { return collection_.CurrentGame(); }
    const FrameLayout& Layout() const { return layout_; }
    int SquareSize() const { return squareSize_; }
    // The text under the board: the side to move, or why the user's last move was refused.
    const std::string& StatusText() const { return statusText_; }
    void SetStatusText(std::string text) { statusText_ = std::move(text); }
    SMoveNode* ClickedNode() const { return clickedNode_; }
    // The piece a first click on the board selected: the node it was selected
    // at and its square as the board shows it (no node: none selected).
    struct BoardSelection {
        SMoveNode* node = nullptr;
        int column = -1;
        int row = -1;
    };
    const BoardSelection& Selection() const { return selection_; }
    // The position the board shows: the current game's at its current node
    // (an empty board without a game), and the side to move there.
    Board ShownBoard() const;
    Side SideToMove() const;
    // The selection is dropped: a move was tried, Escape, another position shown, its node freed.
    void ClearSelection() { selection_ = {}; }
    // What the find dialogs last searched the comments for.
    const CommentSearch& Search() const { return search_; }
    // Where stepping through the current game's comments and line ends stands:
    // lists made from the game on their first use, emptied when another game is
    // shown and when the game's nodes or comments change (`ForgetWalkLists`).
    NodeWalkList& CommentWalk();
    NodeWalkList& BranchEndWalk();
    void ForgetWalkLists();

    // --- painting into the back buffer, and copying to the window ---
    void DrawBackground();
    void DrawBoardFrame();
    // The background and the board frame again within `area` (client pixels).
    void PaintBoardFrame(const QRect& area);
    // Whether the line of the game above the board ends in " **".
    bool GameLineMarked() const;
    void DrawBoard();
    // The board's drawing settings as the options give them, without a selection.
    BoardDrawSettings BoardDrawing() const;
    void DrawEmptyBoard();
    void DrawBoardText();
    // A text above or below the board as DrawBoardText draws it: the line it
    // stands in (as wide as the board, one line high), its place there (at the
    // left or the right), the text area it belongs to, and the text shortened
    // to the line's width.
    struct BoardText {
        QRect line;
        Qt::Alignment alignment;
        QRect area;
        QString text;
    };
    // The texts above and below the board that the present game and options show.
    std::vector<BoardText> BoardTexts() const;
    // The texts round the board drawn again when their change marks (" **") no longer tell the truth.
    void RefreshChangeMarks();
    void UpdateTreePane();
    void DrawTreePane();
    void BlitTreePane();
    void BlitBoard();
    void BlitAll();
    void SetSideToMoveText();
    // Board, side to move and a freshly laid-out tree pane, painted and shown.
    void RedrawAfterTreeChange();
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
    // Runs a command that reads or counts many games. Memory running short
    // stops it where it stands, with one box (ShortageWatch): a window it was
    // building goes with it, and the main window shows the collection as it
    // stands. False when memory ran short.
    bool OverManyGames(const std::function<void()>& command);
    bool CommandEnabled(int command);
    void UpdateCommandStates();
    QAction* Action(int command) const;

    // --- input, from the client area ---
    void OnLButtonDown(QPoint point);
    void OnRButtonDown(QPoint point);
    void OnRButtonUp(QPoint point);
    bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Whether a key belongs to a command of the key table (or the window's own keys).
    static bool IsCommandKey(int key, Qt::KeyboardModifiers modifiers);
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
    // The size the board's area needs at a square size: squares, frame, text lines, coordinates.
    QSize BoardAreaNeed(int square) const;
    // The height of the letters' row that the frame holds under the squares: 0 without the coordinates.
    int CoordinatesRowHeight() const;
    // The board whole in its area: the window grows where the screen has room,
    // otherwise the board steps down; the window's least size follows the board
    // (with keepPlacement only that, no larger than the window is).
    void KeepBoardWhole(bool keepPlacement = false);
    // Whether the board with its texts fits its area at the present square size.
    bool BoardFitsArea() const;
    // Smaller squares until the board with its texts fits its area, or the smallest.
    void StepBoardDownToFit();
    // The first window, or the restored one, shows the board whole with its texts:
    // the square size steps down to what the window as placed holds; where even
    // the smallest does not fit, the window grows within the screen and then the
    // game-tree pane gives up width.
    void FitBoardAtStart();
    // The board steps down until its area holds it (the window was made smaller than its least size).
    void FitBoardToArea();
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
    // The chosen line of a kind of annotation, or of a new game's variant (of
    // this board's); nothing when cancelled or nothing was chosen.
    std::optional<GameResult> AskResultChoice();
    std::optional<MoveRating> AskRatingChoice();
    std::optional<Assessment> AskAssessmentChoice();
    std::optional<Variant> AskVariantChoice();
    void AskMoveRating(SMoveNode* node);
    void AskAssessment(SMoveNode* node);

    // --- position composer ---
    // Who runs the composer and answers its questions (the window's own dialogs unless set).
    void SetComposePrompts(std::unique_ptr<ComposePrompts> prompts);
    void Compose();
    void NewGameFromComposition(const FENExtras& position);
    void ApplyComposition(const FENExtras& position);
    // The board image of a position other than the current one, without move arrows.
    void ExportBoardImageOf(bool toGif, const Board& board, bool reversed);

    // --- comment pane ---
    // The pane shows the current node's comment (again when it changed).
    void ShowComment();
    // What was typed in the pane is stored before anything else runs.
    void StorePendingComment();
    // Replaces a node's comment from the pane (text in the collection's encoding, CRLF lines).
    void SetComment(SMoveNode* node, const std::string& text);
    std::string StoredComment(const SMoveNode* node) const;
    const GameTextCodec& TextCodec() const { return textCodec_; }
    SDlgCommentPreview* CommentPane() const { return commentPane_; }
    // Tab on the board: the pane's field takes the keyboard, caret at the end of the text.
    void FocusCommentPane();

    // --- preview windows ---
    void CmPreviewWindow();
    void CmStoredPosition();
    SDlgPreview* PreviewWindow() const { return previewWindow_; }
    SDlgPreview* StoredPositionWindow() const { return storedWindow_; }
    // The mouse over the client area: the preview follows the move under it in the pane.
    void OnMouseMove(QPoint point);
    // The tree or the game changed: no window may take a node it was given for a new one.
    void ForgetPreviewNodes();
    // The keyboard comes back to this window when no window of ours, or a
    // preview window, holds it (after a dialog or window closed).
    void TakeBackKeyboard();
    // Where a file prompt starts: the open collection's folder, else the folder
    // of the file last chosen in a prompt; NoteChosenFile keeps that folder.
    QString PromptFolder() const;
    void NoteChosenFile(const QString& file);
    // A prompt's chosen name as the file system's bytes; the open collection's
    // name, as the prompt showed it, is the collection's file.
    std::string ChosenFile(const QString& name) const;
    // Nodes were freed (the model's `nodesFreed`): the selection, the clicked
    // node, the comment pane and the board windows let go of theirs if it was
    // one; the walk lists start again.
    void ForgetFreedNodes();

    // --- collection commands ---
    // What the collection browser calls: the game at the list place made current
    // (keeping the scroll place); every marked game deleted; a game moved k places;
    // the collection marked modified; a game's 1-based place (the game count when absent).
    void OnGoToGame(std::size_t index);
    void OnDeleteMarkedGames();
    void MoveGame(const SGridFrame* game, long k);
    int GetGameNumber(const SGridFrame* game) const;
    // A recent file (0 for the newest) opened again, asking first when it is the loaded one.
    void From_MRU(std::size_t entry);
    // Who answers the collection commands' questions (the window's own dialogs unless set).
    void SetCollectionPrompts(std::unique_ptr<CollectionPrompts> prompts);
    // A game from a FEN string, and games from pasted PGN, WTF or ECH text (the text import modes).
    void CmCollAddFEN();
    void CmCollAddPGN(int mode);
    // The text import dialog of the mode, placed where it stood last and reading into the collection's encoding.
    std::unique_ptr<SDlgComment> TextImportDialog(int mode);
    // Typed text as the collection's bytes; false (and the user told) for a character it cannot hold.
    bool TypedToGameText(const QString& typed, std::string& bytes);
    // Games of chosen files inserted after the current game, the first of them made current.
    void CmImport();
    // The same after a list place the browser chose (every game already there marked first); the current game stays.
    void OnImportAt(long position);
    // The current game, or the games the browser marked, written to a file of their own.
    void CmExport();
    void OnExportSelected();

    // --- preferences ---
    // Who runs the sheet and answers its pickers (the window's own dialogs unless set).
    void SetPreferencePrompts(std::unique_ptr<PreferencePrompts> prompts);
    // The preferences sheet; true when its values were taken.
    bool CmPreferences();
    // Makes everything live follow the settings after the preferences changed:
    // drawing attributes, fonts, the square strip, the collection's options,
    // and the window drawn again. Every window that draws with the settings is
    // refreshed from here, so that none keeps an old copy.
    void ApplyPreferences(const PreferenceChanges& changes);
    // --- help commands ---
    void CmWebPage();
    void CmGameServerPage();
    void CmAbout();
    // One of the help boxes (About, browser, composer, bookmarks) over the parent.
    void ShowHelpBox(const HelpBoxKind& kind, QWidget* parent);
    void CmHelpPDF();
    void CmHelpCHM();
    // The documentation files beside the program.
    std::filesystem::path HelpFilePath(const char* name) const;
    // --- comment search ---
    // The comment search over every game read so far; the chosen comment's node is made current.
    void CmSearchComments();
    // Makes the node's game current, then the node; false when no game of the collection holds it.
    bool GoToNodeInAnyGame(SMoveNode* node);

    // --- game information, the collection browser and its statistics ---
    // The tags of a game edited in the game information dialog; true when they changed.
    bool EditGameDetails(SGridFrame* game);
    // The collection browser in its three modes (F6, F7, F8).
    void CmDisplayCollection();
    void CmOpenings();
    void CmPlayers();

private:
    void RegisterHelpHandlers();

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
    void RegisterPreferencesHandlers();
    void CopySettingsToCollection();
    void RegisterPreviewHandlers();
    void RegisterCollectionHandlers();
    // A new game inserted before the current one; none, after one box, when memory for it cannot be had.
    SGridFrame* AddGameBeforeCurrent();
    CollectionPrompts& CollPrompts();
    void RegisterBrowserHandlers();
    // The pane (and with the board also the board) drawn again after an annotation changed.
    void RedrawAnnotations(bool board);
    void BookmarkMovesOn(bool playedTo);
    // position composer
    void RegisterComposeHandlers();
    void ExportImage(bool toGif, const Board& board, bool reversed, bool arrows);
    std::unique_ptr<ComposePrompts> composePrompts_;
    void PlacePaneScrollBar();
    void SyncPaneScrollBar();
    CopyPrompts& Prompts();
    void ReadStartUpFile();
    // Reads `name` as the collection through `read` (a load or a reload), then
    // shows what the collection holds; false when it was not opened.
    bool OpenCollection(const std::string& name, const std::function<bool()>& read);
    void AfterCollectionChanged();
    // After a save of the whole collection: no game has unplaced text to report again.
    void ForgetUnplacedText();
    void PopupAt(QMenu& menu, QPoint clientPoint);
    LayoutRect BoardBlitRect() const;
    QRect BoardClipRect() const;
    // The text areas above and below the board, each as wide as the board.
    std::pair<QRect, QRect> BoardTextAreas() const;
    FrameLayoutInput LayoutInput() const;
    void FillRect(const LayoutRect& rect, const QColor& colour);
    QString FileDialog(bool open, const QString& title, const QString& initialName = QString());
    // Grows the window, as far as the screen allows, until the board's area holds need; whether it does.
    bool GrowBoardAreaTo(QSize need);
    void SetSquareSize(int square);

    EditorServices& app_;
    ApplicationSection section_; // read once when the window is made, written when it goes
    GameCollection collection_;
    ClientView* client_ = nullptr;
    QString lastPromptFolder_;
    SDragBar* verticalBar_ = nullptr;
    SDragBar* horizontalBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QToolBar* navigationBar_ = nullptr;
    QAction* recentPlaceholder_ = nullptr; // "Recent File", shown while the list is empty
    std::vector<QAction*> recentItems_;
    SBox pane_;
    // Where the tree pane stood in each game left with its scroll kept, by game
    // id (never reused); a game not in it opens at the top.
    std::map<std::int32_t, int> paneTopLines_;
    QImage backBuffer_;
    FrameLayout layout_;
    int squareSize_ = 42;
    double verticalRatio_ = 0.35;
    double horizontalRatio_ = 0.18;
    std::string startUpFile_;
    bool firstPaintDone_ = false;
    SMoveNode* clickedNode_ = nullptr;
    BoardSelection selection_;
    std::string statusText_;
    CommentSearch search_;
    NodeWalkList commentWalk_, branchEndWalk_;
    std::int32_t walkedGameId_ = 0; // the game the walk lists were made from
    QPoint rightDownPoint_{-1, -1};
    int rightDownColumn_ = -1, rightDownRow_ = -1, rightUpColumn_ = -1, rightUpRow_ = -1;
    int coordinateCache_ = 0;
    bool markedModified_ = false;    // the change marks as DrawBoardText last drew them
    bool markedTreeChanged_ = false;
    GameTextCodec textCodec_; // how the loaded collection's bytes read
    bool frameDrawn_ = false;
    std::unique_ptr<ImageExportPrompts> imagePrompts_;
    std::unique_ptr<CopyPrompts> copyPrompts_;
    std::unique_ptr<AnnotationPrompts> annotationPrompts_;
    std::unique_ptr<PreferencePrompts> preferencePrompts_;
    std::unique_ptr<CollectionPrompts> collectionPrompts_;
    QScrollBar* paneScrollBar_ = nullptr;
    SDlgCommentPreview* commentPane_ = nullptr;
    SDlgPreview* previewWindow_ = nullptr;
    SDlgPreview* storedWindow_ = nullptr;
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
    // The code of the chosen line of the mode's list; nothing when cancelled.
    std::optional<int> AskChoiceCode(ChoiceMode mode);
};
