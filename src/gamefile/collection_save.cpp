#include "gamefile/collection.h"

#include "foundation/ascii.h"
#include "foundation/board_size.h"
#include "foundation/file_helpers.h"
#include "foundation/huge_pages.h"
#include "foundation/reporter.h"
#include "game/annotations.h"
#include "game/error_list.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/file_format.h"
#include "notation/current_mark.h"
#include "notation/ech_game_start.h"
#include "notation/ech_writer.h"
#include "notation/kept_header.h"
#include "notation/pgn_scanner.h"
#include "notation/pgn_writer.h"
#include "notation/writer_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

std::string LowerExtension(const std::string& fileName, bool wholeWhenNoDot)
{
    const std::size_t slash = fileName.find_last_of('/');
    const std::size_t dot = fileName.find_last_of('.');
    std::string extension;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        extension = fileName.substr(dot + 1);
    else if (wholeWhenNoDot)
        extension = fileName;
    for (char& c : extension)
        c = AsciiLower(c);
    return extension;
}

// Each game whole for a writer: an unread game through a copy read for the
// purpose and freed when the next is asked, so that it stays unread and no more
// than one game's tree is held while the collection is written. The node pools hand out slots forward
// and find freed ones only when recounted: they are recounted whenever they
// have doubled, so the copies' slots are used again at a cost linear overall.
class WholeGames {
public:
    explicit WholeGames(GameCollection& collection)
        : collection_(collection), model_(collection.Model()), recountAt_(2 * PoolBlocks() + 64)
    {
    }
    ~WholeGames()
    {
        Let();
        if (copied_)
            model_.ReleaseEmptyBlocks();
    }
    WholeGames(const WholeGames&) = delete;
    WholeGames& operator=(const WholeGames&) = delete;

    // The game (1 for the first) with its moves; valid until the next call.
    const SGridFrame& Whole(SGridFrame& game, int number)
    {
        Let();
        if (!collection_.KeptText() || game.MovesParsed())
            return game;
        copy_ = collection_.ReadCopy(game, number);
        return *copy_;
    }

private:
    std::size_t PoolBlocks() const { return model_.BoardNodePool.BlockCount() + model_.MoveNodePool.BlockCount(); }
    void Let()
    {
        if (!copy_)
            return;
        copy_.reset();
        copied_ = true;
        if (PoolBlocks() >= recountAt_) {
            model_.ReleaseEmptyBlocks();
            recountAt_ = 2 * PoolBlocks() + 64;
        }
    }

    GameCollection& collection_;
    GameModel& model_;
    std::size_t recountAt_;
    std::unique_ptr<SGridFrame> copy_;
    bool copied_ = false;
};

// Where the text after an ECH game that belongs to no game begins in the kept
// text, past the blanks and line ends behind the game; it ends at the game's
// looseTextEnd. npos when the game has none.
std::size_t LooseTextStart(const std::string& kept, const SGridFrame& game)
{
    const SLazyRead slice = game.LazyRead();
    const std::size_t after = slice.textOffset + slice.textLength;
    if (slice.looseTextEnd <= after || slice.looseTextEnd > kept.size())
        return std::string::npos;
    std::size_t start = after;
    while (start < slice.looseTextEnd &&
           (kept[start] == ' ' || kept[start] == '\t' || kept[start] == '\r' || kept[start] == '\n'))
        ++start;
    return start;
}

// How many blanks and line ends end the kept text from `from` on: what stands
// behind the file's last game (and behind the text after it that belongs to no
// game). None where anything else follows.
std::size_t TrailingBlanks(const std::string& kept, std::size_t from)
{
    if (from >= kept.size() || kept.find_first_not_of(" \t\r\n", from) != std::string::npos)
        return 0;
    return kept.size() - from;
}

// A game its reader could not read whole is written from what it read: the
// user learns that the rest is at best a comment now.
void ReportUnplacedText(GameModel& model, int gameNumber)
{
    model.ErrorList.Add({.kind = ReadFaultKind::UnplacedText, .kept = ReadFaultKept::AsComment, .game = gameNumber});
}

// What a PGN text of the game (1 for the first) leaves out, added to the lists.
void AddPGNLosses(GameCollection::PGNLossGames& found, const SGridFrame& game, int number, bool extensions)
{
    const PGNLosses losses = PGNLossesOf(game, extensions);
    for (auto [lost, games] :
         {std::pair{losses.compositions, &found.compositions}, std::pair{losses.bookmarks, &found.bookmarks},
          std::pair{losses.storedPositions, &found.storedPositions}, std::pair{losses.diagrams, &found.diagrams},
          std::pair{losses.primary, &found.primary}, std::pair{losses.tags, &found.tags},
          std::pair{!extensions && game.ShownReversed(), &found.turned}})
        if (lost)
            games->push_back(number);
}

// Whether a PGN game copied from the kept text leaves its last line open: the
// next game's tags must start a line of their own, or the reader takes them for
// move text. A byte-order mark alone on the line leaves nothing open.
bool EndsOnOpenLine(std::string_view copied)
{
    const std::size_t lineEnd = copied.find_last_of("\r\n");
    const std::string_view last = copied.substr(lineEnd == std::string_view::npos ? 0 : lineEnd + 1);
    return last.find_first_not_of(" \t\xEF\xBB\xBF") != std::string_view::npos;
}

// How a game goes into the saved text.
enum class SaveWay {
    Copy,        // its slice of the kept text as it stands
    RenewHeader, // its tags changed: a new header, then its moves from the kept text
    MoveMark,    // the current game's mark comes to it or leaves it; the rest copied
    WriteAnew,   // by the writer, from its tree
};

// The text of a save as it is made: pieces of the kept text and of the text
// written anew. They are kept as offsets until the end: the new text grows and moves.
class CollectionWriter {
public:
    CollectionWriter(GameCollection& collection, GameFileFormat outputFormat, SavedText& saved,
                     GameCollection::PGNLossGames* losses, const ShortageWatch& watch)
        : collection_(collection), kept_(collection.KeptText() ? &*collection.KeptText() : nullptr),
          sameFormat_(kept_ && collection.Format() == outputFormat), output_(outputFormat), saved_(saved),
          losses_(losses), watch_(watch), whole_(collection),
          // What is written anew into the collection's own file ends its lines as the file does.
          lineEnd_(sameFormat_ ? LineEndOf(*kept_) : std::string_view("\r\n")),
          // Text between the games of an ECH file that belongs to none stays behind its game in ECH.
          looseKept_(kept_ && collection.Format() == FormatECH)
    {
        // The pieces point into the new text: held on the heap from the start (never
        // in the string itself), it stays where it is when the result is moved.
        saved_.fresh.reserve(2 * sizeof(std::string));
        // Written anew into another format, the text is about as long as the kept one;
        // room reserved and never used costs no memory, a text grown by doubling would.
        if (kept_ && !sameFormat_)
            ReserveText(saved_.fresh, kept_->size() + kept_->size() / 2);
    }

    // What stands before the first game: the blank space the file began with, and
    // a note of a PGN file before its first game, which an ECH file keeps there
    // too. Text of an ECH file before its first game that belongs to none is
    // written with that game, blanks and all.
    void TextBeforeTheGames()
    {
        if (!kept_)
            return;
        const std::size_t blanks = std::min(kept_->find_first_not_of(" \t\r\n"), kept_->size());
        if (collection_.Format() == FormatPGN) {
            const std::size_t first = PgnTextBeforeFirstGame(*kept_, blanks).value_or(blanks);
            if (sameFormat_)
                Copy(0, first);
            else if (first > blanks && ECHFirstGameStart(kept_->substr(0, first), blanks) == std::string::npos)
                Copy(blanks, first - blanks);
            return;
        }
        const auto& games = collection_.Model().GameList;
        if (sameFormat_ && std::none_of(games.begin(), games.end(),
                                        [](const auto& game) { return game->LazyRead().leadingTextLength != 0; }))
            Copy(0, blanks);
    }

    // The game (1 for the first); false when memory ran short.
    bool Game(SGridFrame& game, int number, bool isCurrent, bool isLast)
    {
        const SLazyRead slice = game.LazyRead();
        if (lineOpen_) {
            // A game that followed on the same line in the file and is copied stays there.
            if (slice.textOffset != openLineEnd_ || WayOf(game, isCurrent) != SaveWay::Copy)
                WriteLines("\r\n\r\n");
            lineOpen_ = false;
        }
        // Text before the file's first game that belongs to none stays before it in ECH.
        if (looseKept_ && slice.leadingTextLength != 0 && slice.leadingTextLength <= slice.textOffset) {
            if (output_ == FormatECH)
                Copy(slice.textOffset - slice.leadingTextLength, slice.leadingTextLength);
            else if (losses_)
                losses_->looseText.push_back(number);
        }
        switch (WayOf(game, isCurrent)) {
        case SaveWay::Copy: Copy(slice.textOffset, slice.textLength); break;
        case SaveWay::RenewHeader:
            if (!RenewHeader(game, number, isCurrent))
                return false;
            break;
        case SaveWay::MoveMark: MoveMark(slice, isCurrent); break;
        case SaveWay::WriteAnew: return WriteAnew(game, number, isCurrent, isLast);
        }
        AfterCopiedGame(game, isLast);
        // A game copied as it stands loses nothing: there is nothing to ask about it.
        return true;
    }

    void Finish()
    {
        for (const Piece& piece : pieces_) {
            const std::string& from = piece.kept ? *kept_ : saved_.fresh;
            saved_.pieces.emplace_back(from.data() + piece.offset, piece.length);
            saved_.size += piece.length;
        }
    }

private:
    struct Piece {
        bool kept;
        std::size_t offset, length;
    };

    SaveWay WayOf(const SGridFrame& game, bool isCurrent) const
    {
        const SLazyRead slice = game.LazyRead();
        const std::uint8_t state = game.StateFlags();
        if (!sameFormat_ || slice.textLength == 0 || slice.textOffset + slice.textLength > kept_->size() ||
            (state != StateUnchanged && state != (StateUnchanged | StateTagsChanged)))
            return SaveWay::WriteAnew;
        if (state != StateUnchanged)
            return SaveWay::RenewHeader;
        // The XS mark moves with the current game.
        if (output_ == FormatECH && (collection_.LoadedCurrentGameId() == game.Id()) != isCurrent)
            return SaveWay::MoveMark;
        return SaveWay::Copy;
    }

    void Add(bool kept, std::size_t offset, std::size_t length)
    {
        if (length == 0)
            return;
        if (!pieces_.empty() && pieces_.back().kept == kept &&
            pieces_.back().offset + pieces_.back().length == offset)
            pieces_.back().length += length;
        else
            pieces_.push_back({kept, offset, length});
    }
    void Copy(std::size_t offset, std::size_t length) { Add(true, offset, length); }
    // Text written anew; `write` ends its lines with `lineEnd_`.
    template <class Write>
    void Fresh(Write write)
    {
        std::string& fresh = saved_.fresh;
        const std::size_t start = fresh.size();
        write(fresh);
        Add(false, start, fresh.size() - start);
    }
    // Text written anew by a writer, which ends its lines with CR LF: with the file's line ends.
    template <class Write>
    void Written(Write write)
    {
        Fresh([&](std::string& out) {
            const std::size_t start = out.size();
            write(out);
            UseLineEnds(out, start, lineEnd_);
        });
    }
    void WriteLines(std::string_view text)
    {
        Written([text](std::string& out) { out += text; });
    }

    bool RenewHeader(SGridFrame& game, int number, bool isCurrent)
    {
        // The ECH header holds the root's marks, which a header-only read left out.
        if (output_ == FormatECH && !game.MovesParsed() && !watch_.Run([&] { collection_.LoadGrid(game, number); })) {
            game.ForgetMoves();
            return false;
        }
        Fresh([&](std::string& out) {
            if (output_ == FormatECH)
                RenewECHHeader(game, *kept_, isCurrent, lineEnd_, out);
            else
                RenewPGNHeader(game, *kept_, lineEnd_, out);
        });
        // The PGN header renewed for edited tags has none for these two.
        if (losses_ && output_ == FormatPGN && PGNLosesTags(game))
            losses_->tags.push_back(number);
        const SLazyRead slice = game.LazyRead();
        const std::size_t header = std::min(slice.headerLength, slice.textLength);
        Copy(slice.textOffset + header, slice.textLength - header);
        return true;
    }

    // The rest of the game stays as the file has it.
    void MoveMark(const SLazyRead& slice, bool isCurrent)
    {
        const std::size_t end = slice.textOffset + slice.textLength;
        const std::size_t headerEnd = slice.textOffset + std::min(slice.headerLength, slice.textLength);
        std::size_t from = slice.textOffset;
        for (const KeptTextEdit& edit : CurrentMarkEdits(*kept_, slice.textOffset, headerEnd, isCurrent, lineEnd_)) {
            Copy(from, edit.at - from);
            Fresh([&](std::string& out) { out += edit.insert; });
            from = edit.resume;
        }
        Copy(from, end - from);
    }

    bool WriteAnew(SGridFrame& game, int number, bool isCurrent, bool isLast)
    {
        // An unread game is written from a copy: it stays unread, and the
        // copy is freed before the next game is read.
        const SGridFrame& wholeGame = whole_.Whole(game, number);
        if (watch_.Short())
            return false;
        const SLazyRead slice = game.LazyRead();
        Written([&](std::string& out) {
            // About as long in either format; the rest grows by doubling.
            ReserveAhead(out, slice.textLength + slice.textLength / 4 + 256);
            if (output_ == FormatECH)
                WriteECH(wholeGame, out, isCurrent);
            else
                WritePGN(wholeGame, out, SaveOptions(collection_.settings.pgnExtensions),
                         collection_.settings.pieceInitials);
        });
        if (wholeGame.HasUnplacedText())
            ReportUnplacedText(collection_.Model(), number);
        if (const std::size_t loose = looseKept_ ? LooseTextStart(*kept_, game) : std::string::npos;
            loose != std::string::npos) {
            if (output_ == FormatECH) {
                Copy(loose, slice.looseTextEnd - loose);
                EndECHGame(slice.looseTextEnd, false, isLast);
            } else if (losses_ && (losses_->looseText.empty() || losses_->looseText.back() != number)) {
                losses_->looseText.push_back(number);
            }
        }
        if (losses_)
            AddPGNLosses(*losses_, wholeGame, number, collection_.settings.pgnExtensions);
        return true;
    }

    // What follows a game copied from the kept text.
    void AfterCopiedGame(const SGridFrame& game, bool isLast)
    {
        const SLazyRead slice = game.LazyRead();
        std::size_t after = slice.textOffset + slice.textLength;
        if (output_ == FormatPGN) {
            lineOpen_ = EndsOnOpenLine(std::string_view(*kept_).substr(slice.textOffset, slice.textLength));
            openLineEnd_ = after;
            return;
        }
        bool endsBlank = EndsALine((*kept_)[after - 1]);
        if (looseKept_ && LooseTextStart(*kept_, game) != std::string::npos) {
            // As it stands in the file, with the blanks before it.
            Copy(after, slice.looseTextEnd - after);
            after = slice.looseTextEnd;
            endsBlank = false;
        }
        EndECHGame(after, endsBlank, isLast);
    }

    // Behind an ECH game (at `after` in the kept text, which ends the game's
    // slice or its loose text): before the next one, the blanks the file holds
    // there when more of the file follows them, else an empty line; behind the
    // last, the blanks the file ends with, so that an unchanged save gives it
    // back byte for byte.
    void EndECHGame(std::size_t after, bool sliceEndsBlank, bool isLast)
    {
        if (isLast) {
            Copy(after, TrailingBlanks(*kept_, after));
            return;
        }
        const std::size_t next = std::min(kept_->find_first_not_of(" \t\r\n", after), kept_->size());
        if (next < kept_->size() && (next > after || sliceEndsBlank))
            Copy(after, next - after);
        else if (!sliceEndsBlank)
            WriteLines("\r\n\r\n");
    }

    GameCollection& collection_;
    const std::string* kept_;
    const bool sameFormat_;
    const GameFileFormat output_;
    SavedText& saved_;
    GameCollection::PGNLossGames* losses_;
    const ShortageWatch& watch_;
    WholeGames whole_;
    const std::string_view lineEnd_;
    const bool looseKept_;
    std::vector<Piece> pieces_;
    // A PGN game copied from a file that ends without a line break leaves its last line open.
    bool lineOpen_ = false;
    std::size_t openLineEnd_ = 0; // where that game's slice ends in the kept text
};

// One move of the way from the root to a node, kept by value: the way outlives the nodes.
struct SaveAsStep {
    std::uint8_t from, to, marks;
};

// The moves from the root to a node, to find the same node in the game read
// back from a file written in another format.
std::vector<SaveAsStep> SaveAsWayTo(const SMoveNode* node)
{
    std::vector<SaveAsStep> way;
    for (; node && node->Prev(); node = node->Prev())
        way.push_back({node->from, node->to, node->marks});
    std::reverse(way.begin(), way.end());
    return way;
}

// The node of a game read back that the way leads to along its displayed line
// (the line written first). A composition that PGN could not hold is passed
// over; the walk stops at the first move that is not there.
SMoveNode* SaveAsFollowWay(SMoveNode* root, const std::vector<SaveAsStep>& way)
{
    SMoveNode* at = root;
    for (const SaveAsStep& step : way) {
        SMoveNode* next = at ? at->Next() : nullptr;
        if (next && next->from == step.from && next->to == step.to)
            at = next;
        else if (!(step.marks & MarkComposition))
            break;
    }
    return at;
}

} // namespace

namespace {

// "\r\nGames: 3, 17, 2999." naming at most ten, so that the player can find them.
std::string PGNLossGameList(const std::vector<int>& games)
{
    constexpr std::size_t Named = 10;
    std::string text = games.size() == 1 ? "\r\nGame: " : "\r\nGames: ";
    for (std::size_t i = 0; i < games.size() && i < Named; ++i)
        text += (i ? ", " : "") + std::to_string(games[i]);
    if (games.size() > Named)
        text += " and " + std::to_string(games.size() - Named) + " more";
    return text + ".";
}

} // namespace

bool GameCollection::AskPGNLimits(const std::string& caption, const PGNLossGames& lost, const char* bookmarkSentence)
{
    const bool irregular = !lost.compositions.empty();
    std::string question = "Warning.";
    if (irregular)
        question += "\r\n\r\nIrregular moves or internal compositions have been detected in the game(s) marked "
                    "for saving or export.  Such moves cannot be stored using the PGN format.  The lines of play in "
                    "the stored PGN file may be truncated at these moves." +
                    PGNLossGameList(lost.compositions);
    struct Other {
        const std::vector<int>& games;
        const char* alone; // the sentence when no composition was found
        const char* also;  // after the compositions
    };
    for (const Other& other :
         {Other{lost.bookmarks, "Bookmarks cannot be stored using the PGN format.", bookmarkSentence},
          Other{lost.storedPositions, "Stored positions cannot be stored using the PGN format.",
                "\r\n\r\nAlso, stored positions cannot be stored using the standard PGN format."},
          Other{lost.diagrams, "Diagram marks cannot be stored using the PGN format.",
                "\r\n\r\nAlso, diagram marks cannot be stored using the standard PGN format."},
          Other{lost.primary, "The primary position cannot be stored using the PGN format.",
                "\r\n\r\nAlso, the primary position cannot be stored using the standard PGN format."},
          Other{lost.tags, "Annotator and Description tags cannot be stored using the PGN format.",
                "\r\n\r\nAlso, Annotator and Description tags cannot be stored using the standard PGN format."},
          Other{lost.turned, "The turned view of a game cannot be stored using the PGN format.",
                "\r\n\r\nAlso, the turned view of a game cannot be stored using the standard PGN format."},
          Other{lost.looseText,
                "Text before or after a game that belongs to no game cannot be stored using the PGN format.",
                "\r\n\r\nAlso, text before or after a game that belongs to no game cannot be stored using the "
                "standard PGN format."}}) {
        if (other.games.empty())
            continue;
        question += irregular ? other.also : std::string("\r\n\r\n") + other.alone;
        question += PGNLossGameList(other.games);
    }
    if (question == "Warning.")
        return true;
    question += "\r\n\r\nDo you wish to continue?";
    return model_.reporter.Report(caption, question, MsgButtons::YesNo, MsgIcon::Warning) == MsgAnswer::Yes;
}

std::optional<SavedText> GameCollection::SaveText(bool markedOnly, GameFileFormat outputFormat, PGNLossGames* losses)
{
    SavedText saved;
    model_.ErrorList.Clear();
    // A game that cannot be read whole for want of memory stops the save, and so
    // does any other allocation that fails: a text written from part of the
    // collection would lose the rest.
    const ShortageWatch watch(model_.memoryShortage, model_.reporter);
    const auto writeGames = [&] {
        CollectionWriter writer(*this, outputFormat, saved, losses, watch);
        if (!markedOnly)
            writer.TextBeforeTheGames();
        const SGridFrame* current = CurrentGame();
        const std::size_t last = model_.GameList.size();
        for (std::size_t i = 0; i < last; ++i) {
            SGridFrame& game = *model_.GameList[i];
            if (markedOnly && !game.IsMarked())
                continue;
            if (!writer.Game(game, int(i + 1), &game == current, i + 1 == last))
                return;
            ++saved.games;
        }
        writer.Finish();
    };
    // Run tells a shortage met in any step, the ones that stopped the writing above included.
    if (!watch.Run(writeGames))
        return std::nullopt;
    return saved;
}

std::optional<SavedText> GameCollection::SaveTextAsked(bool markedOnly, GameFileFormat outputFormat,
                                                       const std::string& caption, const char* bookmarkSentence)
{
    // The games are looked at for what PGN leaves out as they are written, each
    // read once; the questions come when all were seen.
    PGNLossGames lost;
    std::optional<SavedText> content = SaveText(markedOnly, outputFormat, outputFormat == FormatPGN ? &lost : nullptr);
    if (!content || (outputFormat == FormatPGN && !AskPGNLimits(caption, lost, bookmarkSentence))) {
        model_.ErrorList.Clear();
        return std::nullopt;
    }
    return content;
}

std::optional<SavedFile> GameCollection::Save_File(bool markedOnly, GameFileFormat outputFormat)
{
    const std::optional<SavedText> saved = SaveText(markedOnly, outputFormat);
    if (!saved) {
        model_.ErrorList.Clear();
        return std::nullopt;
    }
    // The one text is as large as the collection: without the room for it there is no text, as above.
    std::optional<SavedFile> out;
    const ShortageWatch watch(model_.memoryShortage, model_.reporter);
    if (!watch.Run([&] {
            SavedFile whole{{}, saved->games};
            ReserveText(whole.text, saved->size);
            for (std::string_view piece : saved->pieces)
                whole.text += piece;
            out = std::move(whole);
        })) {
        model_.ErrorList.Clear();
        return std::nullopt;
    }
    OfferErrors();
    return out;
}

bool GameCollection::WriteFile(const std::string& target, const SavedText& content, const std::string& backup)
{
    // The file's byte-order mark stands before its first game, in no game's text: it is kept.
    constexpr std::string_view Mark = "\xEF\xBB\xBF";
    std::vector<std::string_view> pieces = content.pieces;
    const bool marked = keptText_ && keptText_->starts_with(Mark);
    if (marked && (pieces.empty() || !pieces.front().starts_with(Mark)))
        pieces.insert(pieces.begin(), Mark);
    if (textForm_ == FileTextForm::Bytes)
        return ReplaceFileSafely(target, pieces, backup, model_.reporter, fileOps);
    // A UTF-16 file is written back in its own byte order.
    std::string text;
    ReserveText(text, content.size + Mark.size());
    for (const std::string_view piece : pieces)
        text += piece;
    const std::string bytes = EncodeFileText(text, textForm_);
    return ReplaceFileSafely(target, {std::string_view(bytes)}, backup, model_.reporter, fileOps);
}

bool GameCollection::FileUnchangedOrOverwrite()
{
    if (!loadedStamp_)
        return true;
    // A file deleted or moved away since is written again, as before.
    const std::optional<FileStamp> now = StampOf(loadedFileName_);
    if (!now || *now == *loadedStamp_)
        return true;
    const MsgAnswer answer = model_.reporter.Report(
        "CmSave()",
        "'" + loadedFileName_ +
            "'\n\nThis file was changed by another program since it was loaded or last saved.\nSaving replaces "
            "those changes (the backup keeps them).\n\nYes: overwrite the file\nNo: save the collection under "
            "another name\nCancel: do not save",
        MsgButtons::YesNoCancel, MsgIcon::Warning);
    if (answer == MsgAnswer::Yes)
        return true;
    saveUnderAnotherName_ = answer == MsgAnswer::No;
    return false;
}

bool GameCollection::CmSave()
{
    Reporter& reporter = model_.reporter;
    if (loadedFileName_.empty())
        return false; // the main window asks for a name and calls SaveAs
    if (IsReadOnly(loadedFileName_)) {
        reporter.Report("CmSave(): IsWriteProtected()",
                        "'" + loadedFileName_ + "'\n\nUnable to replace file.  File is marked as being write protected");
        return false;
    }
    saveUnderAnotherName_ = false;
    if (!FileUnchangedOrOverwrite())
        return false;
    const std::optional<SavedText> asked = SaveTextAsked(
        false, format_, "CmSave()", "\r\n\r\nAlso, bookmarks cannot be stored using the standard PGN format");
    if (!asked)
        return false;
    const SavedText& content = *asked;
    const int games = content.games;
    OfferErrors();
    const std::string word = LowerExtension(loadedFileName_, false) == "ech" ? "ech" : "pgn";

    // A file deleted or moved since loading is simply written again, without a backup.
    std::string backup;
    if (FileExists(loadedFileName_)) {
        backup = GetBackupName(settings.backupFolder, loadedFileName_, word, clock(), reporter);
        if (backup.empty())
            return false;
    }
    addRecentFile(loadedFileName_);
    if (!WriteFile(loadedFileName_, content, backup))
        return false;
    loadedStamp_ = StampOf(loadedFileName_);
    if (!backup.empty())
        BackupDelete(settings.backupFolder, settings.backupFileCount, reporter);

    char message[96];
    if (games < 2)
        std::snprintf(message, sizeof message, "\r\n\r\nFile saved\r\n\r\n( %zu  bytes )", content.size);
    else
        std::snprintf(message, sizeof message,
                      "\r\n\r\nFile saved\r\n%d games stored in collection\r\n\r\n( %zu  bytes )", games, content.size);
    reporter.Report("CmSave()", "'" + loadedFileName_ + "'" + message, MsgButtons::Ok, MsgIcon::Information);
    modified_ = false;
    return true;
}

bool GameCollection::SaveAs(const std::string& fileName, bool exportMode)
{
    Reporter& reporter = model_.reporter;
    const GameFileFormat outputFormat = LowerExtension(fileName, true) == "ech" ? FormatECH : FormatPGN;
    std::error_code error;
    if (exportMode && !loadedFileName_.empty() && std::filesystem::equivalent(fileName, loadedFileName_, error)) {
        reporter.Report("SaveAs()", "'" + fileName +
                                        "'\r\n\r\nThis is the file of the open collection.\r\nExport the games to "
                                        "another file.");
        return false;
    }
    int games = 0;
    std::size_t size = 0;
    {
        // The text goes before the file is read back: both at once would double the peak.
        const std::optional<SavedText> asked =
            SaveTextAsked(exportMode, outputFormat, "SaveAs()",
                          "\r\n\r\nAlso, bookmarks cannot be stored using the standard PGN format.");
        if (!asked)
            return false;
        const SavedText& content = *asked;
        // The rename below would replace a write-protected file that could not be opened for writing.
        if (IsReadOnly(fileName)) {
            model_.ErrorList.Clear();
            reporter.Report("CreateFile()", FileErrorText(fileName, EACCES));
            return false;
        }
        OfferErrors();
        // Written through a temporary file too, so a failed write never destroys the chosen file.
        if (!WriteFile(fileName, content, ""))
            return false;
        size = content.size;
        games = content.games;
    }

    char message[96];
    if (games < 2)
        std::snprintf(message, sizeof message, "' saved\r\n\r\n( %zu  bytes )", size);
    else
        std::snprintf(message, sizeof message, "' saved\r\n\r\n%d games stored in collection\r\n\r\n( %zu  bytes )",
                      games, size);
    reporter.Report("SaveAs()", "File '" + fileName + message, MsgButtons::Ok, MsgIcon::Information);
    // The recent files are the collections the user works on, not the files games were exported to.
    if (exportMode)
        return true;
    addRecentFile(fileName);

    // Memory running short from here on keeps the collection the old file's,
    // of which the new file is a copy; the name changes once nothing before the
    // read back can stop half way.
    const ShortageWatch watch(model_.memoryShortage, reporter);
    std::string oldName;
    std::vector<SaveAsStep> shownWay;
    if (!watch.Run([&] {
            oldName = fileName;
            // The user stays at the game and move he saved from.
            if (const SGridFrame* shown = CurrentGame(); shown && outputFormat != format_)
                shownWay = SaveAsWayTo(shown->Current());
        }))
        return false;
    loadedFileName_.swap(oldName);
    const std::optional<FileStamp> oldStamp = std::exchange(loadedStamp_, StampOf(fileName));
    const bool wasModified = std::exchange(modified_, false);
    if (outputFormat == format_)
        return true;
    // The new file is read back.
    const std::size_t shownIndex = currentIndex_;
    if (ReLoad(fileName, true)) {
        if (shownIndex < GameCount() && SelectGame(shownIndex)) {
            SGridFrame& game = *CurrentGame();
            if (SMoveNode* node = SaveAsFollowWay(game.Root(), shownWay))
                game.SetCurrent(node);
        }
        return true;
    }
    // The file is written but could not be read back (its reader has said why).
    // The games stay as they are, read whole from the old text first, in the
    // file's format, and the old file's slices are never copied into it.
    if (format_ != outputFormat) {
        if (!LoadEveryGrid()) {
            // Memory ran short (one box): the collection stays the old file's,
            // of which the new file is a copy.
            loadedFileName_.swap(oldName);
            loadedStamp_ = oldStamp;
            modified_ = wasModified;
            return false;
        }
        format_ = outputFormat;
        keptText_.reset();
        for (auto& game : model_.GameList)
            game->SetLazyRead({.movesRead = game->MovesParsed()});
    }
    return false;
}

bool GameCollection::ExportCurrentGame(const std::string& fileName)
{
    const SGridFrame* current = CurrentGame();
    for (auto& game : model_.GameList)
        game->SetMarked(game.get() == current);
    return SaveAs(fileName, true);
}
