#pragma once

#include "dialogs/list_base.h"
#include "graphics/tree_pane.h"
#include "rules/board.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>

class EditorServices;
class QKeyEvent;
class QPushButton;
class SDlgBookmark;
class SDynamic_Bitmap;
class SGridFrame;
struct SBookmarkDetails;
struct SMoveNode;

// The game's bookmarks, the highest number on top: the move number
// (right-aligned) and the label.
class SListBMCtrl : public SListCtrl_09 {
public:
    SListBMCtrl(SDlgBookmark& dialog, SGridFrame& game, const GameTextCodec& text, QWidget* parent);

    void Refill(int row) override;
    QString GetCellText(int row, int column) const override;
    void OnFocusChanged() override;
    // Deletes the bookmarks of the selected rows (keep: of the others); the
    // number deleted, -1 when no row is selected.
    int ExcludeSelected(bool keep);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    SDlgBookmark& dialog_;
    SGridFrame& game_;
    const GameTextCodec& text_;
};

// Lists the bookmarks of a game, shows the board at the focused one and its
// line in a move box, deletes bookmarks, and on OK names the chosen node.
class SDlgBookmark : public QDialog {
    Q_OBJECT
public:
    SDlgBookmark(EditorServices& app, SGridFrame& game, const PaneLook& look, QWidget* parent);
    ~SDlgBookmark() override;

    // The node to go to after OK; none when no row was selected.
    SMoveNode* ChosenNode() const { return chosen_; }
    void SetHelp(std::function<void()> help);

    SListBMCtrl& List() { return *list_; }
    const Board& PreviewBoard() const { return board_; }
    const QImage& BoardSurface() const { return surface_; }
    const SBox& MoveBox() const { return moveBox_; }
    int CellSize() const { return cell_; }

    // The bookmark of the focused row, none without one.
    SBookmarkDetails* FocusedBookmark() const;
    // A bookmarked move as the user reads moves.
    std::string LabelOf(const SMoveNode* node) const;
    // Shows the focused bookmark's position and line; asked for after the
    // list's events are done, so a deletion in progress is never shown.
    void PostBookmarkChanged();
    void OnBookmarkChanged();
    // The dialog's own keys, whichever control has the focus; true when taken.
    bool HandleKey(const QKeyEvent& event);
    // The list lost its last row: said, and the dialog closes.
    void FinalBookmarkDeleted();

    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LayOut();
    void FitColumns();
    void DrawPreviewBoard();
    void DrawMoveBox();
    void SaveGeometry();
    void SetTitle();

    EditorServices& app_;
    SGridFrame& game_;
    PaneLook look_;
    int cell_;
    Board board_{};
    QImage surface_;
    std::unique_ptr<SDynamic_Bitmap> strip_;
    SBox moveBox_;
    const SMoveNode* lastLineEnd_ = nullptr;
    SMoveNode* chosen_ = nullptr;
    std::function<void()> help_;
    SListBMCtrl* list_;
    QWidget* boardArea_;
    QWidget* moveBoxFrame_;
    QWidget* moveBoxArea_;
    QPushButton* helpButton_;
    QPushButton* closeButton_;
};
