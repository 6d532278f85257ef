#include "gamefile/file_format.h"

#include "foundation/ascii.h"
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
        if (i > 0 && (text[i - 1] == ';' || ECHBlankAt(text, i - 1) == 1))
            --i;
        else if (i >= 3 && ECHBlankAt(text, i - 3) == 3)
            i -= 3;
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

bool LooksBinary(std::string_view text)
{
    const std::size_t end = std::min(text.size(), BinaryLookLength);
    std::size_t binary = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A UTF-16 text is half NULs, but never two in a row.
        if (c == 0x00 ? i > 0 && text[i - 1] == '\0'
                      : (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A) || c == 0x7F)
            ++binary;
    }
    return binary * 20 > end;
}

std::size_t BlankSpaceAtStart(std::string_view piece, std::size_t offset)
{
    std::size_t i = 0;
    if (offset == 0) {
        for (const std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"})
            if (piece.substr(0, mark.size()) == mark) {
                i = mark.size();
                break;
            }
    }
    for (; i < piece.size(); ++i) {
        const char c = piece[i];
        if (c == '\0' ? i > 0 && piece[i - 1] == '\0' : c != ' ' && c != '\t' && c != '\r' && c != '\n')
            break;
    }
    return i;
}

std::string NotGameTextMessage(const std::string& fileName)
{
    return "'" + fileName + "'\r\n\r\nThis is not a game file: it holds binary data, not text.";
}

GameFileFormat ReadGameFile(std::string& text, const std::string& fileName, const char* caption, Reporter& reporter)
{
    const FirstBytes first{GameLookLength,
                           [](std::string_view bytes) {
                               if (LooksBinary(bytes))
                                   return false;
                               std::string start(bytes);
                               CleanGameText(start);
                               return ShowsGame(start, GetFileFormat(start));
                           },
                           BlankSpaceAtStart};
    LoadedFile loaded = Load_File(std::filesystem::path(fileName), reporter, first);
    text = std::move(loaded.text);
    if (loaded.result == LoadResult::Failed)
        return FormatNone;
    // Refused before the open collection goes: read as games, random bytes would
    // give a fault for nearly every game and garbage games, and a text without a
    // game would be read whole into one game of nothing.
    const bool refused = loaded.result == LoadResult::Refused;
    const bool binary = refused && LooksBinary(text);
    CleanGameText(text);
    const GameFileFormat kind = GetFileFormat(text);
    if (kind == FormatNone || (refused && !binary)) {
        reporter.Report(caption, "'" + fileName + "'\r\n\r\nFile is not recognised as being either a PGN or ECH file");
        return FormatNone;
    }
    if (binary) {
        reporter.Report(caption, NotGameTextMessage(fileName));
        return FormatNone;
    }
    return kind;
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

void CleanGameText(std::string& text)
{
    std::size_t start = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    const bool utf16 = text.compare(0, 2, "\xFF\xFE") == 0 || text.compare(0, 2, "\xFE\xFF") == 0 ||
                       text.find('\0') != std::string::npos;
    // A single-byte text without zero bytes loses at most its mark: no byte-wise pass over a large file.
    if (!utf16) {
        text.erase(0, start);
        return;
    }
    std::size_t kept = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0 || c == 0xFE || c == 0xFF)
            continue;
        text[kept++] = char(c);
    }
    text.resize(kept);
}
