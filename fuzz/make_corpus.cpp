// Writes the seed corpus of the fuzz targets: each given game file as it is,
// and its games written again by the editor's writers in every PGN layout and
// as ECH, one file per distinct text.
//   make_corpus PGN_FOLDER ECH_FOLDER FILE...

#include "fuzz_driver.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Each text once: the test files hold the same games in several layouts.
void Save(const fs::path& file, const std::string& text)
{
    static std::set<std::string> saved;
    if (!saved.insert(text).second)
        return;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: make_corpus PGN_FOLDER ECH_FOLDER FILE...\n";
        return 2;
    }
    const fs::path pgnFolder = argv[1], echFolder = argv[2];
    fs::create_directories(pgnFolder);
    fs::create_directories(echFolder);
    for (int i = 3; i < argc; ++i) {
        const fs::path source = argv[i];
        std::ifstream in(source, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string text = bytes.str();
        (void)DecodeGameFile(text);
        const GameFileFormat format = GetFileFormat(text) == FormatECH ? FormatECH : FormatPGN;
        const std::string stem = source.stem().string();
        Save((format == FormatECH ? echFolder : pgnFolder) / (stem + "." + (format == FormatECH ? "ech" : "pgn")),
             text);

        fuzz::Session session;
        auto games = session.collection.ReadGames(text, format, source.string());
        std::string ech;
        for (std::size_t g = 0; g < games.size(); ++g)
            WriteECH(*games[g], ech, g == 0);
        Save(echFolder / ("w_" + stem + ".ech"), ech);
        // Every layout with the '%' lines; the long layout also plain, and with symbols on one line.
        const int writings[][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {2, 0}, {2, 7}};
        for (const auto& [layout, flags] : writings) {
            PGNExportOptions options;
            options.format = static_cast<PGNFormat>(layout);
            options.extensions = flags & 1;
            options.symbols = (flags >> 1) & 1;
            options.oneLine = (flags >> 2) & 1;
            std::string pgn;
            for (const auto& game : games)
                WritePGN(*game, pgn, options);
            Save(pgnFolder / ("w_" + stem + "_f" + std::to_string(layout) + "_o" + std::to_string(flags) + ".pgn"), pgn);
        }
        std::cout << source.filename().string() << ": " << games.size() << " games\n";
    }
    return 0;
}
