#pragma once

// What a fuzz input goes through, for either reader: the text is read as an
// import does (every game in full) and as a load does (the first game in full,
// the rest header-only, then each game's moves on its own), and every game read
// is saved again in both formats and that text read once more. Sanitizers catch
// memory faults; a broken move tree or node index aborts with its violations.
// A saved text must also read back to the same text (ULMAR_FUZZ_ROUNDTRIP=0
// leaves that check out).

#include "foundation/file_launcher.h"
#include "foundation/reporter.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/collection.h"
#include "gamefile/file_format.h"
#include "gamefile/game_split.h"
#include "support/collection_stand_in.h"
#include "notation/ech_writer.h"
#include "notation/pgn_writer.h"
#include "game/tree_invariants.h"
#include "support/quiet_doubles.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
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

inline bool RoundTripChecked()
{
    static const bool on = [] {
        const char* value = std::getenv("ULMAR_FUZZ_ROUNDTRIP");
        return !value || *value != '0';
    }();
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
    auto games = session.collection.ReadGames(text, format, "fuzz");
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
    SplitGames split = SplitIntoGames(model, text, kind, "fuzz", GameSplit::Lazy);
    std::vector<std::unique_ptr<SGridFrame>>& games = split.games;
    if (games.empty())
        return;
    model.GameList.clear();
    for (auto& game : games)
        model.GameList.push_back(std::move(game));
    const int marked = split.marked ? collection.GetGameNumber(split.marked) : 0;
    CollectionStandIn::KeepText(collection, std::move(text), kind, marked ? std::size_t(marked - 1) : 0);
    ExpectSound(model, session.All(), "after the header-only load");

    for (std::size_t i = 0; i < model.GameList.size(); ++i)
        collection.LoadGrid(*model.GameList[i], int(i + 1));
    ExpectSound(model, session.All(), "after reading the moves of every game");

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
    CleanGameText(text);
    ReadAsImport(text, format);
    ReadAsLoad(std::move(text), format);
    return 0;
}

} // namespace fuzz
