// Renders the start position of every variant of the build, with a selection,
// the refuges in both styles and all three arrow kinds, and saves the pictures
// as PNG files in the working folder, to be looked at.

#include "graphics/board_drawing.h"
#include "graphics/dialog_grid.h"
#include "graphics_test_support.h"
#include "rules/legal_moves.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

// The variants this build offers.
std::vector<Variant> BuildVariants()
{
    // The list is fixed at compile time from n, so each build names only the variants it plays,
    // and the first test renders each of them.
    if constexpr (n == 11)
        return {Variant::Tawlbwrdd, Variant::Hnefatafl, Variant::Trondheim, Variant::Foteviken};
    else if constexpr (n == 9)
        return {Variant::Tablut, Variant::Foteviken9, Variant::Ealdfaeder};
    else
        return {Variant::Brandubh};
}

using Move = std::pair<int, int>;

// Two moves share a line only when both go across on the same row or both go along the same
// column; an across move and an along move never share one.
bool SameLine(const Move& a, const Move& b)
{
    const bool aAcross = RowOf(a.first) == RowOf(a.second), bAcross = RowOf(b.first) == RowOf(b.second);
    if (aAcross && bAcross)
        return RowOf(a.first) == RowOf(b.first);
    return !aAcross && !bAcross && ColumnOf(a.first) == ColumnOf(b.first);
}

// The longest legal move of the side, the first of equal length found from the
// top-left, from another square than the one to avoid and, so that the arrows
// stay apart, not along the line of the move given.
std::optional<Move> LongMove(const SGridFrame& game, const Board& board, Side side, int avoid = -1,
                             Move apart = {-1, -1})
{
    // best stays empty when every legal move is excluded, and the caller then stops building the
    // game.
    std::optional<Move> best;
    int bestLength = 0;
    for (const BoardMove& move : LegalMoves(game.Rules(), board, side)) {
        if (move.from == avoid || (apart.first >= 0 && SameLine({move.from, move.to}, apart)))
            continue;
        // Length is the Manhattan distance between the two squares, so a move from column 0 to
        // column 5 on one row has length 5.
        const int length =
            std::abs(ColumnOf(move.to) - ColumnOf(move.from)) + std::abs(RowOf(move.to) - RowOf(move.from));
        // Of equal lengths the lowest source, then the lowest target.
        if (length > bestLength ||
            (length == bestLength && best && best->first == move.from && move.to < best->second)) {
            best = std::make_pair(move.from, move.to);
            bestLength = length;
        }
    }
    return best;
}

// The game after Black's and White's first moves, with Black's next move and an alternative to it.
struct RenderedGame {
    explicit RenderedGame(Variant variant) : game(variant)
    {
        // Each step needs the one before it: if a search finds nothing, construction stops early
        // and selected stays -1, which the tests reject.
        const auto first = LongMove(*game, game.Position(), Side::Black);
        if (!first)
            return;
        game.Play(first->first, first->second);
        const auto reply = LongMove(*game, game.Position(), Side::White);
        if (!reply)
            return;
        // current keeps the node after White's reply, so the view can return there after Black's
        // next move has been played from it.
        SMoveNode* current = game.Play(reply->first, reply->second);
        const auto next = LongMove(*game, game.Position(), Side::Black, first->second, *reply);
        if (!next)
            return;
        game.Play(next->first, next->second);
        // Going back to current leaves Black's next move as the following move and adds the
        // alternative at the same point; the alternative avoids the next move's source square and,
        // like it, the line of White's reply.
        game->SetCurrent(current);
        const auto other = LongMove(*game, game.Position(), Side::Black, next->first, *reply);
        if (other)
            game.Alternative(current, other->first, other->second);
        // The selection is the square that Black's next move starts from.
        selected = next->first;
    }

    TestGame game;
    int selected = -1;
};

QImage RenderBoard(RenderedGame& rendered, int s, bool bitmaps, bool flipped)
{
    // The three arrow colours are set before the drawing objects are rebuilt, and the strip is
    // rendered from the rebuilt attributes.
    SGridAttr attributes;
    attributes.SetArrowColour(1, 0x2020D0); // last move: red
    attributes.SetArrowColour(2, 0x20A020); // next move: green
    attributes.SetArrowColour(3, 0xD06020); // variations: blue
    attributes.RebuildGdiObjects();
    SDynamic_Bitmap strip(&attributes, 74, false);
    // s is the cell size given to the strip, and the board below is drawn with the same s.
    strip.SetCellSize(s);
    attributes.RenderSquareStrip(strip);

    BoardDrawSettings settings{attributes};
    settings.doUlmarBitmaps = bitmaps;
    // All three arrow kinds are on, and the selection is tied to the current node, the position
    // after White's reply.
    settings.arrowLast = settings.arrowNext = settings.arrowVariations = true;
    settings.selectionNode = rendered.game->Current();
    const int column = ColumnOf(rendered.selected), row = RowOf(rendered.selected);
    // When flipped, the selected square is mirrored on both axes, so column 0 becomes n - 1 and n
    // - 1 becomes 0.
    settings.selectedColumn = flipped ? n - 1 - column : column;
    settings.selectedRow = flipped ? n - 1 - row : row;

    // The picture is n cells of s pixels plus a 4-pixel margin on each side, matching the drawing
    // offset of 4, 4: two frame lines come from the rectangles below, then two lines of the grid
    // fill.
    const int side = n * s + 8;
    SMemoryDC image(nullptr, 0, side, side);
    GdiPainter dc(image.Image());
    dc.FillRect(0, 0, side, side, ToQColor(attributes.GridColour()));
    DrawBoardImage(settings, dc, strip.Surface(), rendered.game.Position(), false, true, flipped, true, 4, 4, s,
                   rendered.game.Get());
    dc.SelectPen(attributes.BorderPen());
    dc.SelectBrush(GdiBrush::Null());
    dc.Rectangle(0, 0, side, side);
    dc.Rectangle(1, 1, side - 1, side - 1);
    // copy() returns a deep copy, so the result does not depend on the memory surface, which ends
    // with this function.
    return image.Image().copy();
}

int DistinctColours(const QImage& image)
{
    // Only every second pixel of every second row is read, a quarter of the image.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

QString OutputPath(const QString& name) { return QDir::current().filePath(name); }

TEST(BoardRenderTest, StartPositionsOfEveryVariantWithSelectionRefugesAndArrows)
{
    for (const Variant variant : BuildVariants()) {
        SCOPED_TRACE(variant);
        RenderedGame rendered(variant);
        // selected is set only after all three moves are found, so this checks that the whole game
        // was built.
        ASSERT_GE(rendered.selected, 0) << "moves found";
        const QImage outlines = RenderBoard(rendered, 42, false, false);
        const QImage bitmaps = RenderBoard(rendered, 42, true, false);
        // The outline picture goes on the left and the bitmap picture on the right, with a
        // 10-pixel white gap between them.
        QImage both(outlines.width() * 2 + 10, outlines.height(), QImage::Format_RGB32);
        both.fill(Qt::white);
        {
            // The painter lives only inside these braces, so it is gone before both is saved.
            GdiPainter dc(both);
            dc.BitBlt(0, 0, outlines.width(), outlines.height(), outlines, 0, 0);
            dc.BitBlt(outlines.width() + 10, 0, bitmaps.width(), bitmaps.height(), bitmaps, 0, 0);
        }
        // More than 8 sampled colours shows that a board was drawn, and the two styles must differ
        // or the bitmap setting had no effect.
        EXPECT_GT(DistinctColours(outlines), 8);
        EXPECT_NE(outlines, bitmaps);
        // The name holds n and the variant's number, so each build and variant writes its own
        // file.
        const QString name = QStringLiteral("board_n%1_variant%2.png").arg(n).arg(int(variant));
        EXPECT_TRUE(both.save(OutputPath(name))) << name.toStdString();
    }
}

TEST(BoardRenderTest, LargeFlippedAndSmallBoards)
{
    // One picture at size 74, flipped and with bitmaps, and one at size 22, unflipped with
    // outlines, cover both ends of the cell sizes used here.
    RenderedGame rendered(DefaultVariant);
    ASSERT_GE(rendered.selected, 0);
    const QString flipped = QStringLiteral("board_n%1_74_flipped.png").arg(n);
    EXPECT_TRUE(RenderBoard(rendered, 74, true, true).save(OutputPath(flipped)));
    EXPECT_TRUE(RenderBoard(rendered, 22, false, false).save(OutputPath(QStringLiteral("board_n%1_22.png").arg(n))));
}

TEST(BoardRenderTest, StripAndSample)
{
    const RenderedStrip colour(74);
    EXPECT_TRUE(colour.strip.Surface().Image().save(OutputPath(QStringLiteral("strip_n%1_74.png").arg(n))));
    const RenderedStrip blackAndWhite(42, true);
    EXPECT_TRUE(blackAndWhite.strip.Surface().Image().save(OutputPath(QStringLiteral("strip_n%1_bw.png").arg(n))));

    SGridAttr attributes;
    attributes.RebuildGdiObjects();
    SDialogGrid sample(attributes, 16);
    sample.Render();
    EXPECT_TRUE(sample.Surface().Image().save(OutputPath(QStringLiteral("sample_n%1.png").arg(n))));
}

} // namespace
