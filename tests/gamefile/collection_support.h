#pragma once

// A collection over a fresh game model, a folder of its own for every test, a
// fixed clock for backup names, and small collections of PGN and ECH text whose
// squares lie on every board.

#include "support/fixed_time.h"
#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/collection.h"
#include "notation/ech_writer.h"
#include "notation/notation_support.h"
#include "notation/pgn_writer.h"
#include "support/recording_launcher.h"
#include "support/recording_reporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace collection_test {

namespace fs = std::filesystem;
using notation_test::Placed;
using notation_test::ReadBytes;
using notation_test::Tree;
using notation_test::WriteBytes;

inline const std::string FixedStamp = "20220404 125213";

// A new empty folder under the system's temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder()
    {
        static std::atomic<int> serial{0};
        path_ = fs::temp_directory_path() /
                ("ulmar-coll-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + "-" +
                 std::to_string(std::time(nullptr)));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code error;
        // Folders a test made unreadable are opened again so that they can go.
        for (auto it = fs::recursive_directory_iterator(path_, error); !error && it != fs::end(it); it.increment(error))
            if (it->is_directory(error))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline std::string Bytes(const fs::path& file)
{
    std::string bytes;
    EXPECT_TRUE(ReadBytes(file, bytes)) << file;
    return bytes;
}

// Every entry of a folder by name, sorted; none when the folder does not exist.
inline std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The variant whose tag names this build's default game.
inline std::string DefaultVariantName()
{
    std::string name;
    SUlmar(DefaultVariant).GetVariantTagName(name);
    return name;
}

// The FEN of a position of Black men on `black` and White men on `white`, the
// rest empty, `side` to move: the root of a fixture whose moves must be played
// from a piece of the side to move onto an empty square on every board size.
inline std::string PlacedFEN(std::initializer_list<std::string_view> black,
                             std::initializer_list<std::string_view> white, char side = 'b')
{
    const std::string tag = notation_test::Placed(black, white, side); // [FEN "..."] and a line end
    const std::size_t open = tag.find('"') + 1;
    return tag.substr(open, tag.find('"', open) - open);
}

// The same position as an ECH header line: FN before XC is the root's position.
inline std::string PlacedFN(std::initializer_list<std::string_view> black,
                            std::initializer_list<std::string_view> white, char side = 'b')
{
    return "FN[" + PlacedFEN(black, white, side) + "]\r\n";
}

// Three PGN games with an unknown tag, odd spacing, a root comment, a variation,
// line ends of both kinds, and blank lines before the first game. Each places the
// men its moves take.
inline const std::string ThreePGNGames =
    "\r\n\r\n"
    "[Event \"First\"]\r\n[Black \"Ann\"]\r\n[White \"Bo\"]\r\n[Strange \"kept as it is\"]\r\n"
    "[FEN \"" + PlacedFEN({"a1", "d1"}, {"b3", "c3"}) + "\"]\r\n\r\n"
    "{Root note} 1. a1-a2   b3-b4 {a comment} ( 1... c3-c4 ) 2. d1-d2 1-0\r\n\r\n"
    "[Event \"Second\"]\n[Black \"Cy\"]\n[FEN \"" + PlacedFEN({"e1"}, {"e3"}) + "\"]\n\n"
    "{Second root}\n1. e1-e2\te3-e4  *\n\n\n"
    "[Event \"Third\"] [Black \"Di\"]\r\n[FEN \"" + PlacedFEN({"f1"}, {}) + "\"]\r\n\r\n1. f1-f2 0-1\r\n";

// One ECH game; `header` goes after the variant and size, `moves` before the closing bracket.
inline std::string ECHGame(const std::string& header, const std::string& moves)
{
    return "(\r\nGM[" + DefaultVariantName() + "]\r\nSZ[" + std::to_string(n) + "]\r\n" + header + "\r\n" + moves +
           ")";
}

// Three ECH games, the third marked current with XS; blanks between them. Each
// places the men its moves take (FN before XC is the root's position).
inline std::string ThreeECHGames()
{
    return ECHGame("PB[Ann]\r\nPW[Bo]\r\n" + PlacedFN({"a1"}, {"c3"}) + "XC[]\r\n\r\nC[root note]",
                   "B[aaab] W[cccd]\r\nC[a comment]\r\n") +
           "\r\n\r\n" +
           ECHGame("PB[Cy]\r\n" + PlacedFN({"e5"}, {"f6", "g7"}) + "XC[]",
                   "B[eeed]\r\n( W[ffge] )\r\n( W[gggf] )") +
           "\r\n  \r\n" +
           ECHGame("PB[Di]\r\n" + PlacedFN({"b2"}, {"d4"}) + "XS[]\r\nXC[]", "B[bbbc] W[dddc]") +
           "\r\n\r\n";
}

class CollectionTest : public ::testing::Test {
protected:
    CollectionTest()
    {
        coll.settings.backupFolder = temp / "data/Ulmar/Backup";
        coll.settings.temporaryFolder = temp / "tmp";
        fs::create_directories(coll.settings.temporaryFolder);
        coll.clock = [] { return FixedTime(); };
        coll.addRecentFile = [this](const std::string& name) { recent.push_back(name); };
    }

    fs::path Write(const std::string& name, const std::string& bytes)
    {
        const fs::path file = temp / name;
        fs::create_directories(file.parent_path());
        WriteBytes(file, bytes);
        return file;
    }

    // Writes the text to a file of that name and loads it.
    fs::path Load(const std::string& name, const std::string& bytes)
    {
        const fs::path file = Write(name, bytes);
        EXPECT_TRUE(coll.ReLoad(file.string())) << name;
        return file;
    }

    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (const auto& box : reporter.boxes)
            captions.push_back(box.caption);
        return captions;
    }

    const RecordingReporter::Box* BoxCaptioned(const std::string& caption) const
    {
        for (const auto& box : reporter.boxes)
            if (box.caption == caption)
                return &box;
        return nullptr;
    }

    // Saves the loaded collection unchanged with the game at the place current.
    bool SaveWithCurrent(std::size_t current)
    {
        if (!coll.SelectGame(current))
            return false;
        coll.MarkModified();
        return coll.CmSave();
    }

    // The root's comment of the game at the place, read whole first.
    std::optional<std::string> RootComment(std::size_t game)
    {
        coll.LoadGrid(*coll.Game(game), int(game + 1));
        const auto comment = GetComment(model, coll.Game(game)->Root());
        if (!comment)
            return std::nullopt;
        return std::string(*comment);
    }

    static std::size_t Count(const std::string& text, const std::string& what)
    {
        std::size_t count = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++count;
        return count;
    }

    // The position at the current game's current node, as the window shows it.
    Board Shown() const
    {
        Board board{};
        PositionAtNode(*coll.CurrentGame(), coll.CurrentGame()->Current(), board);
        return board;
    }

    std::string Slice(const SGridFrame& game) const
    {
        return coll.KeptText()->substr(game.LazyRead().textOffset, game.LazyRead().textLength);
    }

    std::vector<std::string> Blacks() const
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < coll.GameCount(); ++i)
            names.emplace_back(coll.Game(i)->Tags()[SSGFDetails::Black]);
        return names;
    }

    // Enters one move after the game's current node as a reader does (trusted).
    SMoveNode* EnterTrusted(SGridFrame& game, const std::string& from, const std::string& to)
    {
        const int a = notation_test::SquareOf(from), b = notation_test::SquareOf(to);
        Board board;
        PositionAtNode(game, game.Current(), board);
        const Side side = SideAfter(game.Current());
        return game.EnterMove(board, {ColumnOf(a), RowOf(a), ColumnOf(b), RowOf(b), {}}, EntryPgn, side).Taken()
                   ? game.Current()
                   : nullptr;
    }

    TempFolder temp;
    RecordingReporter reporter;
    RecordingLauncher launcher;
    GameModel model{reporter};
    GameCollection coll{model, launcher}; // after the model it uses
    std::vector<std::string> recent;
};

} // namespace collection_test
