#pragma once

#include "game/bookmark.h"
#include "game/move_entry.h"
#include "game/move_node.h"
#include "game/tag_record.h"
#include "rules/ulmar.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class GameModel;
struct FENExtras;

// A line record: the first and last node of one line segment of a game.
struct SBranchDetails {
    SMoveNode* first = nullptr;
    SMoveNode* last = nullptr;
};

// State flags of a game.
constexpr std::uint8_t StateUnchanged = 1;   // as read from the file
constexpr std::uint8_t StateTreeChanged = 2; // the tree or an annotation changed
constexpr std::uint8_t StateTagsChanged = 4;

constexpr int StoredPositionCount = 10;

// Where a game lies in the collection's kept text and whether its moves were
// read from there: set by the collection (and the reader it calls) as one record.
struct SLazyRead {
    std::size_t textOffset = 0;
    std::size_t textLength = 0;
    std::size_t headerLength = 0;
    // ECH: where text after the game that belongs to no game ends in the kept
    // text (0: there is none). It begins at the first character after the slice
    // that is not blank; a save into ECH writes it behind the game, copied or new.
    std::size_t looseTextEnd = 0;
    // ECH: how much text that belongs to no game stands before the game's slice
    // in the kept text (the first game of a file that begins with other text);
    // a save into ECH writes it before the game, copied or new.
    std::size_t leadingTextLength = 0;
    bool movesRead = true; // the moves are read (not left for later)
};

// The ten stored positions of a game (empty slots null), made with the first
// one stored: most games of a large collection have none.
class StoredPositionSlots {
public:
    using Slots = std::array<SMoveNode*, StoredPositionCount>;
    SMoveNode* operator[](std::size_t slot) const { return slots_ ? (*slots_)[slot] : nullptr; }
    void Set(std::size_t slot, SMoveNode* node)
    {
        if (!slots_ && !node)
            return;
        if (!slots_)
            slots_ = std::make_unique<Slots>();
        (*slots_)[slot] = node;
    }
    static constexpr std::size_t size() { return StoredPositionCount; }
    Slots::const_iterator begin() const { return Held().begin(); }
    Slots::const_iterator end() const { return Held().end(); }

private:
    const Slots& Held() const
    {
        static const Slots none{};
        return slots_ ? *slots_ : none;
    }
    std::unique_ptr<Slots> slots_;
};

// One game of the open collection: its tags, its move tree with the records of
// its lines, bookmarks, stored positions, rules and the slice of the loaded
// text it came from.
class SGridFrame {
public:
    explicit SGridFrame(GameModel& model);
    ~SGridFrame();
    SGridFrame(const SGridFrame&) = delete;
    SGridFrame& operator=(const SGridFrame&) = delete;
    // Records come from chunks of large pages: a collection opened makes one per game.
    static void* operator new(std::size_t size);
    static void operator delete(void* record, std::size_t size) noexcept;

    // --- the record ---
    const SUlmar& Rules() const { return rules_; }
    void GetStartBoard(Board& out) const { rules_.GetStartPosition(out); }
    void SetVariant(Variant variant) { rules_.SetVariant(variant); }
    // The variant a file's tag value names (the one kept when it names none).
    void SetVariantFromTagName(const std::string& tagName) { rules_.SetVariantFromTagName(tagName); }
    void CopyRulesFrom(const SGridFrame& other) { rules_.SetVariant(other.rules_.GetVariant()); }
    void SetMarked(bool flag) { marked_ = flag; }
    bool IsMarked() const { return marked_; }
    // The board is shown turned half round (the file says so).
    bool ShownReversed() const { return shownReversed_; }
    void SetShownReversed(bool reversed) { shownReversed_ = reversed; }
    // Its reader had to stop entering moves somewhere: what it could not place
    // is at best a comment now, and a save that writes the game anew says so.
    bool HasUnplacedText() const { return unplacedText_; }
    void MarkUnplacedText() { unplacedText_ = true; }
    // Said once: after its import's report, or once a save wrote it with the comment.
    void ClearUnplacedText() { unplacedText_ = false; }
    GameModel& Model() const { return *model; }
    // The game's key in the model's indexes: never reused.
    std::int32_t Id() const { return id_; }
    // The null move every line starts from; none only when no node could be had for it.
    SMoveNode* Root() const { return root_; }
    const SSGFDetails& Tags() const { return tags_; }
    // The user's edit of the tags, marked with it.
    void EditTags(const SSGFDetails& tags)
    {
        tags_.Assign(tags);
        MarkTagsChanged();
    }
    void EditTag(int tag, std::string_view value)
    {
        tags_.Set(tag, value);
        MarkTagsChanged();
    }
    // The tags as a reader (or a copy) found them: nothing is marked.
    void SetReadTags(const SSGFDetails& tags) { tags_ = tags; }

    // --- state: what changed since the read, and the lazy read ---
    std::uint8_t StateFlags() const { return stateFlags_; }
    bool IsTreeChanged() const { return (stateFlags_ & StateTreeChanged) != 0; }
    // Every change to the tree, the tags, the bookmarks or stored positions, and
    // every turn, is marked here, and the collection is told (GameModel::GameChanged).
    void MarkTreeChanged();
    void MarkTagsChanged();
    // As read from the kept text: a save may copy its slice.
    void MarkUnchanged() { stateFlags_ = StateUnchanged; }
    // The moves were read from the kept text now: edits of the tags stay marked.
    void MarkMovesAsRead() { stateFlags_ = std::uint8_t(StateUnchanged | (stateFlags_ & StateTagsChanged)); }
    // Not from the kept text, and nothing changed.
    void ClearState() { stateFlags_ = 0; }
    // Back to flags taken before with StateFlags(), or a copy's from its game.
    void RestoreState(std::uint8_t flags) { stateFlags_ = flags; }
    bool MovesParsed() const { return movesParsed_ != 0; }
    // The node the user stands on; the window shows the position there.
    SMoveNode* Current() const { return current_; }
    void SetCurrent(SMoveNode* node) { current_ = node; }
    // The primary position (none: the game has none), and whether the player
    // chose it (here or, as an XP mark, in the file) rather than a reader placing
    // it by its own rule when the file sets none.
    SMoveNode* Primary() const { return primary_; }
    bool PrimaryChosen() const { return primaryChosen_; }
    void SetPrimary(SMoveNode* node, bool chosen)
    {
        primary_ = node;
        primaryChosen_ = chosen;
    }
    // The line moves are entered into (the root line, but while a reader extends
    // an alternative) and the node the next one goes after: its last one.
    SBranchDetails* CurrentLine() const { return currentLine_; }
    SMoveNode* InsertionPoint() const { return insertionPoint_; }
    void StandAtLineEnd(SBranchDetails* line) { SetInsertionPoint(line, line->last); }
    // As StandAtLineEnd, or at a node of no line record (a reader returning there).
    void SetInsertionPoint(SBranchDetails* line, SMoveNode* node)
    {
        currentLine_ = line;
        insertionPoint_ = node;
    }
    // What followed the node on the current line was freed: the line ends there.
    void EndCurrentLineAt(SMoveNode* node);
    SLazyRead LazyRead() const
    {
        return {.textOffset = textOffset_, .textLength = textLength_, .headerLength = headerLength_,
                .looseTextEnd = looseTextEnd_, .leadingTextLength = leadingTextLength_,
                .movesRead = movesParsed_ != 0};
    }
    void SetLazyRead(const SLazyRead& read)
    {
        textOffset_ = read.textOffset;
        textLength_ = read.textLength;
        headerLength_ = read.headerLength;
        looseTextEnd_ = read.looseTextEnd;
        leadingTextLength_ = read.leadingTextLength;
        movesParsed_ = read.movesRead ? 1 : 0;
    }
    // A reader's part of the record: whether it read the moves, and how long the header is.
    void SetReadOutcome(bool movesRead, std::size_t headerLength)
    {
        movesParsed_ = movesRead ? 1 : 0;
        headerLength_ = headerLength;
    }

    // --- orientation of the whole tree ---
    void FlipAllLines();
    void RotateAllLines();
    bool NormaliseOrientation();

    // --- lines ---
    SBranchDetails* NewLineRecord();
    void DeleteLineRecord(SBranchDetails* record);
    SBranchDetails* FindLineRecord(SMoveNode* node);
    SBranchDetails* PromoteLine(SBranchDetails* record);
    bool DisplayLine(SMoveNode* node);
    void DeleteNodes(SMoveNode* first, bool unregister);
    void DeleteBranches(SMoveNode* junction, bool unregister);
    // Back to what a read of the header alone leaves: the moves and all that came
    // with them go; the tags, the state flags and a composed root stay.
    void ForgetMoves();
    void UnregisterLine(SBranchDetails* record);
    // The junction's continuation is cut off and the alternative takes its
    // place; the cut-off run is the caller's to free.
    void RemoveContinuation(SMoveNode* junction, SBranchDetails* alternative);
    SBranchDetails* RootLineRecord();

    // --- annotations ---
    void SetComment(SMoveNode* node, std::string_view text, bool replace);
    void AddECHComment(SMoveNode* node, std::string_view text, bool replace, std::size_t length);
    // `format` names the text the comment came from: "PGN" or "ECH".
    void AddBadPGNComment(SMoveNode* node, std::string_view text, std::size_t length, const char* format = "PGN");

    // --- move entry ---
    // Follows the move or enters it at the current node for `side`: `board` is
    // the position there and becomes the one after the move (unchanged when it
    // is refused). The user's move is checked by the rules and, at a node with
    // a continuation, becomes the continuation; a reader's is trusted and opens
    // an alternative.
    MoveResult EnterMove(Board& board, const EnteredMove& move, EntryType entryType, Side side);
    // Appends a composition node after the current node, as the user's or a
    // reader's (as for a move); none when no node could be had.
    SMoveNode* EnterComposedPosition(bool userFlag);
    void ApplyMove(Board& board, int source, int target) const;
    bool IsLegalMove(const Board& board, int fromColumn, int fromRow, int toColumn, int toRow) const
    {
        return rules_.IsLegalMove(board, fromColumn, fromRow, toColumn, toRow);
    }

    // --- bookmarks and stored positions ---
    // Highest bookmark number first.
    const std::list<SBookmarkDetails>& Bookmarks() const { return bookmarks_; }
    const StoredPositionSlots& StoredPositions() const { return storedPositions_; }
    void AddBookmark(SMoveNode* node, int bookmarkNumber);
    // A bookmark's label, its move as the user reads moves (`pieceInitials`,
    // `shortForm`), and the number of the move it names.
    struct BookmarkText {
        std::string label;
        int moveNumber = 0;
    };
    BookmarkText BookmarkLabel(const SMoveNode* node, const std::string& pieceInitials, bool shortForm) const;
    // The node's bookmark number; none when the node has no bookmark.
    std::optional<int> GetBookmarkNumber(const SMoveNode* node) const;
    int DeleteAllBookmarks();
    void DeleteBookmarksOf(SMoveNode* node);
    bool HasStoredPositions() const;
    bool ClearStoredPositions();
    int SetStoredPosition(char key, SMoveNode* node);
    SMoveNode* GetStoredPosition(char key) const;
    int StoredPositionSlot(const SMoveNode* node) const;
    void ClearStoredPosition(SMoveNode* node);

private:
    const std::int32_t id_;
    SMoveNode* root_ = nullptr;
    SMoveNode* insertionPoint_ = nullptr;
    // Written only by the game itself (its move entry, reading and forgetting
    // of moves) and through SetCurrent and SetPrimary; reset as nodes are freed
    // (FreeRuns); kept beside the insertion point, which moves with the current node.
    SMoveNode* current_ = nullptr;
    SMoveNode* primary_ = nullptr;
    SBranchDetails* currentLine_ = nullptr;
    SSGFDetails tags_;
    std::list<SBookmarkDetails> bookmarks_;
    bool shownReversed_ = false;
    bool marked_ = false;
    bool unplacedText_ = false;
    // The lazy read (SLazyRead) held apart, so that the record keeps its size.
    std::size_t textOffset_ = 0;
    std::size_t textLength_ = 0;
    std::size_t headerLength_ = 0;
    std::size_t looseTextEnd_ = 0;
    std::size_t leadingTextLength_ = 0;
    std::uint8_t stateFlags_ = 0;
    std::uint8_t movesParsed_ = 1;
    bool primaryChosen_ = false;
    // Beside the flags, where it costs no room: whether firstLineRecord_ is in use.
    bool firstLineRecordTaken_ = false;
    StoredPositionSlots storedPositions_;
    SUlmar rules_;

    // Taking a slot and filling it are apart so that move entry can make sure of
    // its node before it changes anything.
    SMoveNode* TakeSlot(bool boardNode);
    void FillNode(SMoveNode* node, bool boardNode, const Board* board, int from, int to, bool capture);
    void OpenLine(SMoveNode* junction, bool asContinuation);
    // The move is the current node's continuation or one of its alternatives:
    // it becomes current (see EnterMove) and the board steps on; false when it is neither.
    bool FollowMove(Board& board, int from, int to, EntryType entryType, MoveResult& result);
    // The alternative's line becomes the junction's continuation within the holder's segment.
    void TakeAlternative(SMoveNode* junction, SBranchDetails* record, SBranchDetails* holder);
    // A flip top to bottom first, then quarter turns clockwise, of every line at
    // once; an allocation that fails leaves the game as it was.
    void TurnAllLines(bool flip, int quarterTurns);
    int BookmarkedPly(const SMoveNode* node) const;
    // Takes the junction's branches out of the indexes and frees their records;
    // their first nodes go onto the `pending` chain (FreeRuns) for the caller to free.
    void DetachBranches(SMoveNode* junction, bool unregister, SMoveNode*& pending);
    // Frees the run from `first` (none: no such run) and the runs on the
    // `pending` chain, each with all of its branches; whatever the game held in
    // them moves to `before`.
    void FreeRuns(SMoveNode* first, SMoveNode* pending, SMoveNode* before, bool unregister);

    GameModel* model;
    // The bookmarks by node and by number, so that a game with a bookmark on
    // every move is read and written in linear time; made with the first
    // bookmark, as most games of a large collection have none.
    using BookmarkPlace = std::list<SBookmarkDetails>::iterator;
    struct BookmarkIndexes {
        std::unordered_map<const SMoveNode*, BookmarkPlace> ofNode;
        std::multimap<std::int32_t, BookmarkPlace, std::greater<>> ofNumber;
    };
    std::unique_ptr<BookmarkIndexes> bookmarkIndexes_;
    const BookmarkPlace* FindBookmark(const SMoveNode* node) const;
    // Every line record of the game, owned here; LineIndex only points at them.
    // The first one lives in the game itself: a game without side lines (and an
    // unread game) then needs no record of its own.
    SBranchDetails firstLineRecord_;
    using LineRecords = std::unordered_map<SBranchDetails*, std::unique_ptr<SBranchDetails>>;
    std::unique_ptr<LineRecords> moreLineRecords_;
};

// A flip and then quarter turns of the board.
struct SBoardTurn {
    bool flip = false;
    int quarterTurns = 0;
};

// FirstMoveOrientation: the flip and quarter turns that bring the first move's
// source square into the bottom region; none when the board needs no turn.
std::optional<SBoardTurn> FirstMoveOrientation(const SMoveNode* first);

// The position after the node's move, replayed from the nearest stored board.
void PositionAtNode(const SGridFrame& game, const SMoveNode* node, Board& out);
// Signed ply number: the root 0, the first move 1; counted on from a composition.
int PlyOfNode(GameModel& model, const SMoveNode* node);
// Number of prev links from the node to the root.
int NodeDepth(const SMoveNode* node);
