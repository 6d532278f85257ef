#pragma once

#include "dialogs/compose_model.h"
#include "platform/game_text.h"
#include "rules/board.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>
#include <string>

class Clipboard;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class Reporter;
class SColourStatic;
class SDynamic_Bitmap;
class SGridAttr;
class SGridFrame;

// What the composer uses of the program around it: where it tells and copies,
// the board colours and piece letters, and the main window's own dialogs and
// exports, which it runs on the composed board.
struct ComposeServices {
    Reporter& reporter;
    Clipboard& clipboard;
    SGridAttr& attributes;
    std::string pieceInitials;
    int fontSize = 8;
    GameTextCodec codec; // typed text as the collection's bytes
    // The FEN text dialog on the text; false when cancelled.
    std::function<bool(std::string& text)> askFEN;
    // The question on Accept: 0 new game, 1 modification, 2 back to composing.
    std::function<int()> askChoice;
    std::function<void(bool toGif, const Board& board, bool reversed)> exportImage;
    std::function<void(const Board& board, bool reversed)> copyRtf;
    std::function<void()> help; // none: no help to offer
};

// The command ids of the composer's menu bar and context menu.
namespace ComposeCmd {
enum : int {
    EraseSquare = 1528,
    ClearBoard = 1548,
    StartPosition = 1536,
    InputFEN = 1544,
    SaveGIF = 1534,
    CopyBMP = 1526,
    CopyFEN = 1546,
    CopyRTF = 1538,
    Help = 1530,
};
}

// The position composer: a board on which the user places and erases pieces
// with a keyboard cursor and a rectangular selection, the side to move and the
// full-move number, FEN in and out; Accept asks whether the position starts a
// new game or modifies the current one.
class SDlgCompose : public QDialog {
    Q_OBJECT
public:
    // Opens on the board and side to move; the game gives the rules, the reversed view and the FEN fields.
    SDlgCompose(ComposeServices& services, SGridFrame& game, const Board& board, Side sideToMove, int cursorColumn,
                int cursorRow, QWidget* parent = nullptr);
    ~SDlgCompose() override;

    ComposeModel& Model() { return model_; }
    // After Accept: the position starts a new game (else it modifies the current one).
    bool NewGame() const { return newGame_; }

    void RunCommand(int command);
    // The composer's keys; true when taken. Letters, Delete and arrows only act outside the edits.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers, bool inEdit);
    // A left click on a screen square.
    void ClickSquare(int column, int row, bool shift);
    std::unique_ptr<QMenu> ContextMenu();
    // The screen square under a point of the board control; false off the board.
    bool SquareAt(QPoint point, int& column, int& row) const;

    // The drawn board and the origin at which the board control shows it.
    const QImage& Surface() const { return surface_; }
    QPoint BoardOrigin() const;
    int CellSize() const { return cellSize_; }
    void DrawBoard();

    void accept() override;

    QMenuBar* menuBar;
    QWidget* boardView;
    SColourStatic* sample;
    QPushButton* colourButton;
    QLineEdit* selectionEdit;
    QLineEdit* fullMoveEdit;
    QPushButton* acceptButton;
    QPushButton* cancelButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CmGetFEN();
    void CmFEN();
    // The full-move edit into the texts; false, after saying why, when a move number is refused.
    bool TakeEdits(const char* caption);
    void RefreshFields();
    void AddCommand(QMenu& menu, int command, const char* text);

    ComposeServices& services_;
    ComposeModel model_;
    int cellSize_;
    std::unique_ptr<SDynamic_Bitmap> strip_;
    QImage surface_;
    bool newGame_ = false;
};
