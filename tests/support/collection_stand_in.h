#pragma once

// What a test (or the fuzz driver) sets on a collection that its operations
// reach only through files and dialogs: a window left with nothing to save, a
// collection named without a load, a text taken without a file.

#include "gamefile/collection.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

struct CollectionStandIn {
    // Nothing to save: the window closes without asking.
    static void SetUnmodified(GameCollection& collection) { collection.modified_ = false; }
    static void SetLoadedFileName(GameCollection& collection, std::string fileName)
    {
        collection.loadedFileName_ = std::move(fileName);
    }
    // The model's games are slices of the text, as a load leaves them; the game at the place is current.
    static void KeepText(GameCollection& collection, std::string text, GameFileFormat format, std::size_t current)
    {
        collection.format_ = format;
        collection.keptText_ = std::move(text);
        collection.currentIndex_ = current;
    }
    // The game the text marked as its current one (ECH's XS), as a load notes it.
    static void SetLoadedCurrentGame(GameCollection& collection, std::int32_t id)
    {
        collection.loadedCurrentGameId_ = id;
    }
};
