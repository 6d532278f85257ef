// Files of other hands: a small collection in each format, written by the
// editor, is put through the shapes that hand editing, other programs and `cat`
// give a file, and every shape is held to one rule, read the way the editor
// opens a file (the first game whole, the others header-only, then each game's
// moves when it is shown):
//   - the games the shape did not touch read back equal (tags, moves, comments,
//     positions);
//   - a game it touched reads equal, or an entry of the error list names it;
//   - the count of games is what the file holds;
//   - an edit, a save and a reopen of a game leave every other game equal.

#include "collection_support.h"
#include "notation/random_game.h"
#include "support/byte_accounting.h"
#include "support/game_digest.h"

#include "gamefile/game_split.h"

#include "foundation/file_text.h"

#include <cstdint>
#include <functional>
#include <set>
#include <sstream>

namespace collection_test {
namespace {

using namespace std::string_literals;
using notation_test::DataFile;
using notation_test::RandomGameBuilder;

using Digest = GameDigest;

Digest DigestOf(SGridFrame& game) { return DigestOfGame(game); }

// A collection as the editor writes it: each game's text (its trailing blank lines included), in order.
struct Source {
    GameFileFormat format = FormatECH;
    std::vector<std::string> games;

    std::string Joined() const
    {
        std::string text;
        for (const std::string& game : games)
            text += game;
        return text;
    }
};

// Tags that every reader keeps as they are; the Site and the root comment are
// the values the transforms split and fill with brackets and quotes.
void CleanTags(SGridFrame& game, unsigned seed)
{
    SSGFDetails tags;
    tags.Set(SSGFDetails::Black, "Ann " + std::to_string(seed));
    tags.Set(SSGFDetails::White, "Bo");
    tags.Set(SSGFDetails::Site, "Club house");
    tags.Set(SSGFDetails::Event, "Spring open");
    tags.Set(SSGFDetails::Date, "2024.05.0" + std::to_string(seed % 10));
    tags.Set(SSGFDetails::Round, std::to_string(seed));
    game.SetReadTags(tags);
    game.SetComment(game.Root(), "Opening from the club book", true);
}

// `generated` games of random moves with every annotation, then the games of the build's own data file.
Source MakeSource(GameFileFormat format, int generated, bool withDataFile)
{
    RecordingReporter reporter;
    GameModel model{reporter};
    std::vector<std::unique_ptr<SGridFrame>> games;
    for (int i = 1; i <= generated; ++i) {
        auto game = std::make_unique<SGridFrame>(model);
        RandomGameBuilder builder(*game, unsigned(i) * 31 + 7);
        if (i % 3 == 0)
            builder.ComposeRoot();
        builder.MainLine(4 + 3 * i);
        builder.Alternatives(2, 4);
        builder.Annotate(true);
        CleanTags(*game, unsigned(i));
        game->SetCurrent(game->Root());
        games.push_back(std::move(game));
    }
    if (withDataFile) {
        const std::string name = n == 11 ? "ech_rich_11.ech" : n == 9 ? "ech_small_9.ech" : "ech_small_7.ech";
        std::string text;
        EXPECT_TRUE(notation_test::ReadBytes(DataFile(name), text)) << name;
        for (auto& game : SplitIntoGames(model, text, FormatECH, "", GameSplit::Whole).games)
            games.push_back(std::move(game));
    }
    Source source;
    source.format = format;
    for (std::size_t i = 0; i < games.size(); ++i) {
        std::string text;
        if (format == FormatECH)
            WriteECH(*games[i], text, i == 0);
        else
            WritePGN(*games[i], text, SaveOptions(false));
        source.games.push_back(std::move(text));
    }
    model.GameList.clear();
    games.clear();
    return source;
}

// Which bytes of a game text are its structure, not the inside of a value, a
// tag value or a comment (where a transform of the structure must not reach).
std::vector<bool> Structure(const std::string& text, GameFileFormat format)
{
    std::vector<bool> outside(text.size(), true);
    enum { Between, Value, Comment, LineComment } state = Between;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (state) {
        case Between:
            if (format == FormatECH && c == '[')
                state = Value;
            else if (format != FormatECH && c == '"')
                state = Value;
            else if (format != FormatECH && c == '{')
                state = Comment;
            else if (format != FormatECH && c == ';')
                state = LineComment;
            break;
        case Value:
            if (format == FormatECH && c == '\\' && i + 1 < text.size()) {
                outside[i] = outside[i + 1] = false;
                ++i;
            } else if (c == (format == FormatECH ? ']' : '"')) {
                state = Between;
            } else {
                outside[i] = false;
            }
            break;
        case Comment:
            if (c == '}')
                state = Between;
            else
                outside[i] = false;
            break;
        case LineComment:
            if (c == '\r' || c == '\n')
                state = Between;
            else
                outside[i] = false;
            break;
        }
    }
    return outside;
}

// Each byte of the structure replaced by what `change` makes of it (itself when it gives nothing).
std::string MapStructure(const std::string& text, GameFileFormat format,
                         const std::function<std::optional<std::string>(const std::string&, std::size_t)>& change)
{
    const std::vector<bool> outside = Structure(text, format);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::optional<std::string> changed = outside[i] ? change(text, i) : std::nullopt;
        out += changed ? *changed : std::string(1, text[i]);
    }
    return out;
}

// Every line end (CR LF, CR or LF) made what `next` gives, one line end after another.
std::string LineEnds(const std::string& text, const std::function<std::string()>& next)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += next();
        } else {
            out += text[i];
        }
    }
    return out;
}

// The first occurrence of `from` replaced, when there is one.
bool ReplaceFirst(std::string& text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    return true;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

const std::string Bom = "\xEF\xBB\xBF";

// A file made from the source, and what it must read as.
struct Shape {
    std::string text;
    std::vector<Digest> expected;  // the games the file holds, in order
    std::set<std::size_t> touched; // places of `expected` the transform touched
    std::size_t optionalTail = 0;  // so many last games of `expected` may be missing, when an entry says so
    bool quiet = false;            // the read must give no entry at all
    bool tagsOnly = false;         // only the tags are compared
    bool namedOnce = false;        // one entry for the file names what every touched game lost
    int mustName = -1;             // the place of a game an entry must name, whether or not it reads equal
};

using Transform = std::function<Shape(const Source&, const std::vector<Digest>&)>;

struct TransformCase {
    const char* name;
    Transform make;
};

Shape Same(const Source& source, const std::vector<Digest>& reference, std::string text, bool quiet)
{
    (void)source;
    Shape shape;
    shape.text = std::move(text);
    shape.expected = reference;
    shape.quiet = quiet;
    return shape;
}

// Text put before the first game, between every two games and after the last.
Transform Around(const std::string& piece, bool quiet)
{
    return [piece, quiet](const Source& source, const std::vector<Digest>& reference) {
        std::string text = piece;
        for (const std::string& game : source.games)
            text += game + piece;
        Shape shape = Same(source, reference, text, quiet);
        // In PGN the text after a game, up to the next tag section, is the game's own.
        if (source.format != FormatECH && !quiet)
            for (std::size_t i = 0; i < reference.size(); ++i)
                shape.touched.insert(i);
        return shape;
    };
}

// Each game's structure (and, with `values`, its values too) changed byte by byte.
Transform EveryGame(std::function<std::string(const std::string&, GameFileFormat)> change)
{
    return [change](const Source& source, const std::vector<Digest>& reference) {
        std::string text;
        for (const std::string& game : source.games)
            text += change(game, source.format);
        return Same(source, reference, text, false);
    };
}

// The first generated game's text and digest changed by the same replacements.
Transform InFirstGame(std::vector<std::pair<std::string, std::string>> textChanges,
                      std::vector<std::pair<std::string, std::string>> digestChanges)
{
    return [textChanges, digestChanges](const Source& source, const std::vector<Digest>& reference) {
        Source changed = source;
        Shape shape;
        shape.expected = reference;
        for (const auto& [from, to] : textChanges)
            EXPECT_TRUE(ReplaceFirst(changed.games[0], from, to)) << from;
        for (const auto& [from, to] : digestChanges)
            if (!ReplaceFirst(shape.expected[0].tags, from, game_digest_detail::OneLineEnd(to))) {
                EXPECT_TRUE(ReplaceFirst(shape.expected[0].tree, from, game_digest_detail::OneLineEnd(to))) << from;
            }
        shape.text = changed.Joined();
        shape.touched = {0};
        return shape;
    };
}

// The property names (ECH) or tag names (PGN) of every game through `change`.
Transform Names(std::function<std::string(std::string)> change, bool unknownInECH)
{
    return [change, unknownInECH](const Source& source, const std::vector<Digest>& reference) {
        std::string text;
        for (const std::string& game : source.games) {
            const std::vector<bool> outside = Structure(game, source.format);
            std::string out;
            for (std::size_t i = 0; i < game.size();) {
                const bool nameStart = outside[i] && std::isalpha(static_cast<unsigned char>(game[i])) &&
                                       (source.format == FormatECH || (i > 0 && game[i - 1] == '['));
                if (!nameStart) {
                    out += game[i++];
                    continue;
                }
                std::size_t end = i;
                while (end < game.size() && outside[end] && std::isalpha(static_cast<unsigned char>(game[end])))
                    ++end;
                // In PGN only the tag names; in ECH every property name.
                out += change(game.substr(i, end - i));
                i = end;
            }
            text += out;
        }
        Shape shape = Same(source, reference, text, false);
        for (std::size_t i = 0; i < reference.size(); ++i)
            shape.touched.insert(i);
        // A property name the reader does not know is named once, with the first game that holds it;
        // a bracket of such properties alone is no game, but text kept after the game before it.
        shape.namedOnce = true;
        if (unknownInECH && source.format == FormatECH)
            shape.optionalTail = reference.size() - 1;
        return shape;
    };
}

// The variant names (ECH GM, PGN Variant) of every game through `change`.
Transform VariantNames(std::function<std::string(std::string)> change)
{
    return [change](const Source& source, const std::vector<Digest>& reference) {
        std::string text;
        const std::string open = source.format == FormatECH ? "GM[" : "[Variant \"";
        const char close = source.format == FormatECH ? ']' : '"';
        for (std::string game : source.games) {
            const std::size_t at = game.find(open);
            if (at != std::string::npos) {
                const std::size_t start = at + open.size(), end = game.find(close, start);
                game.replace(start, end - start, change(game.substr(start, end - start)));
            }
            text += game;
        }
        Shape shape = Same(source, reference, text, false);
        for (std::size_t i = 0; i < reference.size(); ++i)
            shape.touched.insert(i);
        return shape;
    };
}

// The text of `other` appended; its games may be left out with an entry when
// the file's format cannot read them.
Transform Appended(bool sameFormat)
{
    return [sameFormat](const Source& source, const std::vector<Digest>& reference) {
        Source other = source;
        if (!sameFormat) {
            const GameFileFormat otherFormat = source.format == FormatECH ? FormatPGN : FormatECH;
            other = MakeSource(otherFormat, 2, false);
        }
        Shape shape;
        shape.text = source.Joined() + other.Joined();
        shape.expected = reference;
        if (sameFormat) {
            shape.expected.insert(shape.expected.end(), reference.begin(), reference.end());
        } else {
            const std::vector<Digest> digests = [&] {
                std::vector<Digest> read;
                RecordingReporter reporter;
                GameModel model{reporter};
                auto games = SplitIntoGames(model, other.Joined(), other.format, "", GameSplit::Whole).games;
                for (auto& game : games)
                    read.push_back(DigestOf(*game));
                return read;
            }();
            shape.expected.insert(shape.expected.end(), digests.begin(), digests.end());
            shape.optionalTail = digests.size();
            // The last game's text runs on into the other file's in PGN.
            for (std::size_t i = reference.size() - 1; i < shape.expected.size(); ++i)
                shape.touched.insert(i);
        }
        return shape;
    };
}

// Every game without its moves: the tag sections (ECH: the headers) alone.
Shape TagsAlone(const Source& source, const std::vector<Digest>& reference)
{
    std::string text;
    for (const std::string& game : source.games) {
        if (source.format == FormatECH) {
            // The header ends with XC[] and its blank line.
            const std::size_t end = game.find("XC[]\r\n\r\n");
            text += game.substr(0, end + 6) + ")\r\n\r\n";
        } else {
            const std::size_t end = game.find("\r\n\r\n");
            text += game.substr(0, end + 4);
        }
    }
    Shape shape;
    shape.text = text;
    shape.expected = reference;
    shape.tagsOnly = true;
    return shape;
}

std::string OnOneLine(const std::string& game, GameFileFormat format)
{
    std::string joined =
        MapStructure(game, format, [](const std::string& text, std::size_t i) -> std::optional<std::string> {
            if (text[i] == '\n')
                return i > 0 && text[i - 1] == '\r' ? "" : " ";
            if (text[i] == '\r')
                return " ";
            return std::nullopt;
        });
    while (!joined.empty() && joined.back() == ' ')
        joined.pop_back();
    return joined;
}

// Every blank of the games' structure made `blank` (or followed by it), and
// `blank` put before every line end of the structure and between the games:
// every place a blank may stand. Blank space of any kind reads as a blank.
Transform Blanks(const std::string& blank, bool followed)
{
    return [blank, followed](const Source& source, const std::vector<Digest>& reference) {
        std::string text;
        for (const std::string& game : source.games)
            text += MapStructure(game, source.format,
                                 [&](const std::string& t, std::size_t i) -> std::optional<std::string> {
                                     if (t[i] == ' ')
                                         return followed ? " " + blank : blank;
                                     if (t[i] == '\r' || (t[i] == '\n' && (i == 0 || t[i - 1] != '\r')))
                                         return blank + t[i];
                                     return std::nullopt;
                                 }) +
                    blank + "\r\n";
        return Same(source, reference, text, true);
    };
}

// The whole file in UTF-16 of either byte order, with or without its mark.
Transform Utf16File(bool little, bool mark)
{
    return [little, mark](const Source& source, const std::vector<Digest>& reference) {
        const std::string text = (mark ? "\xEF\xBB\xBF" : "") + source.Joined();
        return Same(source, reference, EncodeFileText(text, little ? FileTextForm::Utf16LE : FileTextForm::Utf16BE),
                    true);
    };
}

// A NUL byte in the moves of the first game (read as blank space), or alone on
// a line after the second: the game that holds it, or the one before it, is named.
Transform ZeroByte(bool inGame)
{
    return [inGame](const Source& source, const std::vector<Digest>& reference) {
        Source changed = source;
        if (inGame)
            EXPECT_TRUE(ReplaceFirst(changed.games[0], source.format == FormatECH ? "\r\nB[" : " 1. ",
                                     source.format == FormatECH ? "\r\n\0B["s : " \0""1. "s));
        else
            changed.games[1] += "\0\r\n"s;
        Shape shape = Same(source, reference, changed.Joined(), false);
        shape.touched = {inGame ? 0u : 1u, inGame ? 0u : 2u};
        shape.mustName = inGame ? 0 : 1;
        return shape;
    };
}

// Binary data after the last game: zero bytes, random bytes. The games read; an entry names the tail.
Transform BinaryTail(std::size_t size, bool zeros)
{
    return [size, zeros](const Source& source, const std::vector<Digest>& reference) {
        std::string tail(size, '\0');
        if (!zeros) {
            std::uint32_t state = 2463534242u + std::uint32_t(size);
            for (char& c : tail) {
                state ^= state << 13, state ^= state >> 17, state ^= state << 5;
                c = char(state & 0xFF);
            }
        }
        Shape shape = Same(source, reference, source.Joined() + tail, false);
        // Random text before its first control byte may be taken into the last game, with an entry.
        shape.touched = {reference.size() - 1};
        shape.mustName = int(reference.size()) - 1;
        return shape;
    };
}

// A tag given twice in one section (PGN), a property twice in one header (ECH):
// one game, which keeps the later value and says so.
Shape RepeatedTag(const Source& source, const std::vector<Digest>& reference)
{
    Source changed = source;
    Shape shape;
    shape.expected = reference;
    if (source.format == FormatECH) {
        EXPECT_TRUE(ReplaceFirst(changed.games[0], "PW[Bo]", "PW[W. Player]PW[Bo]"));
    } else {
        EXPECT_TRUE(ReplaceFirst(changed.games[0], "[White \"Bo\"]\r\n", "[White \"W. Player\"]\r\n[White \"Bo\"]\r\n"));
    }
    shape.text = changed.Joined();
    shape.touched = {0};
    shape.mustName = 0;
    return shape;
}

const std::vector<TransformCase>& Transforms()
{
    static const std::vector<TransformCase> table = {
        {"BomAtStart", [](const Source& s, const auto& r) { return Same(s, r, Bom + s.Joined(), true); }},
        {"BomTwice", [](const Source& s, const auto& r) { return Same(s, r, Bom + Bom + s.Joined(), true); }},
        {"BomBeforeGame2",
         [](const Source& s, const auto& r) {
             Source changed = s;
             changed.games[1] = Bom + changed.games[1];
             return Same(s, r, changed.Joined(), true);
         }},
        {"BlankLinesAround", Around("\r\n\r\n\r\n", true)},
        {"NoteAround", Around("Played at the club on Sunday\r\n", false)},
        {"PercentLineAround", Around("% written by hand\r\n", false)},
        {"RemarkAround", Around("(played at the club)\r\n", false)},
        {"LineEndsCR",
         EveryGame([](const std::string& g, GameFileFormat) { return LineEnds(g, [] { return "\r"; }); })},
        {"LineEndsLF",
         EveryGame([](const std::string& g, GameFileFormat) { return LineEnds(g, [] { return "\n"; }); })},
        {"LineEndsCRLF", EveryGame([](const std::string& g, GameFileFormat) {
             return LineEnds(LineEnds(g, [] { return "\n"; }), [] { return "\r\n"; });
         })},
        {"LineEndsMixed", EveryGame([](const std::string& g, GameFileFormat) {
             // CR LF, LF, CR in turn: a CR is never followed by an LF that would make the two one line end.
             int k = 0;
             return LineEnds(g, [&k] { return std::string(++k % 3 == 1 ? "\r\n" : k % 3 == 2 ? "\n" : "\r"); });
         })},
        {"TabsForBlanks", EveryGame([](const std::string& g, GameFileFormat f) {
             return MapStructure(g, f, [](const std::string& t, std::size_t i) -> std::optional<std::string> {
                 return t[i] == ' ' ? std::optional<std::string>("\t") : std::nullopt;
             });
         })},
        {"EveryNameOnItsOwnLine", EveryGame([](const std::string& g, GameFileFormat f) {
             // ECH: a line end before every property name; PGN: every tag section on one line and
             // every move-text token on a line of its own.
             const bool ech = f == FormatECH;
             const std::size_t tagsEnd = ech ? 0 : g.find("\r\n\r\n");
             return MapStructure(g, f, [&](const std::string& t, std::size_t i) -> std::optional<std::string> {
                 if (ech)
                     return std::isupper(static_cast<unsigned char>(t[i])) && i > 0 &&
                                    (t[i - 1] == ']' || t[i - 1] == ' ')
                                ? std::optional<std::string>("\r\n" + std::string(1, t[i]))
                                : std::nullopt;
                 if (i < tagsEnd && (t[i] == '\r' || t[i] == '\n'))
                     return t[i] == '\n' ? "" : " ";
                 if (i > tagsEnd && t[i] == ' ')
                     return "\r\n";
                 return std::nullopt;
             });
         })},
        {"ValueSplitAcrossLines",
         InFirstGame({{"Club house", "Club\r\nhouse"}, {"from the club", "from\r\nthe club"}},
                     {{"Club house", "Club\r\nhouse"}, {"from the club", "from\r\nthe club"}})},
        {"UnescapedBracketsAndQuotes",
         [](const Source& s, const std::vector<Digest>& r) {
             // ECH: brackets inside a tag and a comment; PGN: brackets and quotes inside a tag value.
             if (s.format == FormatECH)
                 return InFirstGame({{"Club house", "Club [1] house"}, {"the club book", "the [club] book"}},
                                    {{"Club house", "Club [1] house"}, {"the club book", "the [club] book"}})(s, r);
             return InFirstGame({{"Club house", "Club [1] \"house\""}, {"Spring open", "Spring \"open\""}},
                                {{"Club house", "Club [1] \"house\""}, {"Spring open", "Spring \"open\""}})(s, r);
         }},
        {"LowerCaseNames", Names(Lower, true)},
        {"UpperCaseNames", Names(Upper, false)},
        {"LowerCaseVariants", VariantNames(Lower)},
        {"UpperCaseVariants", VariantNames(Upper)},
        {"UnknownProperty",
         [](const Source& s, const std::vector<Digest>& r) {
             if (s.format == FormatECH)
                 return InFirstGame({{"XC[]", "QQ[unknown]\r\nXC[]"}, {"C[Opening", "ZZ[9]C[Opening"}}, {})(s, r);
             return InFirstGame({{"[Variant", "[Strange \"unknown\"]\r\n[Variant"}}, {})(s, r);
         }},
        {"SameFormatAppended", Appended(true)},
        {"OtherFormatAppended", Appended(false)},
        {"TagSectionsWithoutMoves", TagsAlone},
        {"EveryGameOnOneLine",
         EveryGame([](const std::string& g, GameFileFormat f) { return OnOneLine(g, f) + "\r\n"; })},
        {"WholeFileOnOneLine", EveryGame([](const std::string& g, GameFileFormat f) { return OnOneLine(g, f) + " "; })},
        {"NoBreakSpaces", Blanks("\xC2\xA0", false)},
        {"FormFeeds", Blanks("\f", false)},
        {"VerticalTabs", Blanks("\v", false)},
        {"LineSeparators", Blanks("\xE2\x80\xA8", false)},
        {"IdeographicSpaces", Blanks("\xE3\x80\x80", false)},
        {"ZeroWidthSpacesAfterBlanks", Blanks("\xE2\x80\x8B", true)},
        {"EightBitNoBreakSpacesAfterBlanks", Blanks("\xA0", true)},
        {"ByteOrderMarksForBlanks", Blanks(Bom, false)},
        {"Utf16LEWithMark", Utf16File(true, true)},
        {"Utf16BEWithMark", Utf16File(false, true)},
        {"Utf16LEWithoutMark", Utf16File(true, false)},
        {"Utf16BEWithoutMark", Utf16File(false, false)},
        {"ZeroByteInAGame", ZeroByte(true)},
        {"ZeroByteBetweenGames", ZeroByte(false)},
        {"ZeroTail256", BinaryTail(256, true)},
        {"ZeroTail64K", BinaryTail(64 * 1024, true)},
        {"RandomTail256", BinaryTail(256, false)},
        {"RandomTail4K", BinaryTail(4096, false)},
        {"RandomTail64K", BinaryTail(64 * 1024, false)},
        {"TagRepeatedInOneSection", RepeatedTag},
        {"NoteWithBracketsBeforeTheFirstGame",
         [](const Source& s, const std::vector<Digest>& r) {
             Shape shape = Same(s, r, "Club games 2024 [final]\r\n\r\n" + s.Joined(), false);
             shape.mustName = 0;
             return shape;
         }},
    };
    return table;
}

// Each game's text as the open collection holds it.
std::vector<std::string> GameTexts(const GameCollection& coll)
{
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < coll.GameCount(); ++i) {
        const SLazyRead slice = coll.Game(i)->LazyRead();
        texts.push_back(coll.KeptText()->substr(slice.textOffset, slice.textLength));
    }
    return texts;
}

class ShapeTransformTest : public CollectionTest,
                           public ::testing::WithParamInterface<std::tuple<GameFileFormat, std::size_t>> {
protected:
    static const Source& SourceOf(GameFileFormat format)
    {
        static const Source ech = MakeSource(FormatECH, 6, true);
        static const Source pgn = MakeSource(FormatPGN, 6, true);
        return format == FormatECH ? ech : pgn;
    }

    std::string FileName(GameFileFormat format) const { return format == FormatECH ? "shape.ech" : "shape.pgn"; }

    // The file's games as the editor opens it and shows each in turn, with the entries of every step.
    struct Read {
        bool loaded = false;
        std::vector<Digest> games;
        std::vector<ReadFault> faults;
    };

    Read Open(const fs::path& file)
    {
        Read read;
        read.loaded = coll.ReLoad(file.string(), true);
        read.faults = model.ErrorList.Faults();
        if (!read.loaded)
            return read;
        std::vector<byte_accounting::Slice> slices;
        for (std::size_t i = 0; i < coll.GameCount(); ++i)
            slices.push_back({coll.Game(i)->LazyRead().textOffset,
                              coll.Game(i)->LazyRead().textOffset + coll.Game(i)->LazyRead().textLength});
        EXPECT_THAT(byte_accounting::Unaccounted(*coll.KeptText(), slices, read.faults), ::testing::IsEmpty());
        for (std::size_t i = 0; i < coll.GameCount(); ++i) {
            if (!coll.Game(i)->MovesParsed()) {
                // Each game's read has a list of its own, as when it is shown.
                model.ErrorList.Clear();
                coll.LoadGrid(*coll.Game(i));
                const auto& more = model.ErrorList.Faults();
                read.faults.insert(read.faults.end(), more.begin(), more.end());
            }
            EXPECT_THAT(game_invariants::Check(*coll.Game(i)), ::testing::IsEmpty()) << "game " << i + 1;
            read.games.push_back(DigestOf(*coll.Game(i)));
        }
        return read;
    }

    static std::string FaultList(const std::vector<ReadFault>& faults)
    {
        std::string text;
        for (const ReadFault& fault : faults)
            text += "\n  game " + std::to_string(fault.game) + ": " + ReadFaultText(fault).substr(0, 200);
        return text;
    }

    static bool Named(const std::vector<ReadFault>& faults, std::size_t place)
    {
        return std::any_of(faults.begin(), faults.end(),
                           [&](const ReadFault& fault) { return fault.game == int(place + 1); });
    }

    static std::string Shown(const Digest& digest) { return digest.Shown(); }

    // The rule, for a file of the shape; the games of the reading are handed back.
    void ExpectRule(const Shape& shape, const Read& read)
    {
        ASSERT_TRUE(read.loaded || shape.expected.empty()) << "not loaded" << FaultList(read.faults);
        const std::size_t want = shape.expected.size(), got = read.games.size();
        EXPECT_TRUE(got <= want && got + shape.optionalTail >= want)
            << "games read " << got << ", the file holds " << want << FaultList(read.faults);
        if (got < want) {
            EXPECT_FALSE(read.faults.empty()) << "games left out without an entry";
        }
        if (shape.quiet) {
            EXPECT_TRUE(read.faults.empty()) << "entries for blank space" << FaultList(read.faults);
        }
        if (shape.mustName >= 0) {
            EXPECT_TRUE(Named(read.faults, std::size_t(shape.mustName)))
                << "no entry names game " << shape.mustName + 1 << FaultList(read.faults);
        }
        for (std::size_t i = 0; i < std::min(got, want); ++i) {
            const bool equal =
                shape.tagsOnly ? read.games[i].tags == shape.expected[i].tags : read.games[i] == shape.expected[i];
            if (equal)
                continue;
            if (shape.touched.count(i)) {
                EXPECT_TRUE(shape.namedOnce ? !read.faults.empty() : Named(read.faults, i))
                    << "game " << i + 1 << " changed without an entry naming it:\n read " << Shown(read.games[i])
                    << "\n want " << Shown(shape.expected[i]) << FaultList(read.faults);
            } else {
                ADD_FAILURE() << "game " << i + 1 << " not touched but read otherwise:\n read " << Shown(read.games[i])
                              << "\n want " << Shown(shape.expected[i]) << FaultList(read.faults);
            }
        }
    }

    // A save with no edit, the game at the place shown: no game's text changes
    // by a byte, but for the ECH current mark of the game shown before and now.
    void ExpectUnchangedSave(const std::string& text, std::size_t place, GameFileFormat format)
    {
        SCOPED_TRACE(::testing::Message() << "unchanged save with game " << place + 1 << " shown");
        const fs::path file = Write(FileName(format), text);
        ASSERT_TRUE(coll.ReLoad(file.string(), true));
        const std::size_t marked = coll.CurrentIndex();
        const std::vector<std::string> before = GameTexts(coll);
        ASSERT_TRUE(coll.SelectGame(place));
        coll.MarkModified();
        ASSERT_TRUE(coll.CmSave());
        ASSERT_TRUE(coll.ReLoad(file.string(), true));
        const std::vector<std::string> after = GameTexts(coll);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (format == FormatECH && (i == marked || i == place))
                continue;
            EXPECT_EQ(after[i], before[i]) << "game " << i + 1;
        }
    }

    // An edit of the game at the place (a tag edit or a comment on its root, the
    // game shown), a save and a reopen: every other game reads as before the save.
    void ExpectEditSaveReopen(const std::string& text, const Read& first, std::size_t place, GameFileFormat format)
    {
        SCOPED_TRACE(::testing::Message() << "edit of game " << place + 1);
        const fs::path file = Write(FileName(format), text);
        ASSERT_TRUE(coll.ReLoad(file.string(), true));
        ASSERT_TRUE(coll.SelectGame(place));
        SGridFrame& game = *coll.Game(place);
        if (place % 2 == 0) {
            game.EditTag(SSGFDetails::White, "Edited " + std::to_string(place));
        } else {
            game.SetComment(game.Root(), "Edited root comment", true);
            game.MarkTreeChanged();
        }
        coll.MarkModified();
        ASSERT_TRUE(coll.CmSave());
        const Read again = Open(file);
        ASSERT_EQ(again.games.size(), first.games.size()) << FaultList(again.faults);
        for (std::size_t i = 0; i < first.games.size(); ++i)
            if (i != place) {
                EXPECT_EQ(Shown(again.games[i]), Shown(first.games[i])) << "game " << i + 1 << FaultList(again.faults);
            }
    }
};

TEST_P(ShapeTransformTest, ReadsByTheRule)
{
    const auto [format, index] = GetParam();
    const Source& source = SourceOf(format);
    // The collection itself reads as it was written, with no entry: the reference.
    const Read base = Open(Write(FileName(format), source.Joined()));
    ASSERT_EQ(base.games.size(), source.games.size()) << FaultList(base.faults);
    ASSERT_TRUE(base.faults.empty()) << FaultList(base.faults);

    const Shape shape = Transforms()[index].make(source, base.games);
    const Read read = Open(Write(FileName(format), shape.text));
    ExpectRule(shape, read);
    if (::testing::Test::HasFailure() || read.games.empty())
        return;
    // The first game, one in the middle and the last: each save costs a file written and renamed.
    for (std::size_t place : {std::size_t(0), read.games.size() / 2, read.games.size() - 1})
        ExpectEditSaveReopen(shape.text, read, place, format);
    for (std::size_t place : {std::size_t(0), read.games.size() / 2, read.games.size() - 1})
        ExpectUnchangedSave(shape.text, place, format);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTransformTest,
                         ::testing::Combine(::testing::Values(FormatECH, FormatPGN),
                                            ::testing::Range(std::size_t(0), Transforms().size())),
                         [](const ::testing::TestParamInfo<std::tuple<GameFileFormat, std::size_t>>& info) {
                             return std::string(std::get<0>(info.param) == FormatECH ? "ECH_" : "PGN_") +
                                    Transforms()[std::get<1>(info.param)].name;
                         });

// A file cut at every byte: the games before the cut read as they were, the
// game the cut falls in is read as far as it goes (in ECH, with an entry that
// names it) or not at all, and no game is made after it.
class ShapeCutTest : public ShapeTransformTest {};

TEST_P(ShapeCutTest, EveryCutKeepsTheGamesBeforeIt)
{
    const GameFileFormat format = std::get<0>(GetParam());
    const Source source = MakeSource(format, 3, true);
    const std::string text = source.Joined();
    const Read base = Open(Write(FileName(format), text));
    ASSERT_EQ(base.games.size(), source.games.size()) << FaultList(base.faults);
    // Where each game's text ends, its trailing blank lines left out.
    std::vector<std::size_t> ends;
    std::size_t start = 0;
    for (const std::string& game : source.games) {
        std::size_t length = game.size();
        while (length > 0 && (game[length - 1] == '\r' || game[length - 1] == '\n' || game[length - 1] == ' '))
            --length;
        ends.push_back(start + length);
        start += game.size();
    }
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        SCOPED_TRACE(::testing::Message() << "cut at " << cut << ": ..."
                                          << text.substr(cut > 40 ? cut - 40 : 0, std::min<std::size_t>(cut, 40)));
        const std::size_t whole =
            std::size_t(std::count_if(ends.begin(), ends.end(), [&](std::size_t end) { return end <= cut; }));
        const fs::path file = Write(FileName(format), text.substr(0, cut));
        reporter.boxes.clear();
        // The report of the entries is not asked for: no file of it for every cut.
        reporter.answers.assign(4, MsgAnswer::No);
        const Read read = Open(file);
        ASSERT_TRUE(read.games.size() == whole || read.games.size() == whole + 1)
            << read.games.size() << " games read, " << whole << " whole" << FaultList(read.faults);
        for (std::size_t i = 0; i < whole; ++i)
            ASSERT_EQ(Shown(read.games[i]), Shown(base.games[i])) << "game " << i + 1 << FaultList(read.faults);
        if (format == FormatECH && read.games.size() > whole) {
            ASSERT_TRUE(Named(read.faults, whole)) << "the game cut off is not named" << FaultList(read.faults);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeCutTest,
                         ::testing::Combine(::testing::Values(FormatECH, FormatPGN), ::testing::Values(std::size_t(0))),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == FormatECH ? "ECH" : "PGN");
                         });

} // namespace
} // namespace collection_test

namespace collection_test {
namespace {

// Text that holds no tag or move makes no game of its own, wherever it stands in a PGN file.
TEST_F(CollectionTest, PGNTextThatHoldsNoTagOrMoveMakesNoGame)
{
    const std::string game =
        "[Event \"One\"]\r\n[Site \"Home\"]\r\n[FEN \"" + PlacedFEN({"a1"}, {}) + "\"]\r\n\r\n1. a1-a2 *\r\n";
    const struct {
        const char* what;
        std::string text;
        std::size_t games;
    } cases[] = {
        {"a '[' no tag name follows, after a game's moves", game + "\r\n[2", 1},
        {"the same between two games", game + "[2 at the club]\r\n\r\n" + game, 2},
        {"a note before a tag written otherwise", "A note\r\n[Round \"3&]\r\n" + game, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load("notag.pgn", c.text);
        EXPECT_EQ(coll.GameCount(), c.games);
        for (std::size_t i = 0; i < coll.GameCount(); ++i) {
            coll.LoadGrid(*coll.Game(i));
            EXPECT_EQ(coll.Game(i)->Tags()[SSGFDetails::Site], "Home") << "game " << i + 1;
            EXPECT_NE(coll.Game(i)->Root()->Next(), nullptr) << "game " << i + 1;
        }
    }
}

} // namespace
} // namespace collection_test
