#include "game/annotations.h"

#include "game/fen_extras.h"
#include "game/game_model.h"

#include "foundation/small_blocks.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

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

    // A block for the text with room for `room` bytes (at least its size).
    static CommentBlock* Make(std::string_view text, std::size_t room)
    {
        if (room > std::numeric_limits<std::uint32_t>::max() - SmallBlockGrain)
            throw std::length_error("a comment larger than 4 GB");
        std::size_t bytes = Head + room;
        if (bytes <= LargestSmallBlock)
            bytes = (bytes + SmallBlockGrain - 1) / SmallBlockGrain * SmallBlockGrain;
        void* memory = bytes <= LargestSmallBlock ? SmallBlockArena(bytes).Take() : ::operator new(bytes);
        auto* block = new (memory) CommentBlock{std::uint32_t(text.size()), std::uint32_t(bytes - Head)};
        if (!text.empty())
            std::memcpy(block->Bytes(), text.data(), text.size());
        return block;
    }

    static void Free(CommentBlock* block)
    {
        const std::size_t bytes = Head + block->capacity;
        void* memory = block;
        if (bytes <= LargestSmallBlock)
            SmallBlockArena(bytes).Give(memory);
        else
            ::operator delete(memory);
    }
};

namespace {

void SetCode(NodeIndex<int>& index, SMoveNode* node, std::uint8_t mark, int value)
{
    // The mark is set exactly while an entry exists: a new node has nothing to remove.
    if (node->marks & mark) {
        index.RemoveAll(node);
        node->marks &= std::uint8_t(~mark);
    }
    if (value != 0) {
        index.Insert(node, value);
        node->marks |= mark;
    }
}

// The node's code, its mark already seen; 0 when the index has none.
int FindCode(NodeIndex<int>& index, const SMoveNode* node)
{
    int found = 0;
    if (!index.Find(node, found))
        return 0;
    return found;
}

FENExtras* FindComposition(GameModel& model, const SMoveNode* node)
{
    FENExtras* found = nullptr;
    if (!(node->marks & MarkComposition) || !model.CompositionIndex.Find(node, found))
        return nullptr;
    return found;
}

// Frees the composed positions the index owns under the node and removes the entries.
void RemoveCompositions(GameModel& model, const SMoveNode* node)
{
    FENExtras* found = nullptr;
    while (model.CompositionIndex.Find(node, found)) {
        model.CompositionIndex.RemovePair(node, found);
        delete found;
    }
}

void RemoveComments(GameModel& model, const SMoveNode* node)
{
    CommentBlock* found = nullptr;
    while (model.CommentIndex.Find(node, found)) {
        model.CommentIndex.RemovePair(node, found);
        CommentBlock::Free(found);
    }
}

} // namespace

void SetMoveRating(GameModel& model, SMoveNode* node, MoveRating value)
{
    SetCode(model.RatingIndex, node, MarkRating, int(value));
}
void SetAssessment(GameModel& model, SMoveNode* node, Assessment value)
{
    SetCode(model.AssessmentIndex, node, MarkAssessment, int(value));
}
void SetResultMark(GameModel& model, SMoveNode* node, GameResult value)
{
    SetCode(model.ResultIndex, node, MarkResult, int(value));
}

MoveRating annotations_detail::FindMoveRating(GameModel& model, const SMoveNode* node)
{
    return RatingOfCode(FindCode(model.RatingIndex, node));
}
Assessment annotations_detail::FindAssessment(GameModel& model, const SMoveNode* node)
{
    return AssessmentOfCode(FindCode(model.AssessmentIndex, node));
}
GameResult annotations_detail::FindResultMark(GameModel& model, const SMoveNode* node)
{
    return ResultOfCode(FindCode(model.ResultIndex, node));
}

bool SetAnnotationFromSymbol(GameModel& model, SMoveNode* node, const std::string& symbol, bool withNAGs)
{
    // Every NAG begins with '$'; a comparison of string_views tells most texts apart by their lengths.
    if (!withNAGs && !symbol.empty() && symbol[0] == '$')
        return false;
    const std::string_view wanted = symbol;
    for (const RatingTexts& row : RatingTable) {
        if (wanted == row.symbol || wanted == row.nag) {
            SetMoveRating(model, node, row.rating);
            return true;
        }
    }
    for (const AssessmentTexts& row : AssessmentTable) {
        if (wanted == row.symbol || wanted == row.nag || wanted == row.alsoRead) {
            SetAssessment(model, node, row.assessment);
            return true;
        }
    }
    return false;
}

std::optional<std::string_view> annotations_detail::FindComment(GameModel& model, const SMoveNode* node)
{
    CommentBlock* found = nullptr;
    if (!model.CommentIndex.Find(node, found))
        return std::nullopt;
    return found->Text();
}

std::string_view CommentOfEntry(CommentBlock* block) { return block->Text(); }

namespace {

// Makes the block the node's only comment; none removes its comment.
void KeepCommentBlock(GameModel& model, SMoveNode* node, CommentBlock* made)
{
    // The flag is set exactly while an entry exists: a node without one has nothing to remove.
    if (node->flags & FlagComment)
        RemoveComments(model, node);
    node->flags &= std::uint8_t(~FlagComment);
    if (made) {
        try {
            model.CommentIndex.Insert(node, made);
        } catch (...) {
            CommentBlock::Free(made);
            throw;
        }
        node->flags |= FlagComment;
    }
}

} // namespace

void StoreComment(GameModel& model, SMoveNode* node, std::string_view text)
{
    // The new block is made before the old one goes: the text may be a view of the old comment.
    KeepCommentBlock(model, node, text.empty() ? nullptr : CommentBlock::Make(text, text.size()));
}

void AppendMadeComment(GameModel& model, SMoveNode* node, std::string_view separator, std::size_t most,
                       const std::function<std::size_t(char* into)>& make)
{
    CommentBlock* found = nullptr;
    if (!(node->flags & FlagComment) || !model.CommentIndex.Find(node, found)) {
        CommentBlock* made = most == 0 ? nullptr : CommentBlock::Make({}, most);
        if (made && (made->size = std::uint32_t(make(made->Bytes()))) == 0) {
            CommentBlock::Free(made);
            made = nullptr;
        }
        KeepCommentBlock(model, node, made);
        return;
    }
    const std::size_t size = found->size + separator.size() + most;
    if (size <= found->capacity) {
        found->Append(separator);
        found->size += std::uint32_t(make(found->Bytes() + found->size));
    } else {
        // Room for as much again, so that a comment read in thousands of pieces is copied a few times only.
        CommentBlock* grown = CommentBlock::Make(found->Text(), std::max(size, 2 * std::size_t(found->capacity)));
        grown->Append(separator);
        // Made before the old block goes: the text may be made from the old comment.
        grown->size += std::uint32_t(make(grown->Bytes() + grown->size));
        // In before the old block goes: an entry that cannot be had leaves the comment as it was.
        try {
            model.CommentIndex.Insert(node, grown);
        } catch (...) {
            CommentBlock::Free(grown);
            throw;
        }
        model.CommentIndex.RemovePair(node, found);
        CommentBlock::Free(found);
    }
}

void AppendComment(GameModel& model, SMoveNode* node, std::string_view separator, std::string_view text)
{
    AppendMadeComment(model, node, separator, text.size(), [text](char* into) {
        std::memcpy(into, text.data(), text.size());
        return text.size();
    });
}

const FENExtras* GetComposition(GameModel& model, const SMoveNode* node) { return FindComposition(model, node); }

FENExtras* GetComposition(GameModel& model, SMoveNode* node) { return FindComposition(model, node); }

void StoreComposition(GameModel& model, SMoveNode* node, const FENExtras& position)
{
    auto made = std::make_unique<FENExtras>(position);
    RemoveCompositions(model, node);
    model.CompositionIndex.Insert(node, made.get());
    made.release();
    node->marks |= MarkComposition;
}

bool annotations_detail::FindCaptureList(GameModel& model, const SMoveNode* node, std::string& captures)
{
    SIndexIV_Data view{NodeKey(node), {}};
    if (!model.CaptureIndex.Find(view))
        return false;
    captures = std::move(view.value);
    return true;
}

void ReplaceCaptureList(GameModel& model, const SMoveNode* node, const std::string& captures)
{
    model.CaptureIndex.Replace(SIndexIV_Data{NodeKey(node), captures});
}

void RemoveCaptureList(GameModel& model, const SMoveNode* node)
{
    model.CaptureIndex.Remove(SIndexIV_Data{NodeKey(node), {}});
}

std::span<char> CaptureListLetters(GameModel& model, const SMoveNode* node)
{
    if (!(node->marks & MarkCapture))
        return {};
    PackedBytes* stored = model.CaptureIndex.StoredValue(NodeKey(node));
    return stored ? stored->Bytes() : std::span<char>();
}

void RemoveNodeAnnotations(GameModel& model, SMoveNode* node)
{
    if (node->marks & MarkComposition)
        RemoveCompositions(model, node);
    if (node->marks & MarkResult)
        model.ResultIndex.RemoveAll(node);
    if (node->marks & MarkRating)
        model.RatingIndex.RemoveAll(node);
    if (node->marks & MarkAssessment)
        model.AssessmentIndex.RemoveAll(node);
    if (node->flags & FlagComment)
        RemoveComments(model, node);
    if (node->marks & MarkCapture)
        RemoveCaptureList(model, node);
    node->marks &= std::uint8_t(~(MarkComposition | MarkResult | MarkRating | MarkAssessment | MarkCapture));
    node->flags &= std::uint8_t(~FlagComment);
}
