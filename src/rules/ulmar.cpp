/*
 * Implements the tafl rules record. SUlmar reads rule flags from its variant's row and points two
 * SharedBoards at a special-square map and a start layout that BoardsFor builds once per variant.
 * IsLegalMove judges straight moves against the piece board and that map. Once a move is shown on
 * the board, FindCaptures tries each orthogonal neighbour through TryCaptureInDirection, which
 * turns to CaptureEnclosedGroup, TryCaptureKing or a custodial test as the flags require. Captured
 * squares are emptied in place and their letter pairs appended to the caller's capture text.
 */
#include "rules/ulmar.h"

#include "rules/start_layouts.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

// The throne's column and row, used for the king's shelter: 5 on an 11 board, 4 on 9, 3 on 7.
constexpr int Centre = (n - 1) / 2;

// The side of a piece; an empty square counts as White's.
Side SideOfPiece(std::uint8_t piece) { return OfSide(piece, Side::Black) ? Side::Black : Side::White; }

// The special squares and start layout of a variant, made once; every number
// outside the table shares the last entry (made from OutsideTableRow).
struct VariantBoards {
    Board special{};
    Board start{};
};

// A function-local static built on the first call and kept for the program's life, so the
// SharedBoards that SetVariant makes can point into it without copies.
const VariantBoards& BoardsFor(Variant variant)
{
    static const std::array<VariantBoards, VariantCount + 1> all = [] {
        std::array<VariantBoards, VariantCount + 1> made{};
        // The table's rows in their numbers' places, then the boards of a number outside it.
        auto fill = [](const VariantRow& row, VariantBoards& boards) {
            boards.special.fill(SquarePlain);
            for (int square : RestrictedSquaresFor(row.variant))
                boards.special[std::size_t(square)] = SquareRestricted;
            // Later writes win: the throne and corner entries replace any restricted mark on those
            // squares, and a row without corners sets them plain.
            boards.special[ThroneSquare] = row.throne ? SquareThrone : SquarePlain;
            for (int square : {0, n - 1, n * (n - 1), n * n - 1})
                boards.special[std::size_t(square)] = row.corners ? SquareCorner : SquarePlain;
            FillStartLayout(StartTableFor(row.variant), boards.start);
        };
        for (const VariantRow& row : VariantTable)
            fill(row, made[std::size_t(row.variant)]);
        // OutsideTableRow's number has no row, so StartTableFor gives it OtherBoardsLayout's table
        // and RestrictedSquaresFor gives it no squares.
        fill(OutsideTableRow, made[std::size_t(VariantCount)]);
        return made;
    }();
    // Any number VariantRowOf rejects, negative or past the table, reads the extra last entry.
    return all[VariantRowOf(variant) ? std::size_t(variant) : std::size_t(VariantCount)];
}

// The directions FindCaptures tries, in its order: down, up, right, left.
constexpr int UlmarCaptureSteps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

// For each square, the square next to it in each of those directions (-1 off
// the board): whether a move stands next to an enemy piece at all is then one
// look-up per direction.
constexpr auto UlmarNeighbours = [] {
    std::array<std::array<std::int16_t, 4>, SquareCount> next{};
    for (int square = 0; square < SquareCount; ++square) {
        for (int direction = 0; direction < 4; ++direction) {
            const int column = ColumnOf(square) + UlmarCaptureSteps[direction][0];
            const int row = RowOf(square) + UlmarCaptureSteps[direction][1];
            next[std::size_t(square)][std::size_t(direction)] =
                std::int16_t(OnBoard(column, row) ? SquareIndex(column, row) : -1);
        }
    }
    return next;
}();

} // namespace

// A default SharedBoard shows the default variant's start layout; SUlmar's constructors repoint
// both of theirs through SetVariant.
SharedBoard::SharedBoard() : board_(&BoardsFor(DefaultVariant).start) {}

SUlmar::SUlmar() : SUlmar(DefaultVariant) {}

SUlmar::SUlmar(Variant variant) { SetVariant(variant); }

void SUlmar::SetVariant(Variant variant)
{
    variant_ = variant;
    // A number outside the table stays in variant_ but is played by OutsideTableRow's rules.
    row_ = &RulesRowOf(variant);
    // The variant's own map: restricted squares of an earlier variant would
    // change the captures of this one.
    const VariantBoards& boards = BoardsFor(variant);
    specialSquares = SharedBoard(boards.special);
    startLayout = SharedBoard(boards.start);
}

void SUlmar::GetVariantTagName(std::string& out) const { out = VariantTagName(variant_); }

void SUlmar::SetVariantFromTagName(const std::string& tagName)
{
    // An unknown tag still calls SetVariant with the current variant, which points at the same
    // boards again.
    SetVariant(VariantOfTagName(tagName).value_or(variant_));
}

std::string SUlmar::GetVariantDisplayName() const { return std::string(VariantDisplayName(variant_)); }

MissingPieceCounts SUlmar::CountMissingPieces(const Board& board) const
{
    // The white bit is tested first, so the king counts among the defenders.
    auto count = [](const Board& b, int& white, int& black) {
        white = black = 0;
        for (std::uint8_t piece : b) {
            if (piece & PieceWhite)
                ++white;
            else if (piece & PieceBlack)
                ++black;
        }
    };
    // Example: a layout with 13 white pieces and a board holding 10 gives 3 defenders missing.
    int startWhite, startBlack, white, black;
    count(startLayout.Get(), startWhite, startBlack);
    count(board, white, black);
    // A composed position may hold more pieces than the layout: none are missing then.
    return {std::max(0, startWhite - white), std::max(0, startBlack - black)};
}

bool SUlmar::IsLegalMove(const Board& board, int fromColumn, int fromRow, int toColumn, int toRow) const
{
    // Checks in order: both squares on the board, an empty target, a straight move of at least one
    // square, no piece between, the variant's path bar, then the landing rule for men.
    if (!OnBoard(fromColumn, fromRow) || !OnBoard(toColumn, toRow))
        return false;
    const int target = SquareIndex(toColumn, toRow);
    if (board[target] != 0)
        return false;
    // A move that changes both column and row is refused, so diagonals are never legal here.
    if ((fromColumn == toColumn && fromRow == toRow) || (fromColumn != toColumn && fromRow != toRow))
        return false;
    if (PathBlocked(board, fromColumn, fromRow, toColumn, toRow))
        return false;
    if (row_->specialSquaresBarPaths && CrossesSpecialSquare(fromColumn, fromRow, toColumn, toRow))
        return false;
    // The king lacks PieceMan, so only the king may end a move on the throne or a corner where the
    // variant has them.
    if (board[SquareIndex(fromColumn, fromRow)] & PieceMan) {
        if (row_->throne && specialSquares[target] == SquareThrone)
            return false;
        if (row_->corners && specialSquares[target] == SquareCorner)
            return false;
    }
    return true;
}

bool SUlmar::CrossesSpecialSquare(int fromColumn, int fromRow, int toColumn, int toRow) const
{
    // Off-board ends, or ends not on one line, count as crossing, so IsLegalMove refuses them.
    if (!OnBoard(fromColumn, fromRow) || !OnBoard(toColumn, toRow))
        return true;
    const std::optional<BoardStep> step = LineStep(fromColumn, fromRow, toColumn, toRow);
    if (!step)
        return true;
    const int sx = step->column, sy = step->row;
    // A piece starting on a special square, such as a restricted square under a starting attacker,
    // may cross further special squares until it first stands on a plain one. From then on any
    // throne or restricted square on the path, the target included, bars the move. Corners never
    // bar.
    int startType = specialSquares[SquareIndex(fromColumn, fromRow)];
    // The walk includes the source square and ends at the target; the step always points at the
    // target, so the loop ends, on the first pass for the same square.
    for (int column = fromColumn, row = fromRow;; column += sx, row += sy) {
        const int type = specialSquares[SquareIndex(column, row)];
        if (startType == SquarePlain && (type == SquareThrone || type == SquareRestricted))
            return true;
        if (startType != SquarePlain && type == SquarePlain)
            startType = SquarePlain;
        if (column == toColumn && row == toRow)
            return false;
    }
}

int SUlmar::FindCaptures(Board& board, int toColumn, int toRow, std::string& captureText) const
{
    if (!OnBoard(toColumn, toRow) || board[SquareIndex(toColumn, toRow)] == 0)
        return 0;
    const int mover = SquareIndex(toColumn, toRow);
    // The guard above keeps SideOfPiece from reading an empty square as White's.
    const Side enemy = Opponent(SideOfPiece(board[mover]));
    // One direction after the other: captures made in one are off the board for the next.
    int taken = 0;
    for (int direction = 0; direction < 4; ++direction) {
        // Without an enemy piece next to the mover nothing is taken that way.
        const int victim = UlmarNeighbours[std::size_t(mover)][std::size_t(direction)];
        if (victim < 0 || !OfSide(board[victim], enemy))
            continue;
        taken += TryCaptureInDirection(board, toColumn, toRow, UlmarCaptureSteps[direction][0],
                                       UlmarCaptureSteps[direction][1], captureText);
    }
    return taken;
}

int SUlmar::TryCaptureInDirection(Board& board, int x, int y, int dx, int dy, std::string& captureText) const
{
    if (!OnBoard(x, y))
        return 0;
    const Side side = SideOfPiece(board[SquareIndex(x, y)]);
    const Side enemy = Opponent(side);

    const int vx = x + dx, vy = y + dy;
    if (!OnBoard(vx, vy))
        return 0;
    const int victim = SquareIndex(vx, vy);
    if (!OfSide(board[victim], enemy))
        return 0;

    const VariantRow& rules = *row_;
    // Group capture is tried first; when it takes the enclosed group holding the victim, the king
    // and custodial tests are skipped.
    if (rules.groupCapture) {
        if (int taken = CaptureEnclosedGroup(board, victim, enemy, captureText))
            return taken;
    }
    const bool victimIsKing = (board[victim] & PieceKing) != 0;
    if (victimIsKing) {
        // With a strong king and group capture, as in Hnefatafl and Ealdfaeder, the king falls
        // only with an enclosed group.
        if (rules.strongKing && rules.groupCapture)
            return 0;
        // Where there is a throne, the king is first tried for capture from all sides; a strong
        // king that survives that test is not taken.
        if (rules.throne && TryCaptureKing(board, vx, vy, captureText))
            return 1;
        if (rules.strongKing)
            return 0;
        if (rules.throne) {
            // On the throne the king is safe from two; beside it too, unless the variant says otherwise.
            const int d = std::abs(vx - Centre) + std::abs(vy - Centre);
            if (d <= (rules.kingBesideThroneTakenByTwo ? 0 : 1))
                return 0;
        }
    }

    const int fx = x + 2 * dx, fy = y + 2 * dy;
    if (!OnBoard(fx, fy))
        return 0;
    const int far = SquareIndex(fx, fy);
    // A piece of the victim's own side beyond it saves it.
    if (OfSide(board[far], enemy))
        return 0;
    if (!OfSide(board[far], side)) {
        // The far square is empty: only an empty special square can help.
        if (!rules.emptyThroneHostileToKing && specialSquares[far] == SquareThrone && victimIsKing)
            return 0;
        if (!rules.emptySpecialSquaresHostile)
            return 0;
        // With emptySpecialSquaresHostile set, an empty corner, throne or restricted square beyond
        // the victim helps take it.
        if (specialSquares[far] == SquarePlain)
            return 0;
    }
    // The victim is emptied in place, so later directions and the caller see the square cleared.
    board[victim] = 0;
    captureText += SquareLetters(victim);
    return 1;
}

int SUlmar::TryCaptureKing(Board& board, int x, int y, std::string& captureText) const
{
    if (!OnBoard(x, y))
        return 0;
    static constexpr int Steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}}; // left, right, up, down
    for (const auto& step : Steps) {
        const int nx = x + step[0], ny = y + step[1];
        // A strong king needs an attacker on each side; an off-board side or an empty special
        // square is passed over, so the edge, an empty throne or an empty corner stands in for an
        // attacker.
        if (row_->strongKing) {
            if (!OnBoard(nx, ny))
                continue;
            const int square = SquareIndex(nx, ny);
            if (specialSquares[square] != SquarePlain && board[square] == 0)
                continue;
            if (!OfSide(board[square], Side::Black))
                return 0;
        } else {
            // A king that is not strong is taken here only on or beside the throne and never at
            // the edge. A special neighbour counts as hostile whatever stands on it, and each
            // plain neighbour must hold an attacker. Otherwise this returns 0 and
            // TryCaptureInDirection goes on to capture by two.
            if (std::abs(x - Centre) + std::abs(y - Centre) > 1 || !OnBoard(nx, ny))
                return 0;
            const int square = SquareIndex(nx, ny);
            if (specialSquares[square] == SquarePlain && !OfSide(board[square], Side::Black))
                return 0;
        }
    }
    const int square = SquareIndex(x, y);
    board[square] = 0;
    captureText += SquareLetters(square);
    return 1;
}

int SUlmar::CaptureEnclosedGroup(Board& board, int victimSquare, Side enemySide, std::string& captureText) const
{
    if (victimSquare < 0 || victimSquare >= SquareCount)
        return 0;
    // visited marks the group's squares and is used only when the whole fill succeeds.
    Board visited{};
    // The king carries the white bit, so it is part of an enclosed white group and taken with it.
    if (!IsGroupEnclosed(board, ColumnOf(victimSquare), RowOf(victimSquare), enemySide, visited))
        return 0;
    int taken = 0;
    // Squares are emptied and written in board order, not in fill order.
    for (int square = 0; square < SquareCount; ++square) {
        if (visited[square]) {
            board[square] = 0;
            captureText += SquareLetters(square);
            ++taken;
        }
    }
    return taken;
}

bool SUlmar::IsGroupEnclosed(const Board& board, int column, int row, Side side, Board& visited) const
{
    if (!OnBoard(column, row))
        return true;
    const int square = SquareIndex(column, row);
    if (visited[square])
        return true;
    // A recursive flood fill: the edge, a visited square, any piece not of the side and an empty
    // special square all close the group; only an empty plain square opens it.
    if (board[square] == 0 && specialSquares[square] == SquarePlain)
        return false;
    if (!OfSide(board[square], side))
        return true;
    visited[square] = 1;
    // && stops at the first open square, leaving visited partly filled; CaptureEnclosedGroup then
    // discards it. Recursion can go as deep as the group is large.
    return IsGroupEnclosed(board, column + 1, row, side, visited) &&
           IsGroupEnclosed(board, column - 1, row, side, visited) &&
           IsGroupEnclosed(board, column, row + 1, side, visited) &&
           IsGroupEnclosed(board, column, row - 1, side, visited);
}

int SUlmar::FindCustodialCapturesOnly(Board& board, int toColumn, int toRow) const
{
    if (!OnBoard(toColumn, toRow) || board[SquareIndex(toColumn, toRow)] == 0)
        return 0;
    const Side side = SideOfPiece(board[SquareIndex(toColumn, toRow)]);
    const Side enemy = Opponent(side);
    static constexpr int Steps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    int taken = 0;
    for (const auto& step : Steps) {
        const int vx = toColumn + step[0], vy = toRow + step[1];
        const int fx = toColumn + 2 * step[0], fy = toRow + 2 * step[1];
        // A far square on the board implies the victim square between is on it too.
        if (!OnBoard(fx, fy) || !OfSide(board[SquareIndex(vx, vy)], enemy))
            continue;
        const int far = SquareIndex(fx, fy);
        // The far square closes the capture when it holds the mover's side or is an empty
        // non-plain square; the king is taken like a man here.
        if (OfSide(board[far], side) || (board[far] == 0 && specialSquares[far] != SquarePlain)) {
            board[SquareIndex(vx, vy)] = 0;
            ++taken;
        }
    }
    return taken;
}

void FillStartLayout(const std::int32_t* table, Board& out)
{
    // Reads exactly SquareCount entries; any code not listed leaves its square empty.
    for (int i = 0; i < SquareCount; ++i) {
        switch (table[i]) {
        case 5: out[i] = DefenderMan; break;
        case 6: out[i] = AttackerMan; break;
        case 25: out[i] = King; break;
        case 8: out[i] = 10; break;
        case 9: out[i] = 9; break;
        default: out[i] = 0; break;
        }
    }
}

void DefaultStartLayout(Board& out) { FillStartLayout(StartTableFor(DefaultVariant), out); }

void ApplyCaptureList(Board& board, std::string& captureText)
{
    // Letter pairs only, as every text read through the capture-list parser is:
    // nothing to rewrite, the squares are emptied where they stand.
    if (std::none_of(captureText.begin(), captureText.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // A trailing single letter names no square and is skipped.
        for (std::size_t i = 0; i + 1 < captureText.size(); i += 2)
            if (const int square = SquareOfLetters(captureText[i], captureText[i + 1]); square >= 0)
                board[square] = 0;
        return;
    }
    // A digit row becomes the letter 96 + its value; a row outside 1..26 makes
    // its pair unusable, and that pair is dropped.
    constexpr int Invalid = -1;
    std::vector<int> letters;
    bool rewritten = false;
    // Non-digit characters go across one by one; each run of digits becomes a single entry.
    for (std::size_t i = 0; i < captureText.size();) {
        const unsigned char c = captureText[i];
        if (c < '0' || c > '9') {
            letters.push_back(c);
            ++i;
            continue;
        }
        int value = 0;
        for (; i < captureText.size() && captureText[i] >= '0' && captureText[i] <= '9'; ++i)
            value = value > 26 ? value : value * 10 + (captureText[i] - '0');
        // Example: "e10" gives 'e' then 10, which becomes 96 + 10 = 'j', so "ej" is applied and
        // written back; "e30" drops its pair.
        letters.push_back(value >= 1 && value <= 26 ? 96 + value : Invalid);
        rewritten = true;
    }
    std::string normalised;
    for (std::size_t i = 0; i < letters.size(); i += 2) {
        // A lone last entry is kept in the rewritten text but names no square.
        if (i + 1 == letters.size()) {
            if (letters[i] != Invalid)
                normalised += char(letters[i]);
            break;
        }
        if (letters[i] == Invalid || letters[i + 1] == Invalid)
            continue;
        normalised += char(letters[i]);
        normalised += char(letters[i + 1]);
        const int square = SquareOfLetters(char(letters[i]), char(letters[i + 1]));
        if (square >= 0)
            board[square] = 0;
    }
    if (rewritten)
        captureText = normalised;
}
