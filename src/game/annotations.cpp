#include "game/annotations.h"

#include "game/fen_extras.h"
#include "game/game_model.h"

#include "foundation/small_blocks.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

void SetCode(SIndex_t& index, SMoveNode* node, std::uint8_t mark, int value)
{
    // The mark is set exactly while an entry exists: a new node has nothing to remove.
    if (node->marks & mark) {
        int removed = 0;
        index.RemoveAll(NodeKey(node), removed);
        node->marks &= std::uint8_t(~mark);
    }
    if (value != 0) {
        index.Insert({NodeKey(node), std::uintptr_t(value)});
        node->marks |= mark;
    }
}

int GetCode(SIndex_t& index, const SMoveNode* node, std::uint8_t mark)
{
    SIndexIIData found;
    if (!(node->marks & mark) || !index.Find(NodeKey(node), SIndex_t::ModeFirst, found))
        return 0;
    return int(found.value);
}

template <class T>
T* FindOwned(SIndex_t& index, const SMoveNode* node)
{
    SIndexIIData found;
    if (!index.Find(NodeKey(node), SIndex_t::ModeFirst, found))
        return nullptr;
    return reinterpret_cast<T*>(found.value);
}

// Frees what the index owns under the node and removes the entries.
template <class T>
void RemoveOwned(SIndex_t& index, const SMoveNode* node)
{
    SIndexIIData found;
    while (index.Find(NodeKey(node), SIndex_t::ModeFirst, found)) {
        delete reinterpret_cast<T*>(found.value);
        index.RemovePair(found);
    }
}

// A comment as CommentIndex keeps it: its size and the room it has, then its
// bytes, in one block. Most comments are short; a text object and a separate
// buffer for each took twice the memory of the text once a collection was read.
struct CommentBlock {
    std::uint32_t size;
    std::uint32_t capacity;

    static constexpr std::size_t Head = 8;

    char* Bytes() { return reinterpret_cast<char*>(this) + Head; }
    std::string_view Text() { return {Bytes(), size}; }
    void Append(std::string_view more)
    {
        std::memcpy(Bytes() + size, more.data(), more.size());
        size += std::uint32_t(more.size());
    }

    static CommentBlock& Of(std::uintptr_t value) { return *reinterpret_cast<CommentBlock*>(value); }

    // A block for the text with room for `room` bytes (at least its size).
    static std::uintptr_t Make(std::string_view text, std::size_t room)
    {
        if (room > std::numeric_limits<std::uint32_t>::max() - SmallBlockGrain)
            throw std::length_error("a comment larger than 4 GB");
        std::size_t bytes = Head + room;
        if (bytes <= LargestSmallBlock)
            bytes = (bytes + SmallBlockGrain - 1) / SmallBlockGrain * SmallBlockGrain;
        void* memory = bytes <= LargestSmallBlock ? SmallBlockArena(bytes).Take() : ::operator new(bytes);
        auto* block = new (memory) CommentBlock{std::uint32_t(text.size()), std::uint32_t(bytes - Head)};
        std::memcpy(block->Bytes(), text.data(), text.size());
        return reinterpret_cast<std::uintptr_t>(block);
    }

    static void Free(std::uintptr_t value)
    {
        const std::size_t bytes = Head + Of(value).capacity;
        void* memory = reinterpret_cast<void*>(value);
        if (bytes <= LargestSmallBlock)
            SmallBlockArena(bytes).Give(memory);
        else
            ::operator delete(memory);
    }
};

void RemoveComments(SIndex_t& index, const SMoveNode* node)
{
    SIndexIIData found;
    while (index.Find(NodeKey(node), SIndex_t::ModeFirst, found)) {
        CommentBlock::Free(found.value);
        index.RemovePair(found);
    }
}

struct AnnotationSymbol {
    std::string_view text; // compared by length first: most symbols are told apart without a byte compare
    bool rating;
    int value;
};

// The assessments are seen from Black, who moves first.
constexpr AnnotationSymbol AnnotationSymbols[] = {
    {"!", true, 1},    {"$1", true, 1},   {"!!", true, 2},   {"$3", true, 2},   {"?", true, 3},
    {"$2", true, 3},   {"??", true, 4},   {"$4", true, 4},   {"!?", true, 5},   {"$5", true, 5},
    {"?!", true, 6},   {"$6", true, 6},   {"+/-", false, 1}, {"+-", false, 1},  {"$17", false, 1},
    {"+/=", false, 2}, {"+=", false, 2},  {"$15", false, 2}, {"=", false, 3},   {"$11", false, 3},
    {"$12", false, 3}, {"=/+", false, 4}, {"=+", false, 4},  {"$14", false, 4}, {"-/+", false, 5},
    {"-+", false, 5},  {"$16", false, 5},
};

} // namespace

void SetMoveRating(GameModel& model, SMoveNode* node, int value) { SetCode(model.RatingIndex, node, MarkRating, value); }
void SetAssessment(GameModel& model, SMoveNode* node, int value)
{
    SetCode(model.AssessmentIndex, node, MarkAssessment, value);
}
void SetResultMark(GameModel& model, SMoveNode* node, int value) { SetCode(model.ResultIndex, node, MarkResult, value); }

int GetMoveRating(GameModel& model, const SMoveNode* node) { return GetCode(model.RatingIndex, node, MarkRating); }
int GetAssessment(GameModel& model, const SMoveNode* node)
{
    return GetCode(model.AssessmentIndex, node, MarkAssessment);
}
int GetResultMark(GameModel& model, const SMoveNode* node) { return GetCode(model.ResultIndex, node, MarkResult); }

bool SetAnnotationFromSymbol(GameModel& model, SMoveNode* node, const std::string& symbol, bool withNAGs)
{
    if (!withNAGs && !symbol.empty() && symbol[0] == '$')
        return false;
    const std::string_view wanted = symbol;
    for (const auto& a : AnnotationSymbols) {
        if (wanted == a.text) {
            if (a.rating)
                SetMoveRating(model, node, a.value);
            else
                SetAssessment(model, node, a.value);
            return true;
        }
    }
    return false;
}

std::optional<std::string_view> GetComment(GameModel& model, const SMoveNode* node)
{
    SIndexIIData found;
    if (!(node->flags & FlagComment) || !model.CommentIndex.Find(NodeKey(node), SIndex_t::ModeFirst, found))
        return std::nullopt;
    return CommentOfEntry(found.value);
}

std::string_view CommentOfEntry(std::uintptr_t value) { return CommentBlock::Of(value).Text(); }

void StoreComment(GameModel& model, SMoveNode* node, std::string_view text)
{
    // The new block is made before the old one goes: the text may be a view of the old comment.
    const std::uintptr_t made = text.empty() ? 0 : CommentBlock::Make(text, text.size());
    // The flag is set exactly while an entry exists: a node without one has nothing to remove.
    if (node->flags & FlagComment)
        RemoveComments(model.CommentIndex, node);
    node->flags &= std::uint8_t(~FlagComment);
    if (made) {
        model.CommentIndex.Insert({NodeKey(node), made});
        node->flags |= FlagComment;
    }
    model.commentList.clear();
}

void AppendComment(GameModel& model, SMoveNode* node, std::string_view separator, std::string_view text)
{
    SIndexIIData found;
    if (!(node->flags & FlagComment) || !model.CommentIndex.Find(NodeKey(node), SIndex_t::ModeFirst, found)) {
        StoreComment(model, node, text);
        return;
    }
    CommentBlock& block = CommentBlock::Of(found.value);
    const std::size_t size = block.size + separator.size() + text.size();
    if (size <= block.capacity) {
        block.Append(separator);
        block.Append(text);
    } else {
        // Room for as much again, so that a comment read in thousands of pieces is copied a few times only.
        std::uintptr_t grown = CommentBlock::Make(block.Text(), std::max(size, 2 * std::size_t(block.capacity)));
        CommentBlock::Of(grown).Append(separator);
        CommentBlock::Of(grown).Append(text);
        model.CommentIndex.RemovePair(found);
        CommentBlock::Free(found.value);
        model.CommentIndex.Insert({NodeKey(node), grown});
    }
    model.commentList.clear();
}

const FENExtras* GetComposition(GameModel& model, const SMoveNode* node)
{
    if (!(node->marks & MarkComposition))
        return nullptr;
    return FindOwned<FENExtras>(model.CompositionIndex, node);
}

FENExtras* GetComposition(GameModel& model, SMoveNode* node)
{
    if (!(node->marks & MarkComposition))
        return nullptr;
    return FindOwned<FENExtras>(model.CompositionIndex, node);
}

void StoreComposition(GameModel& model, SMoveNode* node, const FENExtras& position)
{
    RemoveOwned<FENExtras>(model.CompositionIndex, node);
    model.CompositionIndex.Insert({NodeKey(node), reinterpret_cast<std::uintptr_t>(new FENExtras(position))});
    node->marks |= MarkComposition;
}

bool GetCaptureList(GameModel& model, const SMoveNode* node, std::string& captures)
{
    SIndexIV_Data view{NodeKey(node), {}};
    if (!(node->marks & MarkCapture) || !model.CaptureIndex.Find(view))
        return false;
    captures = std::move(view.value);
    return true;
}

void ReplaceCaptureList(GameModel& model, const SMoveNode* node, const std::string& captures)
{
    model.CaptureIndex.Replace(SIndexIV_Data{NodeKey(node), captures});
}

void RemoveNodeAnnotations(GameModel& model, SMoveNode* node)
{
    if (node->marks & MarkComposition)
        RemoveOwned<FENExtras>(model.CompositionIndex, node);
    int removed = 0;
    if (node->marks & MarkResult)
        model.ResultIndex.RemoveAll(NodeKey(node), removed);
    if (node->marks & MarkRating)
        model.RatingIndex.RemoveAll(NodeKey(node), removed);
    if (node->marks & MarkAssessment)
        model.AssessmentIndex.RemoveAll(NodeKey(node), removed);
    if (node->flags & FlagComment)
        RemoveComments(model.CommentIndex, node);
    if (node->marks & MarkCapture)
        model.CaptureIndex.Remove(SIndexIV_Data{NodeKey(node), {}});
    node->marks &= std::uint8_t(~(MarkComposition | MarkResult | MarkRating | MarkAssessment | MarkCapture));
    node->flags &= std::uint8_t(~FlagComment);
}
