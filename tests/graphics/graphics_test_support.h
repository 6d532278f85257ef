#pragma once

// Games, strips and surfaces for the drawing tests. Squares are (column, row)
// with row 0 at the top, written with n so that the tests run on every board.

#include "game/game_model.h"
#include "game/grid_frame.h"
#include "graphics/gdi_painter.h"
#include "graphics/grid_attr.h"
#include "graphics/memory_dc.h"
#include "graphics/square_strip.h"
#include "support/recording_reporter.h"
#include "support/short_square.h"

#include <QImage>

#include <memory>

// A game of one variant in a model of its own, with moves entered as the ECH
// reader enters them (no legality check), so that any shape can be built.
class TestGame {
public:
    explicit TestGame(Variant variant = DefaultVariant) : game(std::make_unique<SGridFrame>(model))
    {
        game->SetVariant(variant);
    }

    SGridFrame& operator*() { return *game; }
    SGridFrame* operator->() { return game.get(); }
    SGridFrame* Get() { return game.get(); }

    // A move after the current node, which it becomes.
    SMoveNode* Play(int from, int to)
    {
        Board board;
        PositionAtNode(*game, game->Current(), board);
        const Side side = SideAfter(game->Current());
        const EnteredMove move{ColumnOf(from), RowOf(from), ColumnOf(to), RowOf(to), {}};
        return game->EnterMove(board, move, EntryEchWithoutCaptures, side).Taken() ? game->Current() : nullptr;
    }

    // An alternative line of one move at the junction; the junction is current afterwards.
    SMoveNode* Alternative(SMoveNode* junction, int from, int to)
    {
        game->SetCurrent(junction);
        game->StandAtLineEnd(game->FindLineRecord(junction));
        SMoveNode* first = Play(from, to);
        game->SetCurrent(junction);
        game->StandAtLineEnd(game->RootLineRecord());
        return first;
    }

    Board Position()
    {
        Board board;
        PositionAtNode(*game, game->Current(), board);
        return board;
    }

    RecordingReporter reporter;
    GameModel model{reporter};
    std::unique_ptr<SGridFrame> game;
};

// Attributes with the default colours, rebuilt, and a strip rendered with them.
struct RenderedStrip {
    explicit RenderedStrip(int cellSize, bool blackAndWhite = false)
        : attributes(blackAndWhite), strip(&attributes, cellSize, false)
    {
        if (blackAndWhite)
            attributes.ComputeShade();
        else
            attributes.RebuildGdiObjects();
        attributes.RenderSquareStrip(strip);
    }

    QImage Cell(int cell) const
    {
        const int a = strip.CellSize();
        return strip.Surface().Image().copy(cell * a, 0, a, a);
    }

    SGridAttr attributes;
    SDynamic_Bitmap strip;
};

inline QRgb Rgb(ColourRef colour) { return ToQColor(colour).rgb(); }

// The s x s block of an image at (x, y).
inline QImage Block(const QImage& image, int x, int y, int s) { return image.copy(x, y, s, s); }
