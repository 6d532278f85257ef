#include "gamefile/file_format.h"

#include "foundation/ascii.h"
#include "foundation/blank_space.h"
#include "foundation/load_file.h"
#include "foundation/reporter.h"
#include "notation/ech_game_start.h"
#include "notation/ech_properties.h"
#include "notation/pgn_scanner.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* ECHGameNames[] = {"Chess", "3", "Brandubh", "Tablut", "Ealdfaeder", "SmallHnef",
                                        "Tawlbwrdd", "Hnefatafl", "Trondheim", "ArdRi", "Foteviken9", "Foteviken"};

bool EqualNoCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return i == a.size() && !b[i];
}

// A GM value the format test knows, read without its blanks and line ends.
bool IsECHGameName(const std::string& written)
{
    std::string name;
    for (const char c : written)
        if (c != '\r' && c != '\n' && c != ' ')
            name += c;
    for (const char* known : ECHGameNames)
        if (EqualNoCase(name, known))
            return true;
    return false;
}

// Whether the text's first '[' opens the value of a property whose name follows
// an opening bracket past blank space and ';': the structure of an ECH game,
// whatever its header says and however much blank space or note text stands
// before it. The first '[' of a PGN file is a tag's, or lies in its moves and
// comments, never behind a bracket and a property name.
bool FirstValueIsECH(const std::string& text)
{
    const std::size_t at = text.find('[');
    if (at == std::string::npos)
        return false;
    std::size_t i = at;
    while (i > 0 && IsAsciiLetter(text[i - 1]))
        --i;
    if (i == at)
        return false;
    for (;;) {
        if (i > 0 && text[i - 1] == ';')
            --i;
        else if (const std::size_t blank = BlankBefore(text, i))
            i -= blank;
        else
            break;
    }
    return i > 0 && text[i - 1] == '(';
}

bool StartsWith(const std::string& text, std::size_t at, const char* word)
{
    return text.compare(at, std::char_traits<char>::length(word), word) == 0;
}

// A token that only a game's text holds: a tag pair with its value, a comment,
// a result, or a move that ends in a square ("e4", "e2-e4"; a word of letters is none).
bool IsGameToken(const PgnToken& token, const PgnScanner& scanner)
{
    switch (token.kind) {
    case PgnToken::Kind::TagPair: return token.hasValue;
    case PgnToken::Kind::Comment:
    case PgnToken::Kind::Result: return true;
    case PgnToken::Kind::Move: {
        const std::string_view word = scanner.Word();
        std::size_t end = word.find_last_not_of("!?") + 1;
        return end > 0 && PgnSquareFromEnd(word, end).has_value();
    }
    default: return false;
    }
}

// Token by token as the PGN reader takes the text; where junk read as moves is
// ended by the next game's '[', the scan goes on from there as a new game would.
bool PGNShowsGame(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        PgnScanner scanner(text, at);
        for (;;) {
            const PgnToken& token = scanner.Next();
            if (token.kind == PgnToken::Kind::End)
                return false;
            if (token.kind == PgnToken::Kind::NextGame)
                break;
            if (IsGameToken(token, scanner))
                return true;
        }
        at = scanner.Position();
    }
    return false;
}

// Game by game: a game with a property, where games without any may stand before it.
bool ECHShowsGame(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t gameEnd = text.size();
        if (ECHHasProperties(text, at, &gameEnd))
            return true;
        at = gameEnd;
    }
    return false;
}

} // namespace

bool ShowsGame(const std::string& text, GameFileFormat format)
{
    switch (format) {
    case FormatECH: return ECHShowsGame(text);
    case FormatPGN:
    case FormatPGNByName: return PGNShowsGame(text);
    case FormatNone: return false;
    }
    return false;
}

namespace {

// A byte that no game text holds: a control character other than the blank
// space and the old end-of-file mark, or DEL.
bool IsBinaryByte(unsigned char c)
{
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && c != 0x1A) || c == 0x7F;
}

// A byte of no text: binary, past ASCII, or blank space.
bool IsNoTextByte(unsigned char c) { return IsBinaryByte(c) || c >= 0x80 || c == 0x1A || IsAsciiSpace(char(c)); }

std::size_t BinaryBytes(std::string_view text)
{
    std::size_t binary = 0;
    for (const char c : text)
        binary += IsBinaryByte(static_cast<unsigned char>(c));
    return binary;
}

bool BinaryShare(std::string_view text) { return BinaryBytes(text) * 20 > text.size(); }

} // namespace

bool LooksBinary(std::string_view text) { return BinaryShare(text.substr(0, BinaryLookLength)); }

std::size_t BinaryTailStart(std::string_view text)
{
    // A NUL inside a game, or a few at its end, are stray bytes; from a tail's
    // first NUL on, the text stays binary.
    constexpr std::size_t Window = 4096, LeastTail = 8;
    std::size_t at = text.find('\0');
    while (at != std::string_view::npos &&
           (!BinaryShare(text.substr(at, Window)) || BinaryBytes(text.substr(at, Window)) < LeastTail))
        at = text.find('\0', at + 1);
    if (at == std::string_view::npos)
        return at;
    // Back over the control bytes not far before it (random data holds one in
    // every few bytes; text none), over the bytes of no text before them, and
    // over a word that holds one (a picture's signature: "\x89PNG"), then
    // forward over the blank space that ends the last game.
    constexpr std::size_t Reach = 32;
    for (std::size_t back = at; back > 0 && at - back < Reach;) {
        if (IsBinaryByte(static_cast<unsigned char>(text[--back])))
            at = back;
    }
    for (;;) {
        while (at > 0 && IsNoTextByte(static_cast<unsigned char>(text[at - 1])))
            --at;
        std::size_t word = at;
        while (word > 0 && !IsAsciiSpace(text[word - 1]))
            --word;
        if (word == at)
            break;
        // The word's own text ends where its first byte of no text stands.
        std::size_t inside = word;
        while (inside < at && !IsNoTextByte(static_cast<unsigned char>(text[inside])))
            ++inside;
        if (inside == at)
            break;
        at = inside;
        if (inside > word)
            return at;
    }
    while (at < text.size() && IsAsciiSpace(text[at]))
        ++at;
    return at;
}

std::size_t BlankSpaceAtStart(std::string_view piece, std::size_t offset)
{
    // A UTF-16 file keeps its mark and its first character whole: they tell its form.
    const bool twoBytes = offset == 0 && piece.size() >= 2 && (piece[0] == '\0' || piece[1] == '\0');
    if (offset == 0 && (piece.starts_with("\xFF\xFE") || piece.starts_with("\xFE\xFF")))
        return 0;
    std::size_t i = 0;
    while (i < piece.size()) {
        if (piece[i] == '\0' && i > 0 && piece[i - 1] == '\0')
            break;
        const std::size_t blank = BlankAt(piece, i);
        if (blank == 0)
            break;
        i += blank;
    }
    i = std::min(i, piece.size());
    return twoBytes ? i & ~std::size_t(1) : i;
}

std::string NotGameTextMessage(const std::string& fileName)
{
    return "'" + fileName + "'\r\n\r\nThis is not a game file: it holds binary data, not text.";
}

GameFileText ReadGameFile(std::string& text, const std::string& fileName, const char* caption, Reporter& reporter)
{
    const FirstBytes first{GameLookLength,
                           [](std::string_view bytes) {
                               std::string start(bytes);
                               const GameFileText read = DecodeGameFile(start);
                               return !read.binary && ShowsGame(start, read.kind);
                           },
                           BlankSpaceAtStart};
    LoadedFile loaded = Load_File(std::filesystem::path(fileName), reporter, first);
    text = std::move(loaded.text);
    if (loaded.result == LoadResult::Failed)
        return {};
    GameFileText read = DecodeGameFile(text);
    // Refused before the open collection goes: read as games, random bytes would
    // give a fault for nearly every game and garbage games, and a text without a
    // game would be read whole into one game of nothing.
    if (read.binary) {
        reporter.Report(caption, NotGameTextMessage(fileName));
        return {};
    }
    if (read.kind == FormatNone || loaded.result == LoadResult::Refused) {
        reporter.Report(caption, "'" + fileName + "'\r\n\r\nFile is not recognised as being either a PGN or ECH file");
        return {};
    }
    return read;
}

GameFileText DecodeGameFile(std::string& text)
{
    GameFileText read;
    read.form = FileTextFormOf(text);
    DecodeFileText(text, read.form);
    // A text of nothing but the bytes an older editor dropped (NUL, 0xFE, 0xFF) is a text of nothing.
    if (text.find_first_not_of(std::string_view("\0\xFE\xFF", 3)) == std::string::npos)
        return read;
    // Binary data after games is a tail to cut off; binary data before any game refuses the file.
    const std::size_t tail = BinaryTailStart(text);
    if (LooksBinary(text) && (tail == std::string::npos || LooksBinary(std::string_view(text).substr(0, tail)) ||
                              !ShowsGame(text.substr(0, tail), GetFileFormat(text.substr(0, tail))))) {
        read.binary = true;
        return read;
    }
    if (tail != std::string::npos) {
        read.binaryTail = tail;
        read.binaryTailLength = text.size() - tail;
        text.resize(tail);
    }
    read.kind = GetFileFormat(text);
    return read;
}

GameFileFormat GetFileFormat(const std::string& text)
{
    if (text.empty())
        return FormatNone;
    if (FirstValueIsECH(text))
        return FormatECH;
    int budget = 100;
    std::size_t i = 0;
    while (i < text.size() && budget > 0) {
        if (StartsWith(text, i, "GM")) {
            while (i < text.size() && text[i] != '[' && budget > 0) {
                ++i;
                --budget;
            }
            while (i < text.size() && text[i] == '[' && budget > 0) {
                ++i;
                --budget;
            }
            const std::size_t nameStart = i;
            while (i < text.size() && text[i] != ']' && budget > 0) {
                ++i;
                --budget;
            }
            if (IsECHGameName(text.substr(nameStart, i - nameStart)))
                return FormatECH;
            continue;
        }
        if (StartsWith(text, i, "Hnefatafl"))
            return FormatPGNByName;
        ++i;
        --budget;
    }
    return FormatPGN;
}
