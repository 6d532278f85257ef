/*
 * Tests small system helpers: reading a string from a settings store laid out like a registry, the
 * system version checks, modifier key state, font lookup, symbolic link resolving and the
 * processor clock read from a cpuinfo-style file. Failing calls return 0 or an errno value, and
 * those that take a text fill it with the reason.
 */
#include "platform/font_check.h"
#include "platform/key_state.h"
#include "platform/processor_speed.h"
#include "platform/shortcut.h"
#include "platform/system_registry.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(SystemRegistry, ReadsStringsAndSaysWhyNot)
{
    QTemporaryDir folder;
    // The INI store keeps keys as slash-separated groups, so the backslash key path given to
    // ReadRegistryString must map onto those groups.
    QSettings store(folder.filePath("system.conf"), QSettings::IniFormat);
    store.setValue("SOFTWARE/Fonts/Chess Alpha (TrueType)", "alpha.ttf");
    // A value of 259 characters is read and one of 260 is refused, so the length limit lies
    // between them.
    store.setValue("SOFTWARE/Fonts/Long", QString(259, 'x'));
    store.setValue("SOFTWARE/Fonts/Too long", QString(260, 'x'));
    store.sync();

    QString text;
    EXPECT_EQ(ReadRegistryString(store, "SOFTWARE\\Fonts", "Chess Alpha (TrueType)", text), 1);
    EXPECT_EQ(text, "alpha.ttf");
    EXPECT_EQ(ReadRegistryString(store, "SOFTWARE\\Fonts", "Long", text), 1);
    EXPECT_EQ(text.size(), 259);

    // A missing value and a value that is too long both fail with the value-query prefix. A
    // missing key fails earlier, with the key-open prefix.
    EXPECT_EQ(ReadRegistryString(store, "SOFTWARE\\Fonts", "Chess Motif (TrueType)", text), 0);
    EXPECT_TRUE(text.startsWith("RegQueryValueEx: ")) << text.toStdString();
    EXPECT_EQ(ReadRegistryString(store, "SOFTWARE\\Fonts", "Too long", text), 0);
    EXPECT_TRUE(text.startsWith("RegQueryValueEx: ")) << text.toStdString();
    EXPECT_EQ(ReadRegistryString(store, "SOFTWARE\\Missing", "Chess Alpha (TrueType)", text), 0);
    EXPECT_TRUE(text.startsWith("RegOpenKeyEx: ")) << text.toStdString();
}

TEST(SystemRegistry, SystemVersionTests)
{
    // IsWindows10OrLater must be a constant expression to appear in static_assert. The
    // older-version checks are false, and the registry read without a store fails.
    static_assert(IsWindows10OrLater());
    EXPECT_FALSE(IsWindowsXP());
    EXPECT_FALSE(IsWindows7());
    QString text;
    EXPECT_EQ(ReadRegistryString("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "CurrentMajorVersionNumber", text), 0);
}

TEST(KeyState, EitherKeyOfAPairCounts)
{
    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool ctrl, shift, alt;
    };
    // The keypad flag is ignored alongside Shift, and Meta counts as none of the three keys.
    const std::vector<Case> cases = {
        {Qt::NoModifier, false, false, false},
        {Qt::ControlModifier, true, false, false},
        {Qt::ShiftModifier | Qt::KeypadModifier, false, true, false},
        {Qt::AltModifier, false, false, true},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, true, true, true},
        {Qt::MetaModifier, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCtrlDown(c.modifiers), c.ctrl);
        EXPECT_EQ(IsShiftDown(c.modifiers), c.shift);
        EXPECT_EQ(IsAltDown(c.modifiers), c.alt);
    }
    // No key has been pressed in this program.
    EXPECT_FALSE(IsCtrlDown());
    EXPECT_FALSE(IsShiftDown());
    EXPECT_FALSE(IsAltDown());
}

TEST(FontCheck, AsksTheFontDatabase)
{
    // Family names match without regard to case but must be whole names, so a prefix of a family
    // is not found.
    EXPECT_TRUE(IsFontInstalled("DejaVu Sans"));
    EXPECT_TRUE(IsFontInstalled("dejavu sans"));
    EXPECT_FALSE(IsFontInstalled("Chess No Such Face"));
    EXPECT_FALSE(IsFontInstalled("DejaVu"));
}

TEST(Shortcut, ResolvesSymbolicLinks)
{
    QTemporaryDir folder;
    QFile target(folder.filePath("game file.pgn"));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.close();
    // One link is relative to its folder and the other is absolute. Both must resolve to the full
    // path of the target.
    ASSERT_TRUE(QFile::link("game file.pgn", folder.filePath("relative link")));
    ASSERT_TRUE(QFile::link(folder.filePath("game file.pgn"), folder.filePath("absolute link")));

    QString path = "left over";
    EXPECT_EQ(ResolveShortcut(folder.filePath("relative link"), &path), 0);
    EXPECT_EQ(path, folder.filePath("game file.pgn"));
    EXPECT_EQ(ResolveShortcut(folder.filePath("absolute link"), &path), 0);
    EXPECT_EQ(path, folder.filePath("game file.pgn"));

    // A plain file is not a link, so the result is EINVAL and the output is cleared. A missing
    // path gives ENOENT, and a null output pointer gives EINVAL.
    EXPECT_EQ(ResolveShortcut(folder.filePath("game file.pgn"), &path), EINVAL);
    EXPECT_EQ(path, "");
    EXPECT_EQ(ResolveShortcut(folder.filePath("missing"), &path), ENOENT);
    EXPECT_EQ(ResolveShortcut(folder.filePath("relative link"), nullptr), EINVAL);
}

TEST(ProcessorSpeed, ReadsTheFirstProcessorsClock)
{
    QTemporaryDir folder;
    QFile info(folder.filePath("cpuinfo"));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    // Two processors, the first at 2399.996 MHz. Only the first cpu MHz line counts, and it is
    // rounded, so the result is 2400, not 800.
    info.write("processor\t: 0\nmodel name\t: Some CPU\ncpu MHz\t\t: 2399.996\n\nprocessor\t: 1\ncpu MHz\t\t: 800.000\n");
    info.close();
    QString text;
    EXPECT_EQ(GetProcessorMHz(text, info.fileName()), 2400u);

    QFile none(folder.filePath("none"));
    ASSERT_TRUE(none.open(QIODevice::WriteOnly));
    none.write("processor\t: 0\n");
    none.close();
    // A file with no clock line gives 0 and puts a reason in text. A missing file gives 0 and the
    // system's error text.
    EXPECT_EQ(GetProcessorMHz(text, none.fileName()), 0u);
    EXPECT_FALSE(text.isEmpty());

    EXPECT_EQ(GetProcessorMHz(text, folder.filePath("missing")), 0u);
    EXPECT_EQ(text, "No such file or directory");
}

} // namespace
