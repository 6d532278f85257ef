/*
 * Holds the main window's command tables: the menu bar as a flat list of depth-tagged entries, the
 * accelerator keys, two keys the window takes first, tool tips by command number, and the button
 * order of the two bars. MenuBar and Accelerators filter their tables through CommandOffered once,
 * on their first call, and keep the result in a function-local static, so every later call returns
 * the same vector. The other accessors hand out their tables unfiltered, and ToolTip looks a
 * number up in the map.
 */
#include "frame/command_table.h"

#include "foundation/board_size.h"

#include <algorithm>
#include <map>

namespace {

// MenuEntry command values that are not commands: a popup opens a submenu whose entries follow at
// depth plus one, and a separator draws a line; every real command number in these tables is
// positive, so neither value can clash with one.
constexpr int Popup = -1;
constexpr int Separator = 0;

// Where a key of the accelerator table meets a menu mnemonic, the key wins: the
// File menu's mnemonic is therefore I (Alt+F pastes a FEN string).
const std::vector<MenuEntry> TheMenuBar = {
    {0, Popup, "F&ile and Export"},
    {1, 1146, "&Load File\tCtrl+O"},
    {1, 1150, "&ReLoad\tCtrl+L"},
    {1, 1154, "Save\tCtrl+S", true},
    {1, 1166, "Save &As\tCtrl+A"},
    {1, 1156, "&Export the Current Game ( RTF File )\tCtrl+R"},
    {1, 1678, "&Export the Current Game\tCtrl+X"},
    {1, Separator, ""},
    {1, 57616, "Recent File"},
    {1, Separator, ""},
    {1, 1184, "E&xit\tAlt+F4"},

    {0, Popup, "&Collections"},
    {1, 1664, "Start a new &Collection\tCtrl+E"},
    {1, 1638, "Add a new Game\tCtrl+N"},
    {1, 1639, "Add a new Game. New Variant\tCtrl+T"},
    {1, 1671, "Paste Game(s) from ECH Text\tAlt+E"},
    {1, 1670, "Paste Game from a &FEN String\tAlt+F"},
    {1, 1672, "Paste Game(s) from PGN Text\tAlt+P"},
    {1, Separator, ""},
    {1, 1644, "&Delete Current Game\tCtrl+Delete"},
    {1, 1652, "&Import File(s)\tCtrl+Insert"},
    {1, 1650, "&Display Games in Collection\tF6"},
    {1, Separator, ""},
    {1, 1656, "Go to &First Game\tCtrl+Home"},
    {1, 1658, "Go to &Last Game\tCtrl+End"},
    {1, 1662, "Go to &Previous Game\tCtrl+Left"},
    {1, 1660, "Go to &Next Game\tCtrl+Right"},
    {1, 1666, "Go &Up Eight Games\tCtrl+PageUp"},
    {1, 1668, "Go &Down Eight Games\tCtrl+PageDown"},

    {0, Popup, "&Actions"},
    {1, 1642, "&Compose a Game Position\tCtrl+C"},
    {1, 1480, "Add a Print &Diagram\tCtrl+D"},
    {1, 1254, "&View Game File\tCtrl+V"},
    {1, Separator, ""},
    {1, Popup, "Export Game &Position ..."},
    {2, 1694, "Save Board Position as GIF &Image\tCtrl+F"},
    {2, 1690, "Copy &BMP Image to Clipboard\tCtrl+G"},
    {2, 1702, "Copy &ASCII to Clipboard\tShift+Ctrl+A"},
    {2, 1774, "Copy &FEN String to Clipboard\tShift+Ctrl+F"},
    {2, 1704, "Copy to Clipboard ( MS &Word Format )\tShift+Ctrl+U"},
    {1, 1676, "Copy &ECH Text to Clipboard\tShift+Ctrl+E"},
    {1, 1675, "Copy &PGN Text to Clipboard\tShift+Ctrl+P"},
    {1, Separator, ""},
    {1, 1476, "Add a &Game Result\tShift+Ctrl+G"},
    {1, 1446, "Rate the Game &Move\tShift+Ctrl+M"},
    {1, 1444, "Rate the Positional &Advantage\tShift+Ctrl+V"},
    {1, Separator, ""},
    {1, 1634, "Show &Openings Statistics\tF7"},
    {1, 1632, "Show &Player Statistics\tF8"},
    {1, 1416, "&Game Information\tF9"},
    {1, Separator, ""},
    {1, 1736, "Remove all &Comments in Current Game"},
    {1, 1507, "Remove all &Comments from all Games"},
    {1, 1724, "Delete Current Move\tDelete"},
    {1, Separator, ""},
    {1, 1394, "&Delete Branch\tCtrl+Alt+D"},
    {1, 1402, "Remove &Higher Branching\tCtrl+Alt+H"},
    {1, 1403, "Remove &Lower Branching\tCtrl+Alt+L"},
    {1, 1696, "&Truncate\tCtrl+Alt+T"},
    {1, 1412, "&Remove Neighbouring Branches\tCtrl+Alt+X"},

    {0, Popup, "&Ulmar"},
    {1, 1673, "Paste Ulmar Game from WTF Text\tShift+Ctrl+T"},
    {1, Separator, ""},
    {1, 1296, "Rotate All\tShift+Ctrl+J"},
    {1, 1286, "Flip\tShift+Ctrl+F11"},
    {1, 1288, "Rotate\tShift+Ctrl+F12"},

    {0, Popup, "&Navigations"},
    {1, 1194, "&Previous Position\tLeft,  F11"},
    {1, 1197, "&Next Position\tRight,  F12"},
    {1, Separator, ""},
    {1, 1200, "Go to &Start Position\tHome"},
    {1, 1201, "Go to &End Position\tEnd"},
    {1, 1626, "Go to &Previous Junction\tPageUp"},
    {1, 1624, "Go to &Next Junction\tPageDown"},
    {1, 1410, "Go to &Neighbouring Branch\tBackSpace"},
    {1, Separator, ""},
    {1, 1757, "&Find Comment\tCtrl+Alt+C"},
    {1, 1404, "Find &Next Comment\tCtrl+Alt+N"},
    {1, 1406, "Find &Previous Comment\tCtrl+Alt+P"},
    {1, Separator, ""},
    {1, 1735, "Cycle through Branch &Ends - Rev\tCtrl+Alt+E"},
    {1, 1734, "Cycle through Branch &Ends - Fwd\tCtrl+Alt+F"},

    {0, Popup, "&Bookmarks"},
    {1, 1764, "Set &Bookmark\tAlt+F2"},
    {1, 1770, "Delete &all Bookmarks"},
    {1, 1766, "&Display Bookmarks\tF2"},
    {1, Separator, ""},
    {1, 1628, "Mark Current Position as &Primary\tAlt+F3"},
    {1, 1630, "&Go to Primary Position\tF3"},
    {1, Separator, ""},
    {1, 1216, "Remove all Stored ( Ctrl+n ) Positions"},

    {0, Popup, "&Options"},
    {1, 1174, "&Tool bar"},
    {1, 1176, "&Navigation bar"},
    {1, Separator, ""},
    {1, 1824, "&Game Tree up one Line\tAlt+Up"},
    {1, 1834, "&Game Tree down one Line\tAlt+Down"},
    {1, 1844, "&Game Tree up one Page\tAlt+PageUp"},
    {1, 1854, "&Game Tree down one Page\tAlt+PageDown"},
    {1, 1864, "&Game Tree to Top\tAlt+Home"},
    {1, 1874, "&Game Tree to Bottom\tAlt+End"},
    {1, Separator, ""},
    {1, 1334, "Size &Up\tShift+Ctrl+Right"},
    {1, 1344, "Size &Down\tShift+Ctrl+Left"},
    {1, Separator, ""},
    {1, 1500, "&Preview Window\tShift+Ctrl+F4"},
    {1, 1506, "&Stored Position\tShift+Ctrl+F6"},
    {1, Separator, ""},
    {1, 1290, "User &Preferences\tShift+Ctrl+O"},
    {1, 1486, "Display A-H,1-8"},
    {1, 1788, "Arrow &Previous Moves"},
    {1, 1790, "Arrow &Next Moves"},
    {1, 1792, "Arrow &Variations"},

    {0, Popup, "&Help"},
    {1, 1278, "Help Contents\tF1"},
    {1, 1279, "Morvane Help ( CHM )"},
    {1, 1264, "Ulmar &Web Page"},
    {1, 1266, "&Vashtel Game Server for Chess, Viking Tafl"},
    {1, 1262, "&About"},
};

// The accelerator table with the keys made to agree with the menu texts:
// Ctrl+Alt+E and Ctrl+Alt+F follow their labels, Ctrl+Shift+F6 reaches 1506,
// and F8, Ctrl+Home and Ctrl+End work as their menu items say.
const std::vector<Accelerator> TheAccelerators = {
    {"Ctrl+C", 1642}, {"Ctrl+D", 1480}, {"Ctrl+E", 1664}, {"Ctrl+F", 1694}, {"Ctrl+G", 1690},
    {"Ctrl+L", 1150}, {"Ctrl+N", 1638}, {"Ctrl+O", 1146}, {"Ctrl+R", 1156}, {"Ctrl+S", 1154},
    {"Ctrl+T", 1639}, {"Ctrl+V", 1254}, {"Ctrl+W", 1438}, {"Ctrl+Y", 1716}, {"Alt+E", 1671},
    {"Alt+F", 1670}, {"Alt+P", 1672}, {"Ctrl+Alt+C", 1757}, {"Ctrl+Alt+D", 1394}, {"Ctrl+Alt+E", 1735},
    {"Ctrl+Alt+F", 1734}, {"Ctrl+Alt+H", 1402}, {"Ctrl+Alt+L", 1403}, {"Ctrl+Alt+N", 1404},
    {"Ctrl+Alt+P", 1406}, {"Ctrl+Alt+T", 1696}, {"Ctrl+Alt+X", 1412}, {"Ctrl+Shift+A", 1702},
    {"Ctrl+Shift+C", 1640}, {"Ctrl+Shift+E", 1676}, {"Ctrl+Shift+F", 1774}, {"Ctrl+Shift+G", 1476},
    {"Ctrl+Shift+H", 1677}, {"Ctrl+Shift+J", 1296}, {"Ctrl+Shift+M", 1446}, {"Ctrl+Shift+O", 1290},
    {"Ctrl+Shift+P", 1675}, {"Ctrl+Shift+T", 1673}, {"Ctrl+Shift+U", 1704}, {"Ctrl+Shift+V", 1444},
    {"Ctrl+Shift+Y", 1980}, {"Ctrl+Shift+F11", 1286}, {"Ctrl+Shift+F12", 1288},
    {"F1", 1278}, {"F2", 1766}, {"Alt+F2", 1764}, {"F3", 1630}, {"Alt+F3", 1628}, {"Ctrl+Shift+F4", 1500},
    {"Ctrl+Shift+F6", 1506}, {"F6", 1650}, {"F7", 1634}, {"F8", 1632}, {"F9", 1416}, {"F11", 1194},
    {"F12", 1197}, {"Backspace", 1410}, {"Ctrl+Del", 1644}, {"Ctrl+Ins", 1652}, {"Alt+Up", 1824},
    {"Alt+Down", 1834}, {"Ctrl+Left", 1662}, {"Ctrl+Right", 1660}, {"Ctrl+Shift+Left", 1344},
    {"Ctrl+Shift+Right", 1334}, {"PgUp", 1626}, {"PgDown", 1624}, {"Alt+PgUp", 1844},
    {"Alt+PgDown", 1854}, {"Ctrl+PgUp", 1666}, {"Ctrl+PgDown", 1668}, {"Home", 1200}, {"End", 1201},
    {"Alt+Home", 1864}, {"Alt+End", 1874}, {"Ctrl+Home", 1656}, {"Ctrl+End", 1658},
};

// Ctrl+A and Ctrl+X are taken before the table (a text field with the focus
// keeps its own select-all and cut).
const std::vector<Accelerator> TheWindowKeys = {{"Ctrl+A", 1166}, {"Ctrl+X", 1678}};

// Tool tips by command number; the map also covers commands that are on no menu, such as 1636 and
// 1698, and lacks some that are, such as 1166, for which ToolTip returns an empty string.
const std::map<int, const char*> ToolTips = {
    {1146, "Open Game File"}, {1150, "Reload Game File"}, {1154, "Save File"}, {1156, "Export Game as RTF"},
    {1184, "Exit"}, {1194, "Previous Position"}, {1197, "Next Position"}, {1200, "First Position"},
    {1201, "End Position"}, {1254, "View Game File"}, {1264, "Web Page"}, {1278, "Help"},
    {1286, "Reverse Board"}, {1290, "Settings"}, {1416, "Edit Game Details"},
    {1438, "Get Opening Classification"}, {1444, "Positional Advantage"}, {1446, "Rate the Game Move"},
    {1476, "Add a Game Result"}, {1486, "A-H, 1-8 Co-ordinates"}, {1488, "Enable Pre-Comment"},
    {1628, "Set Primary Position"}, {1630, "Go to Primary Position"}, {1632, "Player Statistics"},
    {1634, "Opening Statistics"}, {1636, "Event Statistics"}, {1638, "Add Game to Collection"},
    {1639, "Add Game to Collection. New parameters"}, {1640, "Copy Game in Collection"}, {1642, "Compose"},
    {1644, "Delete Game from Collection"}, {1650, "Display Collection List"}, {1652, "Import Game File(s)"},
    {1656, "First Game"}, {1658, "Last Game"}, {1660, "Next Game"}, {1662, "Previous Game"},
    {1664, "New Collection"}, {1670, "Import New Game as FEN String"}, {1672, "Paste PGN Text into Collection"},
    {1673, "Paste WTF Text into Collection"}, {1675, "Copy PGN Text to Clipboard"},
    {1688, "Copy Image of Ketu Board to Clipboard"}, {1690, "Copy BMP Image to Clipboard"},
    {1694, "Create GIF Image"}, {1698, "Run UCI Engine"}, {1716, "Openings Explorer"}, {1757, "Find Comment"},
    {1764, "Set / Unset Bookmark"}, {1766, "Bookmarks"}, {1774, "Copy FEN String to Clipboard"},
};

// Tool bar buttons from left to right, where 0 is a separator as in MenuEntry; the list does not
// pass through CommandOffered.
const std::vector<int> TheToolBar = {1638, 1146, 1154, 1150, 1664, 1652, 1644, 0,    1156, 0,    1672, 1675,
                                     1670, 1774, 1694, 1690, 0,    1642, 1416, 1254, 0,    1650, 1632, 0,
                                     1476, 1446, 1444, 1628, 1764, 0,    1290, 1486, 0,    1278, 1264};

// Navigation bar groups, split by 0: first, last, previous and next game; start, end, previous and
// next position; primary position and bookmarks; find comment.
const std::vector<int> TheNavigationBar = {1656, 1658, 1662, 1660, 0, 1200, 1201, 1194, 1197, 0, 1630, 1766, 0, 1757};

} // namespace

// Both texts keep the B mnemonic and the Alt+F2 hint of entry 1764 in TheMenuBar, so only the verb
// changes with the bookmark state.
const char* BookmarkCommandText(bool bookmarked)
{
    return bookmarked ? "Remove &Bookmark\tAlt+F2" : "Set &Bookmark\tAlt+F2";
}

// Every command is offered except 1639 when n equals 7; popups (-1) and separators (0) always
// pass.
bool CommandOffered(int command) { return command != 1639 || n != 7; }

const std::vector<MenuEntry>& MenuBar()
{
    // Built once, on the first call; C++ makes the initialisation of a function-local static run
    // exactly once even if calls race, and the vector lives until the program ends, so the
    // returned reference stays valid.
    static const std::vector<MenuEntry> menu = [] {
        std::vector<MenuEntry> offered;
        // Only entries for 1639 can be dropped, so when n is 7 the Collections popup loses its
        // third item, "Add a new Game. New Variant", and every other entry keeps its order and
        // depth.
        std::copy_if(TheMenuBar.begin(), TheMenuBar.end(), std::back_inserter(offered),
                     [](const MenuEntry& e) { return CommandOffered(e.command); });
        return offered;
    }();
    return menu;
}

const std::vector<Accelerator>& Accelerators()
{
    // Filtered the same way and on the same terms as the menu, so a key and its menu item come and
    // go together.
    static const std::vector<Accelerator> keys = [] {
        std::vector<Accelerator> offered;
        // Ctrl+T is the only key bound to 1639, so when that command is dropped Ctrl+T has no
        // binding in this list.
        std::copy_if(TheAccelerators.begin(), TheAccelerators.end(), std::back_inserter(offered),
                     [](const Accelerator& a) { return CommandOffered(a.command); });
        return offered;
    }();
    return keys;
}

// Returned unfiltered: neither Ctrl+A (1166) nor Ctrl+X (1678) is 1639, so CommandOffered would
// keep both anyway.
const std::vector<Accelerator>& WindowKeys() { return TheWindowKeys; }

std::string ToolTip(int command)
{
    // Looked up by number rather than by position in the table, so the map's order does not
    // matter; 1146, for example, yields "Open Game File".
    const auto it = ToolTips.find(command);
    // The stored const char* is copied into the returned std::string, and an unknown number gives
    // an empty string rather than a failure.
    return it == ToolTips.end() ? "" : it->second;
}

// Like the navigation bar below, returned as written; whoever builds the bars must treat each 0 as
// a separator and not as a command.
const std::vector<int>& ToolBarButtons() { return TheToolBar; }
const std::vector<int>& NavigationBarButtons() { return TheNavigationBar; }
