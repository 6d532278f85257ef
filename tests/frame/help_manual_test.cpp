// The manual that F1 opens is written from res/manual: it must name every
// command of the menu bar with the key the menu shows for it.

#include "frame/command_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ManualSourceText()
{
    const char* data = std::getenv("ULMAR_TEST_DATA"); // tests/data of the source tree
    if (!data)
        return {};
    std::ifstream in(std::filesystem::path(data).parent_path().parent_path() / "res" / "manual" / "ulmar.md",
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "Go to &Start Position\tHome" as the manual's table writes it: "| Go to Start Position | Home |".
std::string ManualRowOf(const char* menuText)
{
    std::string label, key;
    const std::string text(menuText);
    const std::size_t tab = text.find('\t');
    for (char c : text.substr(0, tab))
        if (c != '&')
            label += c;
    if (tab != std::string::npos)
        for (char c : text.substr(tab + 1))
            if (!(c == ' ' && !key.empty() && key.back() == ' '))
                key += c;
    return "| " + label + " | " + key + (key.empty() ? "|" : " |");
}

TEST(HelpManual, NamesEveryMenuCommandWithItsKey)
{
    const std::string manual = ManualSourceText();
    ASSERT_FALSE(manual.empty()) << "res/manual/ulmar.md beside the tests' data";
    int named = 0;
    for (const MenuEntry& entry : MenuBar()) {
        if (entry.command <= 0 || entry.command == Cmd::RecentFirst)
            continue;
        const std::string row = ManualRowOf(entry.text);
        EXPECT_NE(manual.find(row), std::string::npos) << row;
        ++named;
    }
    EXPECT_GT(named, 80);
    // The two texts the bookmark and diagram items take on a marked move are named as well.
    for (const char* text : {"Remove &Bookmark\tAlt+F2", "Remove Print &Diagram\tCtrl+D"})
        EXPECT_NE(manual.find(ManualRowOf(text)), std::string::npos) << text;
}

TEST(HelpManual, NamesTheKeysOfAPlayerWithoutAMouse)
{
    const std::string manual = ManualSourceText();
    ASSERT_FALSE(manual.empty());
    EXPECT_NE(manual.find("press Tab on the board"), std::string::npos) << "the comment pane's key";
    EXPECT_NE(manual.find("Ctrl+Return accepts the text"), std::string::npos) << "the text import dialogs' key";
}

} // namespace
