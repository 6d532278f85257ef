#pragma once

// What a game holds, as text, so that a game can be compared with itself after
// a read, a save and another read: its variant and tags, and every node of its
// tree in the order of the text with its move, side, annotations, comment,
// capture list, composed position and marks. A line end is one whatever its
// bytes. The walk keeps no frame per variation on the call stack, so a fuzz
// input of any depth can be digested.

#include "game/annotations.h"
#include "game/fen_extras.h"
#include "game/grid_frame.h"
#include "game/tree_walk.h"
#include "notation/fen.h"

#include <string>

struct GameDigest {
    std::string tags, tree;
    bool operator==(const GameDigest&) const = default;
    std::string Shown() const { return tags + "\n" + tree; }
};

// A node's rating, assessment and result mark as " r1 a2 R3", each only when set.
inline std::string CodeList(GameModel& model, const SMoveNode* node)
{
    std::string text;
    if (const MoveRating rating = GetMoveRating(model, node); rating != MoveRating::None)
        text += " r" + std::to_string(int(rating));
    if (const Assessment assessment = GetAssessment(model, node); assessment != Assessment::None)
        text += " a" + std::to_string(int(assessment));
    if (const GameResult result = GetResultMark(model, node); result != GameResult::None)
        text += " R" + std::to_string(int(result));
    return text;
}

namespace game_digest_detail {

inline std::string OneLineEnd(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i] == '\r' ? '\n' : text[i];
    }
    return out;
}

class DigestVisitor : public TreeVisitor {
public:
    explicit DigestVisitor(SGridFrame& game) : game_(game) {}

    WalkStep BeginVariation(const WalkLine& line) override
    {
        if (line.depth > 0)
            text += " (";
        return WalkStep::Go;
    }

    WalkStep Node(SMoveNode* node, const WalkLine&) override
    {
        GameModel& model = game_.Model();
        if (!text.empty() && text.back() != '(')
            text += ' ';
        text += std::to_string(node->from) + ">" + std::to_string(node->to);
        text += WhiteMoved(node) ? "w" : "b";
        text += "k" + std::to_string(MoverKind(node));
        text += CodeList(model, node);
        std::string captures;
        if (GetCaptureList(model, node, captures))
            text += " x" + captures;
        if (const auto comment = GetComment(model, node))
            text += " {" + std::string(*comment) + "}";
        if (const FENExtras* composed = GetComposition(model, node))
            text += " =" + FENOfNode(game_, node, composed->board);
        if (node->marks & MarkPrintDiagram)
            text += " FG";
        if (const std::optional<int> number = game_.GetBookmarkNumber(node))
            text += " BM" + std::to_string(*number);
        if (const int slot = game_.StoredPositionSlot(node); slot >= 0)
            text += " XN" + std::to_string(slot);
        if (node == game_.Primary() && node != game_.Root())
            text += " XP";
        return WalkStep::Go;
    }

    void EndVariation(const WalkLine& line, SMoveNode*) override
    {
        if (line.depth > 0)
            text += ")";
    }

    std::string text;

private:
    SGridFrame& game_;
};

} // namespace game_digest_detail

inline GameDigest DigestOfGame(SGridFrame& game)
{
    GameDigest digest;
    game.Rules().GetVariantTagName(digest.tags);
    for (int tag = 0; tag < SSGFDetails::TagCount; ++tag)
        digest.tags += "|" + std::string(game.Tags()[tag]);
    game_digest_detail::DigestVisitor visitor(game);
    WalkTree(game.Model(), game.Root(), TreeWalkOrder{}, visitor);
    if (game.ShownReversed())
        visitor.text += " reversed";
    digest.tags = game_digest_detail::OneLineEnd(digest.tags);
    digest.tree = game_digest_detail::OneLineEnd(visitor.text);
    return digest;
}
