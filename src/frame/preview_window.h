#pragma once

#include "rules/board.h"
#include "settings/preview_settings.h"

#include <QWidget>

#include <functional>
#include <memory>

class EditorServices;
class SDynamic_Bitmap;
class SGridFrame;
struct SMoveNode;

// A small board window beside the main window: the preview (following the move
// under the mouse in the game tree) or the stored-position window. It keeps a
// copy of the position it shows, never anything of the game: the node it was
// given serves only to tell whether a node is new, and is forgotten whenever
// the tree or the game changes.
class SDlgPreview : public QWidget {
    Q_OBJECT
public:
    // `closed` runs once when the window closes, before it goes.
    SDlgPreview(EditorServices& app, BoardWindowMode mode, QWidget* owner, std::function<void(SDlgPreview&)> closed,
                std::function<int()> mainSquareSize);
    ~SDlgPreview() override;

    BoardWindowMode Mode() const { return mode_; }
    // False when the node is shown already; else its position (and in the
    // preview its label as the title) is taken from the game.
    bool SetNode(const SGridFrame& game, SMoveNode* node);
    void Forget() { node_ = nullptr; }
    const SMoveNode* Node() const { return node_; }
    // The strip rendered again with the current board attributes.
    void RefreshPieces();
    // One step of the square size; false when it would leave 18..46.
    bool StepSize(int delta);

    int SquareSize() const { return settings_.squareSize; }
    const Board& ShownBoard() const { return board_; }
    // The window's client area: n squares of the size and a margin round them.
    static int ClientExtent(int squareSize);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Resize();

    EditorServices& app_;
    BoardWindowMode mode_;
    std::function<void(SDlgPreview&)> closed_;
    std::function<int()> mainSquareSize_;
    PreviewWindowSettings settings_;
    std::unique_ptr<SDynamic_Bitmap> strip_;
    const SMoveNode* node_ = nullptr;
    Board board_{};
    bool reversed_ = false;
    bool closing_ = false;
};
