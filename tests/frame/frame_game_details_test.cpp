// Game information (F9) through the main window: what marks the game and the
// collection, and tags typed in the dialog surviving save and reload in both
// file formats and both encodings.

#include "app/application.h"
#include "support/collection_stand_in.h"
#include "dialogs/game_details_dialog.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "support/modal_script.h"
#include "game/grid_frame.h"
#include "support/window_fixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Drives the game information dialog through the main window's F9 command. Open writes the given
// bytes to a file in the test folder, loads it, reads it again through the window and clears the
// modified mark, so each check starts from an unmodified collection. EditTags arms a script that
// edits and accepts the dialog once it is modal, then runs the command. The tests judge the result
// by the current game's tags, its state flags and the collection's modified mark.
class FrameGameDetailsTest : public WindowFixture {
protected:
    FrameGameDetailsTest() : WindowFixture({.folder = "ulmar_details", .size = {1000, 700}}) {}

    // A collection file of these bytes, loaded as the open collection.
    void Open(const std::string& name, const std::string& bytes)
    {
        const fs::path file = folder / name;
        std::ofstream(file, std::ios::binary) << bytes;
        frame().Collection().Load(file.string(), true);
        frame().RunCommand(Cmd::ReLoad);
        // Cleared after both reads, so any mark a check finds comes from the edit that follows.
        CollectionStandIn::SetUnmodified(frame().Collection());
    }
    // F9, with the dialog edited by `edit` and accepted.
    void EditTags(std::function<void(SDlgGameDetails&)> edit)
    {
        // The script is armed before RunCommand, and the edit is applied before accept.
        WhenModal<SDlgGameDetails>([edit](SDlgGameDetails& dialog) {
            edit(dialog);
            dialog.accept();
        });
        frame().RunCommand(Cmd::GameInformation);
    }
};

TEST_F(FrameGameDetailsTest, OnlyAChangeMarksTheGameAndTheCollection)
{
    Open("one.pgn", "[Event \"Spring Open\"]\r\n[Black \"Ann\"]\r\n\r\n*\r\n");
    const std::uint8_t flags = game().StateFlags();
    // An accepted dialog with nothing edited must change neither the collection's mark nor the
    // game's flags.
    EditTags([](SDlgGameDetails&) {});
    EXPECT_FALSE(frame().Collection().IsModified());
    EXPECT_EQ(game().StateFlags(), flags);

    WhenModal<SDlgGameDetails>([](SDlgGameDetails& dialog) {
        dialog.Field(SSGFDetails::Event)->setText("Changed");
        // Rejected after an edit, so the new text must not reach the tags.
        dialog.reject();
    });
    frame().RunCommand(Cmd::GameInformation);
    EXPECT_FALSE(frame().Collection().IsModified()) << "cancel";
    EXPECT_EQ(game().Tags()[SSGFDetails::Event], "Spring Open");

    // Only the case of one letter differs from the loaded value, and that still counts as a
    // change.
    EditTags([](SDlgGameDetails& dialog) { dialog.Field(SSGFDetails::Event)->setText("Spring open"); });
    EXPECT_TRUE(frame().Collection().IsModified()) << "a letter's case is a change";
    EXPECT_EQ(game().StateFlags() & StateTagsChanged, StateTagsChanged);
    EXPECT_EQ(game().Tags()[SSGFDetails::Event], "Spring open");
}

TEST_F(FrameGameDetailsTest, TypedTagsSurviveSaveAndReloadInBothFormatsAndEncodings)
{
    struct Case {
        const char* name;
        std::string file; // the collection first opened
        const char* saveAs;
        std::string white, description; // the bytes expected back
    };
    // The same one-tag game in the two encodings the case names give; the one opened decides the
    // encoding of the bytes expected back.
    const std::string utf8 = "[Event \"Caf\xC3\xA9\"]\r\n\r\n*\r\n";
    const std::string cp1252 = "[Event \"Caf\xE9\"]\r\n\r\n*\r\n";
    // PGN keeps no description; ECH keeps it.
    const Case cases[] = {
        {"UTF-8 PGN", utf8, "out.pgn", "Q \" b \\ ] \xC3\x86r\xC3\xB8 \xE2\x82\xAC", ""},
        {"UTF-8 ECH", utf8, "out.ech", "Q \" b \\ ] \xC3\x86r\xC3\xB8 \xE2\x82\xAC", "one\r\ntwo \xC3\xA9"},
        {"1252 PGN", cp1252, "out.pgn", "Q \" b \\ ] \xC6r\xF8 \x80", ""},
        {"1252 ECH", cp1252, "out.ech", "Q \" b \\ ] \xC6r\xF8 \x80", "one\r\ntwo \xE9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open("in.pgn", c.file);
        EditTags([](SDlgGameDetails& dialog) {
            // The typed text holds a quote and a backslash, which PGN tag values escape, a
            // bracket, and characters outside ASCII.
            dialog.Field(SSGFDetails::White)->setText(QString::fromUtf8("Q \" b \\ ] Ærø €"));
            // Typed with a bare line feed, while the ECH cases expect a carriage return before it
            // when read back.
            dialog.Description()->setPlainText(QString::fromUtf8("one\ntwo é"));
        });
        const std::string event(game().Tags()[SSGFDetails::Event]);
        // Both files start with [Event " (eight characters), so substr(8, size) is the stored
        // value of the tag that was not edited.
        EXPECT_EQ(event, c.file.substr(8, event.size())) << "the untouched tag keeps its bytes";
        ASSERT_TRUE(frame().Collection().SaveAs((folder / c.saveAs).string(), false));
        // The saved file is reopened through Open, so the tags checked below come from disk.
        Open(c.saveAs, ReadFile(folder / c.saveAs));
        EXPECT_EQ(game().Tags()[SSGFDetails::White], c.white);
        EXPECT_EQ(game().Tags()[SSGFDetails::Description], c.description);
        EXPECT_EQ(game().Tags()[SSGFDetails::Event], event);
        // The reopened file is read as UTF-8 exactly in the cases whose first file was UTF-8.
        EXPECT_EQ(frame().TextCodec().IsUtf8(), c.file == utf8);
    }
}

} // namespace
