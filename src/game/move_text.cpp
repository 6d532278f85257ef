/*
 * Turns a move node into text for the move list, RTF output, panes and labels. MoveText builds the
 * parts in order: a move number on odd plies, then either a piece initial and both squares or the
 * short form for a man, then the capture mark, then the rating and assessment symbols held in the
 * game's model. MoveLabel calls MoveText with no number, trims the leading blanks and adds a
 * number worked out from the node's ply. InitialOfMover turns a mover kind into a position in the
 * user's initials, and PieceInitialAt reads that position, falling back to the defaults.
 */
#include "game/move_text.h"

#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"

#include <cstdio>

namespace {

// The initial that stands for a mover kind; 0 for a man.
int InitialOfMover(int kind)
{
    // Positions follow the order of DefaultPieceInitials, king 1 to man 6, so a queen takes
    // position 2 and a knight 5; a man gives 0, which the caller reads as no initial.
    switch (kind) {
    case MoverQueen: return 2;
    case MoverRook: return 3;
    case MoverKnight: return 5;
    case MoverBishop: return 4;
    case MoverKing: return 1;
    default: return 0;
    }
}

std::string Square(int square) { return SquareName(ColumnOf(square), RowOf(square)); }

} // namespace

char PieceInitialAt(const std::string& initials, int position)
{
    constexpr std::string_view Defaults = DefaultPieceInitials;
    // Positions count from 1. With user initials "KD", position 3 is past their end, so it takes
    // the default's third letter, R.
    return position - 1 < int(initials.size()) ? initials[position - 1] : Defaults[position - 1];
}

std::string MoveText(const MoveTextOptions& options, const SGridFrame& game, const SMoveNode* node, int ply,
                     int style, bool shortForm, bool plainNumbers)
{
    std::string text;
    const bool composition = (node->marks & MarkComposition) != 0;
    char buffer[32];

    // Only odd plies get a number: ply 5 gives move (5+1)/2 = 3. Ply 0 and even plies get no
    // number and no padding.
    if (ply != 0 && ply % 2 != 0) {
        const int m = (ply + 1) / 2;
        // A composition or the root has no move number; outside RTF, blanks as wide as a number
        // keep the columns lined up.
        if (composition || !node->Prev()) {
            if (style != MoveStyleRTF)
                text += "      ";
        } else {
            // Outside RTF the number column is six characters wide: "%3d.  " below move 1000 and
            // "%4d. " from 1000 on, so move 42 gives " 42.  ".
            if (style == MoveStyleRTF && !plainNumbers)
                std::snprintf(buffer, sizeof buffer, "%d.\\tab ", m);
            else if (m < 1000)
                std::snprintf(buffer, sizeof buffer, "%3d.  ", m);
            else
                std::snprintf(buffer, sizeof buffer, "%4d. ", m);
            text += buffer;
            if (style != MoveStyleRTF && shortForm)
                text += "  ";
        }
    }

    const int kind = MoverKind(node);
    if (composition) {
        // A composition has no squares; its suffixes follow all the same.
        switch (style) {
        case MoveStylePlain: text += " ( composed )"; break;
        case MoveStyleRTF: text += "( compose )"; break;
        default: text += shortForm ? "--c" : "   --c "; break;
        }
    } else if (shortForm && kind == MoverMan) {
        // Short form for a man: a move that stays in its column shows only the destination; any
        // other move shows the start column's letter, an x and the destination.
        if (ColumnOf(node->from) == ColumnOf(node->to))
            text += Square(node->to);
        else
            text += std::string(1, char('a' + ColumnOf(node->from))) + 'x' + Square(node->to);
    } else {
        // A man has no initial. It gets a blank so its squares line up with the pieces', except in
        // RTF, where it gets one only when rtfManBlank is set.
        if (const int initial = InitialOfMover(kind))
            text += PieceInitialAt(options.pieceInitials, initial);
        else if (style != MoveStyleRTF || options.rtfManBlank)
            text += ' ';
        text += Square(node->from) + '-' + Square(node->to);
        if (node->marks & MarkCapture)
            text += '+';
    }

    // Bare text stops at the move. Other styles add the node's rating and assessment symbols, each
    // after a blank, when the node has them.
    if (style != MoveStyleBare) {
        GameModel& model = game.Model();
        if (const RatingTexts* rating = TextsOf(GetMoveRating(model, node)))
            text.append(" ").append(rating->symbol);
        if (const AssessmentTexts* assessment = TextsOf(GetAssessment(model, node)))
            text.append(" ").append(assessment->symbol);
    }
    return text;
}

std::string MoveLabel(const std::string& pieceInitials, const SGridFrame& game, const SMoveNode* node,
                      bool shortForm)
{
    const std::string text = TrimLeadingBlanks(
        MoveText(MoveTextOptions{pieceInitials, false}, game, node, 0, MoveStylePlain, shortForm, false));
    // Compositions and the root get no number, as in MoveText.
    if ((node->marks & MarkComposition) || !node->Prev())
        return text;
    const int ply = PlyOfNode(game.Model(), node);
    const int m = (ply + 1) / 2;
    char number[24];
    // An odd ply is written "m. " and an even one "m... ": ply 4 gives m = 2 and the prefix "2...
    // ".
    std::snprintf(number, sizeof number, "%d.%s ", m, ply % 2 == 0 ? ".." : "");
    return number + text;
}

std::string TrimLeadingBlanks(std::string text)
{
    const std::size_t start = text.find_first_not_of(' ');
    // A text that is empty or holds only blanks becomes empty.
    text.erase(0, start == std::string::npos ? text.size() : start);
    return text;
}
