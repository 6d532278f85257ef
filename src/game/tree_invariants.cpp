/*
 * Checks the rules a game's move tree and the surrounding model must keep, and returns one message
 * per broken rule instead of stopping at the first. Check walks one game: its root, its line
 * records in LineIndex, the segment each record spans, the junction links into VariationIndex, the
 * node bits against their index entries, and its stored positions and bookmarks. CheckModel looks
 * the other way, for index entries, LineIndex ids and pool slots that no listed game accounts for.
 * CheckCollection runs both over the whole collection, and AssertTreeSound prints what Check found
 * to stderr and aborts.
 */
#include "game/tree_invariants.h"

#include "game/annotations.h"
#include "game/fen_extras.h"
#include "game/game_model.h"
#include "game/grid_frame.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <set>
#include <sstream>

namespace game_invariants {

namespace {

// Pointers are named by their printed address, which is enough to tell records and nodes apart
// within one list of messages.
std::string Name(const void* p)
{
    std::ostringstream out;
    out << p;
    return out.str();
}

// The node's place for messages: depth and squares, enough to find it in a small test tree.
std::string Describe(const SMoveNode* node)
{
    std::ostringstream out;
    out << "node " << Name(node) << " (depth " << NodeDepth(node) << ", " << int(node->from) << "->" << int(node->to)
        << ")";
    return out.str();
}

// Walks the raw index from its first entry until Step fails; an index whose first lookup fails
// gives an empty list.
std::vector<SIndexIIData> AllEntries(SIndex_t& index)
{
    std::vector<SIndexIIData> entries;
    SIndexIIData entry;
    if (index.FindFirstOrLast(SIndex_t::ModeFirst, entry)) {
        do
            entries.push_back(entry);
        while (index.Step(entry));
    }
    return entries;
}

// The bit of one annotation kind, its index and the codes it may hold.
struct CodeIndex {
    const char* name;
    // A member pointer to the model's index for this kind, so one loop checks every kind.
    NodeIndex<int> GameModel::*index;
    std::uint8_t mark;
    // Stored codes must run from 1 up to this value; any other code is reported.
    int highest;
};

// Each row pairs a mark bit with its index and the highest enum value it may hold.
constexpr CodeIndex CodeIndexes[] = {
    {"RatingIndex", &GameModel::RatingIndex, MarkRating, int(MoveRating::Dubious)},
    {"AssessmentIndex", &GameModel::AssessmentIndex, MarkAssessment, int(Assessment::WhiteClear)},
    {"ResultIndex", &GameModel::ResultIndex, MarkResult, int(GameResult::Draw)},
};

} // namespace

bool InPool(const SMemoryManager& pool, const void* address)
{
    for (const auto& block : pool.Blocks())
        if (block->Contains(address))
            return true;
    return false;
}

int UsedSlots(const SMemoryManager& pool)
{
    int used = 0;
    for (const auto& block : pool.Blocks())
        for (char c : block->UsageMap())
            used += c == '1';
    return used;
}

// Every node of the game, each once: the segments of its line records walked
// from their first node. Empty when the records do not hold together.
std::vector<SMoveNode*> NodesOf(SGridFrame& game)
{
    std::vector<SMoveNode*> nodes;
    std::set<SMoveNode*> seen;
    for (SBranchDetails* record : game.Model().LineIndex.ValuesUnder(game.Id())) {
        // The seen set stops a walk at a node already collected, so a cycle or two records sharing
        // nodes cannot loop or give a node twice.
        for (SMoveNode* node = record->first; node && seen.insert(node).second; node = node->Next())
            nodes.push_back(node);
    }
    return nodes;
}

std::vector<std::string> Check(SGridFrame& game, bool reading)
{
    std::vector<std::string> bad;
    auto fail = [&bad](const std::string& text) { bad.push_back(text); };
    GameModel& model = game.Model();

    // Without a root nothing else can be checked, so the list is returned at once.
    if (!game.Root()) {
        fail("the game has no root");
        return bad;
    }
    // Square 0 of the root turns with the board, so only its null move is fixed.
    if (game.Root()->Prev() || !IsNullMove(game.Root()))
        fail("the root is not a null move without a prev");
    // The root lets Black move first, unless it holds a composed position with White to move.
    const FENExtras* composed = GetComposition(model, game.Root());
    // The bit must be set exactly when Black moves next: with no composition, or with one whose
    // side to move is Black.
    if (WhiteMoved(game.Root()) != (!composed || composed->sideToMove == Side::Black))
        fail("the root's White-moved bit disagrees with the side to move");

    // Records of the game in LineIndex, each once.
    std::vector<SBranchDetails*> records;
    std::set<SBranchDetails*> recordSet;
    // A record listed twice is reported for each extra listing but kept once, so the later checks
    // do not count it twice.
    for (SBranchDetails* record : model.LineIndex.ValuesUnder(game.Id())) {
        if (!recordSet.insert(record).second)
            fail("line record " + Name(record) + " is in LineIndex more than once");
        else
            records.push_back(record);
    }

    // Segments: each node in exactly one, next links stay inside, prev links mirror them.
    const std::size_t limit = std::size_t(model.BoardNodePool.BlockCount() + model.MoveNodePool.BlockCount()) *
                              std::size_t(NodesPerBlock) + 1;
    std::map<SMoveNode*, SBranchDetails*> owner;
    SBranchDetails* rootRecord = nullptr;
    for (SBranchDetails* record : records) {
        if (!record->first || !record->last) {
            fail("line record " + Name(record) + " has no first or no last node");
            continue;
        }
        if (record->first == game.Root()) {
            if (rootRecord)
                fail("two line records start at the root");
            rootRecord = record;
        }
        // The walk is bounded by one more than the slots of both pools, so a segment whose next
        // links form a cycle is reported instead of looping.
        std::size_t steps = 0;
        SMoveNode* node = record->first;
        for (;; node = node->Next()) {
            if (++steps > limit) {
                fail("the segment of line record " + Name(record) + " does not end");
                break;
            }
            // emplace fails on a node that already has an owner, which catches both a cycle back
            // into this segment and an overlap with another record.
            auto [at, added] = owner.emplace(node, record);
            if (!added) {
                fail(Describe(node) + " lies in two line records");
                break;
            }
            if (node->Next() && node->Next()->Prev() != node)
                fail("the next of " + Describe(node) + " does not have it as prev");
            if (!node->Next())
                break;
        }
        // node is where the walk stopped: the segment's end, unless a break came first.
        if (node != record->last)
            fail("line record " + Name(record) + ": its last node is not the end of its segment (" +
                 Describe(node) + ")");
    }
    // Without a root line the reachability check below has no start, so checking ends here.
    if (!rootRecord) {
        fail("no line record starts at the root");
        return bad;
    }

    // The root line record and the game's own pointers.
    if (!reading) {
        // Outside reading, the game must stand on the root line with the insertion point at its
        // end.
        if (game.CurrentLine() != rootRecord)
            fail("the current line record is not the root line record");
        if (game.InsertionPoint() != rootRecord->last)
            fail("the insertion point is not the end of the displayed line");
    } else {
        // While a reader runs, any record of the game may be current; a current record without a
        // last node was already reported by the segment loop, so it is skipped here.
        if (!recordSet.count(game.CurrentLine()))
            fail("the current line record is not a record of the game");
        else if (game.CurrentLine()->last && game.InsertionPoint() != game.CurrentLine()->last)
            fail("the insertion point is not the end of the current line record");
    }
    auto isNode = [&owner](const SMoveNode* node) { return owner.count(const_cast<SMoveNode*>(node)) != 0; };
    if (!game.Current() || !isNode(game.Current()))
        fail("the current node is not a node of the game");
    if (game.Primary() && !isNode(game.Primary()))
        fail("the primary node is not a node of the game");

    // Alternatives: first node's prev is a junction of the game registered in VariationIndex.
    std::set<SBranchDetails*> reachable{rootRecord};
    for (auto& [node, record] : owner) {
        // Each owned node must be in use and must sit in a slot of the pool that matches its kind.
        if ((node->flags & FlagInUse) == 0)
            fail(Describe(node) + " has its in-use bit clear");
        const bool boardNode = IsBoardNode(node);
        if (!InPool(boardNode ? model.BoardNodePool : model.MoveNodePool, node))
            fail(Describe(node) + " is not in a slot of the " + (boardNode ? "board" : "move") + " node pool");

        const std::vector<SBranchDetails*> alternatives = model.VariationIndex.ValuesUnder(node);
        // The junction bit must be set exactly when VariationIndex holds alternatives under the
        // node; e.g. a set bit with 0 entries fails, and so does a clear bit with 2.
        if (((node->flags & FlagJunction) != 0) != !alternatives.empty())
            fail(Describe(node) + ": junction bit " + ((node->flags & FlagJunction) ? "set" : "clear") +
                 " with " + std::to_string(alternatives.size()) + " VariationIndex entries");
        std::set<SBranchDetails*> distinct;
        for (SBranchDetails* alternative : alternatives) {
            if (!distinct.insert(alternative).second)
                fail(Describe(node) + " has the same alternative twice in VariationIndex");
            if (!recordSet.count(alternative)) {
                fail(Describe(node) + " has an alternative that is not a line record of the game");
                continue;
            }
            reachable.insert(alternative);
            if (alternative->first && alternative->first->Prev() != node)
                fail("an alternative under " + Describe(node) + " does not start after it");
        }
    }
    // A record is reachable only as the root line or as some node's alternative; any other
    // LineIndex record is reported here.
    for (SBranchDetails* record : records) {
        if (!reachable.count(record))
            fail("line record " + Name(record) + " is in LineIndex but is neither the root line nor an alternative");
        // A non-root record whose first node has no prev cannot hang off a junction.
        if (record != rootRecord && record->first && !record->first->Prev())
            fail("line record " + Name(record) + " starts at a node without a junction");
    }

    // Each node bit is set exactly while its entry exists, and then there is exactly one.
    for (auto& [node, record] : owner) {
        // Only for a message: the depth walk would make the check quadratic on long lines.
        struct Where {
            // where becomes Describe only when a message is built, so the depth walk runs for
            // failures alone.
            const SMoveNode* node;
            operator std::string() const { return Describe(node); }
            std::string operator+(const std::string& text) const { return Describe(node) + text; }
            std::string operator+(const char* text) const { return Describe(node) + text; }
        } where{node};
        const std::size_t comments = model.CommentIndex.ValuesUnder(node).size();
        // The comment bit and the composition mark, like the code marks below, need exactly one
        // entry when set and none when clear.
        if ((node->flags & FlagComment) ? comments != 1 : comments != 0)
            fail(where + ": comment bit and " + std::to_string(comments) + " CommentIndex entries");
        const std::size_t compositions = model.CompositionIndex.ValuesUnder(node).size();
        if ((node->marks & MarkComposition) ? compositions != 1 : compositions != 0)
            fail(where + ": composition mark and " + std::to_string(compositions) + " CompositionIndex entries");
        for (const CodeIndex& kind : CodeIndexes) {
            const std::vector<int> codes = (model.*kind.index).ValuesUnder(node);
            if ((node->marks & kind.mark) ? codes.size() != 1 : !codes.empty())
                fail(where + ": " + kind.name + " mark and " + std::to_string(codes.size()) + " entries");
            // e.g. a RatingIndex code of 0, or one above Dubious, is reported.
            for (int code : codes)
                if (code < 1 || code > kind.highest)
                    fail(where + ": " + kind.name + " holds code " + std::to_string(code));
        }
        // CaptureIndex is looked up by the node's key with an empty value; only whether an entry
        // exists is compared with the mark.
        SIndexIV_Data capture{NodeKey(node), {}};
        const bool hasCaptures = model.CaptureIndex.Find(capture);
        if (((node->marks & MarkCapture) != 0) != hasCaptures)
            fail(where + ": capture mark " + ((node->marks & MarkCapture) ? "set" : "clear") +
                 (hasCaptures ? " with" : " without") + " a CaptureIndex entry");
        int slotCount = 0;
        // Counts the stored-position slots that hold this node: a marked node must be held by
        // exactly one slot.
        for (SMoveNode* held : game.StoredPositions())
            slotCount += held == node;
        if ((node->marks & MarkStoredPosition) ? slotCount != 1 : slotCount != 0)
            fail(where + ": stored-position mark and " + std::to_string(slotCount) + " slots");
    }
    // Slots may be empty, but a filled slot must hold a node of the game.
    for (std::size_t slot = 0; slot < game.StoredPositions().size(); ++slot)
        if (SMoveNode* held = game.StoredPositions()[slot]; held && !isNode(held))
            fail("stored position " + std::to_string(slot) + " holds a node that is not in the game");

    // Bookmarks: on nodes of the game, one a node, descending numbers.
    std::set<const SMoveNode*> bookmarked;
    const SBookmarkDetails* before = nullptr;
    for (const SBookmarkDetails& bookmark : game.Bookmarks()) {
        if (!isNode(bookmark.node))
            fail("bookmark " + std::to_string(bookmark.bookmarkNumber) + " is on a node that is not in the game");
        if (!bookmarked.insert(bookmark.node).second)
            fail("a node has two bookmarks");
        // Bookmark numbers must not rise along the list; equal neighbouring numbers pass.
        if (before && before->bookmarkNumber < bookmark.bookmarkNumber)
            fail("bookmark " + std::to_string(bookmark.bookmarkNumber) + " follows bookmark " +
                 std::to_string(before->bookmarkNumber));
        before = &bookmark;
    }
    return bad;
}

// What the model holds beyond the given games: index entries of nodes that are
// in none of them, LineIndex entries of other ids, and used pool slots that no
// node of them accounts for.
std::vector<std::string> CheckModel(GameModel& model, const std::vector<SGridFrame*>& games)
{
    std::vector<std::string> bad;
    // Nodes are kept by their index key, the form that index entries store, so entries are matched
    // against it directly.
    std::set<std::uintptr_t> nodes;
    std::set<std::int32_t> ids;
    int boardNodes = 0, moveNodes = 0;
    for (SGridFrame* game : games) {
        ids.insert(game->Id());
        for (SMoveNode* node : NodesOf(*game)) {
            nodes.insert(NodeKey(node));
            // Board and move nodes are counted apart, to be compared with the used slots of their
            // own pool.
            ++(IsBoardNode(node) ? boardNodes : moveNodes);
        }
    }
    const std::pair<const char*, SIndex_t*> nodeIndexes[] = {
        {"CommentIndex", &model.CommentIndex.Raw()},         {"VariationIndex", &model.VariationIndex.Raw()},
        {"CompositionIndex", &model.CompositionIndex.Raw()}, {"ResultIndex", &model.ResultIndex.Raw()},
        {"RatingIndex", &model.RatingIndex.Raw()},           {"AssessmentIndex", &model.AssessmentIndex.Raw()},
    };
    // Every entry of each node index must be keyed by a node of one of the given games.
    for (auto [name, index] : nodeIndexes)
        for (const SIndexIIData& entry : AllEntries(*index))
            if (!nodes.count(entry.key))
                bad.push_back(std::string(name) + " holds an entry of a node that no game has");
    // LineIndex is keyed by game id, so a record under an id of no listed game is reported.
    model.LineIndex.ForEach([&ids, &bad](std::int32_t id, SBranchDetails*) {
        if (!ids.count(id))
            bad.push_back("LineIndex holds a record under id " + std::to_string(id) + " of no game");
    });
    SIndexIV_Data capture;
    SIndexV_t<SIndexIV_Data>::Position where;
    for (bool more = model.CaptureIndex.First(capture, where); more; more = model.CaptureIndex.Next(capture, where))
        if (!nodes.count(capture.key))
            bad.push_back("CaptureIndex holds the list \"" + capture.value + "\" of a node that no game has");
    // Each node takes one slot of its pool, so used slots must equal the node count; e.g. 12 used
    // slots for 11 board nodes leaves one slot that no node accounts for.
    if (UsedSlots(model.BoardNodePool) != boardNodes)
        bad.push_back("the board node pool has " + std::to_string(UsedSlots(model.BoardNodePool)) +
                      " used slots for " + std::to_string(boardNodes) + " board nodes");
    if (UsedSlots(model.MoveNodePool) != moveNodes)
        bad.push_back("the move node pool has " + std::to_string(UsedSlots(model.MoveNodePool)) +
                      " used slots for " + std::to_string(moveNodes) + " move nodes");
    return bad;
}

// The model around the games of its collection.
std::vector<std::string> CheckModel(GameModel& model)
{
    std::vector<SGridFrame*> games;
    for (auto& game : model.GameList)
        games.push_back(game.get());
    return CheckModel(model, games);
}

// Every game of the collection and the model around them.
std::vector<std::string> CheckCollection(GameModel& model)
{
    std::vector<std::string> bad;
    // Each message is prefixed with the game's 1-based place in the list.
    for (std::size_t i = 0; i < model.GameList.size(); ++i)
        for (std::string& text : Check(*model.GameList[i]))
            bad.push_back("game " + std::to_string(i + 1) + ": " + text);
    for (std::string& text : CheckModel(model))
        bad.push_back(std::move(text));
    return bad;
}

} // namespace game_invariants

void AssertTreeSound(SGridFrame& game)
{
    std::vector<std::string> bad;
    try {
        bad = game_invariants::Check(game);
    } catch (const std::bad_alloc&) {
        return; // the check needs memory of its own: where it ran short, the edit goes unchecked
    }
    if (bad.empty())
        return;
    // A broken rule prints every message, then aborts the program.
    std::fprintf(stderr, "The move tree of a game broke in an edit:\n");
    for (const std::string& text : bad)
        std::fprintf(stderr, "  %s\n", text.c_str());
    std::abort();
}
