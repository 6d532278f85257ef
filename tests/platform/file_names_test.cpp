/*
 * Checks the conversion between file name bytes and Qt text, and how a name picked in a dialog is
 * turned back into bytes. Valid UTF-8 names round-trip unchanged. For a name Qt cannot read,
 * ChosenFileName recovers the bytes of the name that was shown.
 */
#include "platform/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What Qt makes of a name of Latin-1 bytes: each byte it cannot read is U+FFFD.
const char* const ForeignFile = "/games/caf\xe9-\xff.pgn";
const QString ForeignFileShown = QString::fromUtf8("/games/caf\xef\xbf\xbd-\xef\xbf\xbd.pgn");
const char* const ForeignFolderFile = "/d\xe9/games.pgn";

TEST(FileNames, UnicodeNamesAreTheirUtf8Bytes)
{
    EXPECT_EQ(FileNameBytes(QString::fromUtf8("/tmp/caf\xc3\xa9.pgn")), "/tmp/caf\xc3\xa9.pgn");
    EXPECT_EQ(FileNameText("/tmp/caf\xc3\xa9.pgn"), QString::fromUtf8("/tmp/caf\xc3\xa9.pgn"));
    EXPECT_EQ(FileNameText(ForeignFile), ForeignFileShown) << "shown readably";
}

TEST(FileNames, AChosenNameKeepsTheBytesOfTheNameShown)
{
    const struct {
        const char* chosen; // as UTF-8
        std::string shown;
        std::string name;
    } cases[] = {
        {"/games/caf\xef\xbf\xbd-\xef\xbf\xbd.pgn", ForeignFile, ForeignFile},
        {"/d\xef\xbf\xbd/games.pgn", ForeignFolderFile, ForeignFolderFile},
        {"/games/other.pgn", ForeignFile, "/games/other.pgn"},
        {"/games/caf\xef\xbf\xbd.pgn", "/games/caf\xe9.pgn", "/games/caf\xe9.pgn"},
        {"/games/caf\xef\xbf\xbd.pgn", "/games/caf\xe8.pgn", "/games/caf\xe8.pgn"},
        {"/games/caf\xef\xbf\xbd.pgn", "", "/games/caf\xef\xbf\xbd.pgn"},
        {"/games/caf\xc3\xa9.pgn", "/games/caf\xc3\xa9.pgn", "/games/caf\xc3\xa9.pgn"},
    };
    // When the chosen text equals the text of the shown name, the shown bytes are returned,
    // whichever unreadable byte stood there. When there is no shown name, or another name was
    // chosen, the chosen text's UTF-8 bytes are the name.
    for (const auto& c : cases)
        EXPECT_EQ(ChosenFileName(QString::fromUtf8(c.chosen), c.shown), c.name) << c.chosen << " / " << c.shown;
}

} // namespace
