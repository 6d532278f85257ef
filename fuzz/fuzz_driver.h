#pragma once

// What a fuzz input goes through, for either reader: the text is read as an
// import does (every game in full) and as a load does (the first game in full,
// the rest header-only, then each game's moves on its own), and every game read
// is saved again in both formats and that text read once more. Sanitizers catch
// memory faults; a broken move tree or node index aborts with its violations.
// A saved text must also read back to the same text (ULMAR_FUZZ_ROUNDTRIP=0
// leaves that check out). The load is held to the contract of files of other
// hands: no game is made from text that holds no property, tag or move; the
// collection's own saves (unchanged, with the current game moved, with a tag
// edited) read back to the same games and do not grow when saved again; and the
// reading takes at most a fixed time per kilobyte (ULMAR_FUZZ_MS_PER_KB).

#include "foundation/file_launcher.h"
#include "foundation/reporter.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/collection.h"
#include "gamefile/file_format.h"
#include "gamefile/game_split.h"
#include "support/collection_stand_in.h"
#include "support/game_digest.h"
#include "notation/ech_writer.h"
#include "notation/pgn_writer.h"
#include "game/tree_invariants.h"
#include "support/quiet_doubles.h"

#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {


inline void Fail(const char* what, const std::vector<std::string>& violations, const std::string& text = {})
{
    std::fprintf(stderr, "%s\n", what);
    for (const std::string& line : violations)
        std::fprintf(stderr, "  %s\n", line.c_str());
    if (!text.empty())
        std::fprintf(stderr, "--- text ---\n%s\n------------\n", text.c_str());
    std::abort();
}

inline void ExpectSound(GameModel& model, const std::vector<SGridFrame*>& games, const char* when)
{
    std::vector<std::string> bad;
    for (SGridFrame* game : games)
        for (std::string& text : game_invariants::Check(*game))
            bad.push_back(std::move(text));
    for (std::string& text : game_invariants::CheckModel(model, games))
        bad.push_back(std::move(text));
    if (!bad.empty())
        Fail(when, bad);
}

// One model with a collection around it; its games go before it does.
struct Session {
    QuietReporter reporter;
    GameModel model{reporter};
    NoLauncher launcher;
    GameCollection collection{model, launcher};

    ~Session() { model.GameList.clear(); }

    std::vector<SGridFrame*> All(const std::vector<std::unique_ptr<SGridFrame>>& extra = {}) const
    {
        std::vector<SGridFrame*> games;
        for (const auto& game : model.GameList)
            games.push_back(game.get());
        for (const auto& game : extra)
            games.push_back(game.get());
        return games;
    }
};

// Whether a game's text holds what a game is made of: in ECH a property with
// its value (a name, then '['), in PGN a tag pair (a '[' and a name) or a move
// (a letter followed by a digit outside comments).
inline bool HoldsGameMatter(std::string_view text, GameFileFormat format)
{
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    if (format == FormatECH) {
        bool named = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '[') {
                if (named)
                    return true;
                // Over the value: a backslash protects the next character.
                while (++i < text.size() && text[i] != ']')
                    if (text[i] == '\\')
                        ++i;
            } else if (letter(c)) {
                named = true;
            } else if (!blank(c)) {
                named = false;
            }
        }
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{') {
            while (i < text.size() && text[i] != '}')
                ++i;
        } else if (c == ';' || (c == '%' && (i == 0 || text[i - 1] == '\n' || text[i - 1] == '\r'))) {
            while (i < text.size() && text[i] != '\n' && text[i] != '\r')
                ++i;
        } else if (c == '[') {
            // A tag, whole or broken (the reader names a broken one).
            std::size_t j = i + 1;
            while (j < text.size() && blank(text[j]))
                ++j;
            if (j < text.size() && letter(text[j]))
                return true;
        } else if (letter(c) && i + 1 < text.size() && digit(text[i + 1])) {
            return true;
        }
    }
    return false;
}

inline double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Reading grows linearly with the text: a fixed allowance and so many
// milliseconds per kilobyte (sanitizers on).
inline void ExpectLinearTime(double milliseconds, std::size_t bytes, const char* what)
{
    static const double perKilobyte = [] {
        const char* value = std::getenv("ULMAR_FUZZ_MS_PER_KB");
        return value ? std::atof(value) : 40.0;
    }();
    const double allowed = 500.0 + perKilobyte * double(bytes) / 1024.0;
    if (milliseconds > allowed)
        Fail(what, {std::to_string(milliseconds) + " ms for " + std::to_string(bytes) + " bytes, allowed " +
                    std::to_string(allowed)});
}

// Every game written as a save writes it: PGN with and without the '%' lines, and ECH.
struct Written {
    std::string pgnExtended, pgnPlain, ech;
};

inline Written WriteAll(const std::vector<std::unique_ptr<SGridFrame>>& games)
{
    Written out;
    for (std::size_t i = 0; i < games.size(); ++i) {
        WritePGN(*games[i], out.pgnExtended, SaveOptions(true));
        WritePGN(*games[i], out.pgnPlain, SaveOptions(false));
        WriteECH(*games[i], out.ech, i == 0);
    }
    return out;
}

inline bool Checked(const char* variable)
{
    const char* value = std::getenv(variable);
    return !value || *value != '0';
}

inline bool RoundTripChecked()
{
    static const bool on = Checked("ULMAR_FUZZ_ROUNDTRIP");
    return on;
}

inline bool SavePathsChecked()
{
    static const bool on = Checked("ULMAR_FUZZ_SAVES");
    return on;
}

// The saved text read back (and, when compared, written again to the same text).
// `same` names the writing that made `saved`; none: no comparison.
inline void ReadBack(const std::string& saved, GameFileFormat format, const char* what, std::string Written::*same)
{
    Session session;
    auto games = session.collection.ReadGames(saved, format, "saved");
    ExpectSound(session.model, session.All(games), what);
    if (!same || !RoundTripChecked())
        return;
    const Written again = WriteAll(games);
    const std::string& second = again.*same;
    if (second != saved)
        Fail(what, {"the saved text does not read back to itself: the first writing, then the second"},
             saved + "\n------------\n" + second);
}

// Import: every game in full, as the collection's import reads them; then saved and read back.
inline void ReadAsImport(const std::string& text, GameFileFormat format)
{
    Session session;
    const auto start = std::chrono::steady_clock::now();
    auto games = session.collection.ReadGames(text, format, "fuzz");
    ExpectLinearTime(MillisecondsSince(start), text.size(), "an import read the text too slowly");
    ExpectSound(session.model, session.All(games), "after reading every game in full");
    const Written out = WriteAll(games);
    // PGN cannot hold a composition inside a line (a save asks before it loses
    // one): such a text is read back, but not compared.
    bool irregular = false;
    for (const auto& game : games)
        irregular = irregular || IrregularMovesOf(*game, game->Root(), true).compositions;
    std::string Written::*const samePGN = irregular ? nullptr : &Written::pgnExtended;
    std::string Written::*const samePlain = irregular ? nullptr : &Written::pgnPlain;
    ReadBack(out.pgnExtended, FormatPGN, "PGN with extensions read back", samePGN);
    ReadBack(out.pgnPlain, FormatPGN, "PGN without extensions read back", samePlain);
    ReadBack(out.ech, FormatECH, "ECH read back", &Written::ech);
}

// A text put into the session's collection as a load puts it there (the first
// game in full, the others header-only, each with its slice of the kept text),
// then every game's moves read as each is shown. The games' digests, in order.
inline std::vector<GameDigest> LoadWhole(Session& session, std::string text, GameFileFormat kind, bool timed)
{
    GameCollection& collection = session.collection;
    GameModel& model = session.model;
    const auto start = std::chrono::steady_clock::now();
    SplitGames split = SplitIntoGames(model, text, kind, "fuzz", GameSplit::Lazy);
    for (const auto& game : split.games) {
        const SLazyRead slice = game->LazyRead();
        if (!HoldsGameMatter(std::string_view(text).substr(slice.textOffset, slice.textLength), kind))
            Fail("a game was made from text that holds no property, tag or move", {},
                 text.substr(slice.textOffset, slice.textLength));
    }
    std::vector<GameDigest> digests;
    if (split.games.empty())
        return digests;
    model.GameList.clear();
    for (auto& game : split.games)
        model.GameList.push_back(std::move(game));
    const int marked = split.marked ? collection.GetGameNumber(split.marked) : 0;
    const std::size_t size = text.size();
    CollectionStandIn::KeepText(collection, std::move(text), kind, marked ? std::size_t(marked - 1) : 0);
    if (marked)
        CollectionStandIn::SetLoadedCurrentGame(collection, model.GameList[std::size_t(marked - 1)]->Id());
    ExpectSound(model, session.All(), "after the header-only load");
    for (std::size_t i = 0; i < model.GameList.size(); ++i)
        collection.LoadGrid(*model.GameList[i], int(i + 1));
    if (timed)
        ExpectLinearTime(MillisecondsSince(start), size, "a load read the text too slowly");
    ExpectSound(model, session.All(), "after reading the moves of every game");
    for (const auto& game : model.GameList)
        digests.push_back(DigestOfGame(*game));
    return digests;
}

// The collection saved in its own format reads back to the expected games, and
// the text read back, saved again, is the same text: a file does not grow or
// change with every save.
inline void ExpectSaveReadsBack(GameCollection& collection, GameFileFormat kind,
                                const std::vector<GameDigest>& expected, const char* what)
{
    const std::string saved = collection.Save_File(false, kind).text;
    Session again;
    const std::vector<GameDigest> read = LoadWhole(again, saved, kind, false);
    if (read.size() != expected.size())
        Fail(what, {"games saved " + std::to_string(expected.size()) + ", read back " + std::to_string(read.size())},
             saved);
    for (std::size_t i = 0; i < read.size(); ++i)
        if (!(read[i] == expected[i]))
            Fail(what,
                 {"game " + std::to_string(i + 1) + " read back otherwise: saved, then read back", expected[i].Shown(),
                  read[i].Shown()},
                 saved);
    if (again.collection.Save_File(false, kind).text != saved)
        Fail(what, {"saved again, the text is not the same: the first save, then the second"},
             saved + "\n------------\n" + again.collection.Save_File(false, kind).text);
}

// Load: the games cut from the text as the collection's load cuts them (the
// first in full, the others header-only, each with its slice of the kept text);
// then the moves of every other game read alone, and the collection saved in
// both formats.
inline void ReadAsLoad(std::string text, GameFileFormat format)
{
    Session session;
    GameCollection& collection = session.collection;
    GameModel& model = session.model;
    const GameFileFormat kind = format == FormatECH ? FormatECH : FormatPGN;
    std::vector<GameDigest> digests = LoadWhole(session, std::move(text), kind, true);
    if (digests.empty())
        return;

    const std::string pgn = collection.Save_File(false, FormatPGN).value().text;
    const std::string ech = collection.Save_File(false, FormatECH).value().text;
    ExpectSound(model, session.All(), "after saving the collection");
    // Copied slices and the current game's XS mark differ from a fresh writing: no comparison.
    ReadBack(pgn, FormatPGN, "saved PGN collection read back", nullptr);
    ReadBack(ech, FormatECH, "saved ECH collection read back", nullptr);

    // The collection's own save paths: a raw copy, a header written anew for the
    // current game that moved, and a tag edit.
    if (!SavePathsChecked())
        return;
    ExpectSaveReadsBack(collection, kind, digests, "an unchanged save read back");
    const std::size_t count = model.GameList.size();
    if (count > 1) {
        collection.SelectGame((collection.CurrentIndex() + 1) % count);
        ExpectSaveReadsBack(collection, kind, digests, "a save with the current game moved read back");
    }
    SGridFrame& edited = *model.GameList[count / 2];
    edited.EditTag(SSGFDetails::White, "Edited");
    digests[count / 2] = DigestOfGame(edited);
    ExpectSaveReadsBack(collection, kind, digests, "a save after a tag edit read back");
}

// The input as the loading code sees a file's bytes.
inline int Run(const std::uint8_t* data, std::size_t size, GameFileFormat format)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    CleanGameText(text);
    ReadAsImport(text, format);
    ReadAsLoad(std::move(text), format);
    return 0;
}

} // namespace fuzz
