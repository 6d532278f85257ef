#pragma once

// A collection saved again and again through its own save command, as a player
// saves it: with another game current each time, and with a tag edited. Every
// save is read back; the games must come back as they were saved, and once the
// file has settled a save of the same kind must write the same bytes.

#include "game/grid_frame.h"
#include "game/tag_record.h"
#include "gamefile/collection.h"
#include "notation/ech_writer.h"

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace save_round_trip {

// Every game whole, as the ECH writer gives it, which holds all a game holds.
// Reads the games that were not read yet.
inline std::vector<std::string> GamesOf(GameCollection& collection)
{
    std::vector<std::string> games;
    for (std::size_t i = 0; i < collection.GameCount(); ++i) {
        SGridFrame& game = *collection.Game(i);
        collection.LoadGrid(game, int(i + 1));
        std::string text;
        WriteECH(game, text, false);
        games.push_back(std::move(text));
    }
    return games;
}

inline std::string FileBytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The round trip of the collection's file (it must have one and be unmodified,
// and its settings a backup folder of its own: every save makes a backup):
// what went wrong, nothing when all went well. `rounds` saves of each kind
// after the file has settled. A fuzzer writes its input to a file, opens it
// with ReLoad and calls this.
inline std::vector<std::string> SaveRoundTrip(GameCollection& collection, int rounds = 2)
{
    std::vector<std::string> problems;
    const std::string file = collection.LoadedFileName();
    if (file.empty() || !collection.ReLoad(file, true))
        return {"the collection has no file to read"};
    const std::size_t count = collection.GameCount();
    auto reload = [&](const std::string& after) {
        if (!collection.ReLoad(file, true) || collection.GameCount() != count) {
            problems.push_back("the file does not read back after " + after);
            return false;
        }
        return true;
    };
    auto save = [&](const std::string& what) {
        collection.MarkModified();
        if (!collection.CmSave()) {
            problems.push_back("the save " + what + " failed");
            return false;
        }
        return true;
    };

    // The current game moves on by one game at each save. A whole turn
    // through the games lets every header settle; the turns after it write
    // what the one before wrote.
    const std::vector<std::string> games = GamesOf(collection);
    std::vector<std::string> turn;
    for (int round = 0; round <= rounds; ++round) {
        std::vector<std::string> written;
        for (std::size_t step = 0; step < count; ++step) {
            const std::string what = "with game " + std::to_string((collection.CurrentIndex() + 1) % count + 1) +
                                     " made current (turn " + std::to_string(round + 1) + ")";
            if (!reload("the save before") || !collection.SelectGame((collection.CurrentIndex() + 1) % count) ||
                !save(what) || !reload(what))
                return problems;
            if (GamesOf(collection) != games)
                problems.push_back("the games read back differ after the save " + what);
            written.push_back(FileBytes(file));
        }
        if (round > 0 && written != turn)
            problems.push_back("the file changed again in turn " + std::to_string(round + 1));
        turn = std::move(written);
    }

    // A tag of the game after the current one, which the load left unread,
    // takes one of two values in turn.
    const std::size_t edited = (collection.CurrentIndex() + 1) % count;
    std::vector<std::string> saves;
    for (int round = 0; round < 2 * (rounds + 1); ++round) {
        const std::string value = round % 2 ? "Elsewhere" : "Somewhere";
        const std::string what = "with the Site of game " + std::to_string(edited + 1) + " edited to " + value;
        // What the games are once the tag is edited, read in memory.
        if (!reload("the save before"))
            return problems;
        collection.Game(edited)->EditTag(SSGFDetails::Site, value);
        const std::vector<std::string> expected = GamesOf(collection);
        if (!reload("the save before"))
            return problems;
        collection.Game(edited)->EditTag(SSGFDetails::Site, value);
        if (!save(what) || !reload(what))
            return problems;
        if (GamesOf(collection) != expected)
            problems.push_back("the games read back differ after the save " + what);
        saves.push_back(FileBytes(file));
        if (round >= 2 && saves[std::size_t(round)] != saves[std::size_t(round) - 2])
            problems.push_back("the file changed again after the save " + what);
    }
    return problems;
}

} // namespace save_round_trip
