#pragma once

#include <string>
#include <vector>

// Every user action of the main window is a numbered command; menus, bars,
// keys and context menus refer to these numbers.
namespace Cmd {
enum : int {
    Load = 1146, ReLoad = 1150, Save = 1154, ExportRTF = 1156, SaveAs = 1166, Exit = 1184,
    ToolBar = 1174, NavigationBar = 1176,
    PreviousPosition = 1194, NextPosition = 1197, StartPosition = 1200, EndPosition = 1201,
    PrintAnchor = 1204, RemoveStoredPositions = 1216, ViewGameFile = 1254,
    About = 1262, WebPage = 1264, GameServer = 1266, Help = 1278, HelpChm = 1279,
    Flip = 1286, Rotate = 1288, Preferences = 1290, RotateAll = 1296,
    SizeUp = 1334, SizeDown = 1344, DeleteBranch = 1394, RemoveHigherBranching = 1402,
    RemoveLowerBranching = 1403, FindNextComment = 1404, FindPreviousComment = 1406,
    NeighbouringBranch = 1410, RemoveNeighbouringBranches = 1412, GameInformation = 1416,
    PositionalAdvantage = 1444, RateMove = 1446, GameResult = 1476, PrintDiagram = 1480,
    Coordinates = 1486, PreviewWindow = 1500, StoredPositionWindow = 1506,
    RemoveCommentsAllGames = 1507, NextJunction = 1624, PreviousJunction = 1626,
    MarkPrimary = 1628, GoToPrimary = 1630, PlayerStatistics = 1632, OpeningStatistics = 1634,
    AddGame = 1638, AddGameNewVariant = 1639, Compose = 1642, DeleteGame = 1644,
    CollectionDetails = 1650, Import = 1652, FirstGame = 1656, LastGame = 1658, NextGame = 1660,
    PreviousGame = 1662, NewCollection = 1664, UpEightGames = 1666, DownEightGames = 1668,
    PasteFEN = 1670, PasteECH = 1671, PastePGN = 1672, PasteWTF = 1673, CopyPGN = 1675,
    CopyECH = 1676, Export = 1678, CopyImage = 1690, SaveGIF = 1694, Truncate = 1696,
    UCIEngine = 1698, CopyASCII = 1702, CopyWord = 1704, DeleteCurrentMove = 1724,
    CycleBranchEndsForward = 1734, CycleBranchEndsBackward = 1735, RemoveCommentsCurrentGame = 1736,
    FindComment = 1757, BookmarkMovesToSquare = 1760, BookmarkMovesFromSquare = 1762,
    SetBookmark = 1764, DisplayBookmarks = 1766, DeleteAllBookmarks = 1770,
    ArrowLast = 1788, ArrowNext = 1790, ArrowVariations = 1792, CopyFEN = 1774,
    PaneAddDiagram = 1795, PaneRemoveDiagram = 1796, PaneRemoveComment = 1798,
    PaneRemoveBranch = 1799, PaneTruncate = 1800, PaneMakePrimary = 1801, PaneGameResult = 1806,
    PaneRateMove = 1808, PanePositionalAdvantage = 1810, PaneBookmark = 1812,
    TreeUpLine = 1824, TreeDownLine = 1834, TreeUpPage = 1844, TreeDownPage = 1854,
    TreeTop = 1864, TreeBottom = 1874,
    RecentFirst = 57616, RecentLast = 57630,
};
}

// One entry of a menu: a command with its text ("label\tkey"), a separator
// (command 0) or a popup (command -1) whose entries follow one level deeper.
struct MenuEntry {
    int depth;
    int command;
    const char* text;
    bool grayed = false;
};

// A key bound to a command, in Qt's portable key-sequence text.
struct Accelerator {
    const char* key;
    int command;
};

// The menu bar, in order.
const std::vector<MenuEntry>& MenuBar();
// The accelerators: the first entry that matches a key wins.
const std::vector<Accelerator>& Accelerators();
// Keys the main window takes before the accelerators.
const std::vector<Accelerator>& WindowKeys();
// The tool tip of a command, or empty.
std::string ToolTip(int command);
// The buttons of the tool bar and of the navigation bar (0 is a separator).
const std::vector<int>& ToolBarButtons();
const std::vector<int>& NavigationBarButtons();
// The text of Set Bookmark (1764) for a node that is or is not bookmarked.
const char* BookmarkCommandText(bool bookmarked);
// Whether this build offers a command at all (1639 exists only where a new variant can be chosen).
bool CommandOffered(int command);
