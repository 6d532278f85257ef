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
#include "support/byte_accounting.h"
#include "support/collection_stand_in.h"
#include "support/save_round_trip.h"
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
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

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
// then every game's moves read as each is shown; false when it held no game.
inline bool LoadWhole(Session& session, std::string text, GameFileFormat kind)
{
    GameCollection& collection = session.collection;
    GameModel& model = session.model;
    // A file that shows no game is refused before it is cut (ReadGameFile).
    if (!ShowsGame(text, kind))
        return false;
    const auto start = std::chrono::steady_clock::now();
    SplitGames split = SplitIntoGames(model, text, kind, "fuzz", GameSplit::Lazy);
    std::vector<byte_accounting::Slice> slices;
    for (const auto& game : split.games) {
        const SLazyRead slice = game->LazyRead();
        slices.push_back({slice.textOffset, slice.textOffset + slice.textLength});
        if (!HoldsGameMatter(std::string_view(text).substr(slice.textOffset, slice.textLength), kind))
            Fail("a game was made from text that holds no property, tag or move", {},
                 text.substr(slice.textOffset, slice.textLength));
    }
    // Every byte is a game's, blank space, or named.
    if (const auto problems = byte_accounting::Unaccounted(text, slices, model.ErrorList.Faults()); !problems.empty())
        Fail("bytes of the text are neither read nor named", problems, text);
    if (split.games.empty())
        return false;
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
    ExpectLinearTime(MillisecondsSince(start), size, "a load read the text too slowly");
    ExpectSound(model, session.All(), "after reading the moves of every game");
    return true;
}

// Answers a save's questions as a player who wants the file written, and does
// not ask for the report of the readers' faults.
class SavingReporter : public Reporter {
public:
    MsgAnswer Report(const std::string& caption, const std::string&, MsgButtons buttons, MsgIcon) override
    {
        if (buttons != MsgButtons::YesNo && buttons != MsgButtons::YesNoCancel)
            return MsgAnswer::Ok;
        return caption == "SErrorList::Display()" ? MsgAnswer::No : MsgAnswer::Yes;
    }
};

// The collection's own save paths, through files as the editor saves them:
// the text is opened as a file, then saved with each game current in turn (in
// ECH the headers the current mark moves between are written anew) and with a
// tag edited; every save reads back to the same games and, once settled, writes
// the same bytes.
inline void ExpectSavesReadBack(const std::string& text, GameFileFormat kind)
{
    namespace fs = std::filesystem;
    static const fs::path folder = [] {
        const fs::path made = fs::temp_directory_path() / ("ulmar-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(made / "backup");
        return made;
    }();
    const fs::path file = folder / (kind == FormatECH ? "input.ech" : "input.pgn");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    SavingReporter reporter;
    GameModel model{reporter};
    NoLauncher launcher;
    GameCollection collection{model, launcher};
    collection.settings.backupFolder = folder / "backup";
    collection.settings.backupFileCount = 1;
    collection.settings.temporaryFolder = folder;
    // A text the load refuses (no game in it, or binary) has no saves to check.
    if (collection.ReLoad(file.string(), true)) {
        const std::vector<std::string> problems = save_round_trip::SaveRoundTrip(collection, 1);
        if (!problems.empty())
            Fail("the collection's saves do not read back", problems, text);
    }
    model.GameList.clear();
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
    if (!LoadWhole(session, std::move(text), kind))
        return;

    const std::string pgn = collection.Save_File(false, FormatPGN).value().text;
    const std::string ech = collection.Save_File(false, FormatECH).value().text;
    ExpectSound(model, session.All(), "after saving the collection");
    // Copied slices and the current game's XS mark differ from a fresh writing: no comparison.
    ReadBack(pgn, FormatPGN, "saved PGN collection read back", nullptr);
    ReadBack(ech, FormatECH, "saved ECH collection read back", nullptr);
}

// The input as the loading code sees a file's bytes.
inline int Run(const std::uint8_t* data, std::size_t size, GameFileFormat format)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    const std::string bytes = text;
    (void)DecodeGameFile(text);
    ReadAsImport(text, format);
    ReadAsLoad(std::move(text), format);
    if (SavePathsChecked())
        ExpectSavesReadBack(bytes, format == FormatECH ? FormatECH : FormatPGN);
    return 0;
}

} // namespace fuzz
