// The help box: its text from the store with the placeholders filled in, and
// the window rectangle it keeps per kind of box.

#include "dialogs/dynamic_geometry.h"
#include "dialogs/help_box.h"
#include "foundation/text_store_builder.h"
#include "settings/settings_codecs.h"
#include "settings/settings_store.h"
#include "support/qt_application.h"
#include "support/recording_reporter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Only the four two-character markers %%V, %%D, %%T and %%B are replaced, by the version, build
// date, build time and extra text fields in that order. Everything else is copied through
// unchanged, including a lone %V, an unknown %%X, a trailing %% and a bare percent.
TEST(HelpPlaceholders, EachStandsForItsTextAndEverythingElseStays)
{
    // The empty fourth field makes %%B simply vanish, as the "[%%B]" case shows.
    const HelpBoxTexts texts{"18", "Apr  4 2022", "12:52:13", ""};
    // In "%%%V" the first pair is followed by another percent, which is not a marker letter. So
    // one percent is copied and matching resumes one character on, where "%%V" becomes "18",
    // giving "%18".
    const struct {
        const char* body;
        const char* filled;
    } cases[] = {
        {"Version %%V", "Version 18"},
        {"%%D at %%T", "Apr  4 2022 at 12:52:13"},
        {"[%%B]", "[]"},
        {"%%X and %V and 100%", "%%X and %V and 100%"},
        {"ends in %%", "ends in %%"},
        {"%%%V", "%18"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillHelpPlaceholders(c.body, texts), c.filled) << c.body;
    // The extra text reaches the output only through the fourth field; with the other three empty,
    // "extra" is all that remains.
    EXPECT_EQ(FillHelpPlaceholders("%%B", {"", "", "", "extra"}), "extra");
}

TEST(HelpPlaceholders, TheEditorsBoxesShowTheFixedVersionDateAndTime)
{
    const HelpBoxTexts texts = EditorHelpTexts();
    EXPECT_EQ(texts.version, "18");
    EXPECT_EQ(texts.buildDate, "Apr  4 2022");
    EXPECT_EQ(texts.buildTime, "12:52:13");
    // Because the extra text is empty, %%B disappears from every box the editor shows.
    EXPECT_EQ(texts.extra, "");
}

// A 19-slot text store is built with only caption, header, body and trailer filled. The in-memory
// settings and the recording reporter persist across every box a test opens, which is how one box
// sees what an earlier one stored.
class HelpBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        std::vector<std::string> texts(19);
        texts[4] = "About the Test";
        texts[11] = "<html><body>";
        // The 20000-character tail lets a test check that a long text reaches the browser whole.
        texts[17] = "<h1>Box</h1><p>Version %%V of %%D %%T%%B</p>" + std::string(20000, 'x');
        texts[18] = "</body></html>";
        // The store is a view into tables, so tables must outlive it; declaring tables before
        // store makes it destroyed after.
        tables = BuildTextStore(texts, 7);
        store = std::make_unique<SBlowData>(tables.View());
    }

    // Each call builds a fresh box and runs OnInitDialog, which loads the text and restores any
    // rectangle already in settings.
    std::unique_ptr<SDynAbout3> Box()
    {
        auto box = std::make_unique<SDynAbout3>(*store, AboutHelpBox, nullptr, settings, reporter);
        box->OnInitDialog();
        return box;
    }

    TextStoreTables tables;
    std::unique_ptr<SBlowData> store;
    MemorySettingsStore settings;
    RecordingReporter reporter;
};

TEST_F(HelpBoxTest, JoinsHeaderBodyAndTrailerUnderTheCaption)
{
    auto box = Box();
    // The caption is shown with a single leading space before the stored title.
    EXPECT_EQ(box->windowTitle(), QStringLiteral(" About the Test"));
    // PreparedText is the raw HTML: header, filled body and trailer joined with nothing between.
    const QString expected = QStringLiteral("<html><body><h1>Box</h1><p>Version 18 of Apr  4 2022 12:52:13</p>") +
                             QString(20000, 'x') + QStringLiteral("</body></html>");
    EXPECT_EQ(box->PreparedText(), expected);
    const QString shown = box->Browser()->toPlainText();
    // toPlainText renders the HTML, so the heading ends with a newline and the double space inside
    // the build date collapses to one.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Box\nVersion 18 of Apr 4 2022 12:52:13"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QString(20000, 'x'))) << "a long text is shown whole";
    EXPECT_TRUE(box->Browser()->isReadOnly());
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(HelpBoxTest, WithoutATextStoreTheBoxIsEmpty)
{
    // Built without a store and given only a settings key, the box stays empty after OnInitDialog;
    // SetPreparedText is then the only way text arrives.
    SDynAbout3 box(nullptr, "SDynAbout3_Test", settings);
    box.OnInitDialog();
    EXPECT_EQ(box.windowTitle(), QString());
    EXPECT_EQ(box.Browser()->toPlainText(), QString());
    box.SetPreparedText(QStringLiteral("<p>Given</p>"));
    EXPECT_EQ(box.Browser()->toPlainText(), QStringLiteral("Given"));
}

TEST_F(HelpBoxTest, TheCloseButtonSitsInTheBottomRightCornerBelowTheText)
{
    auto box = Box();
    box->resize(500, 400);
    box->show();
    QApplication::processEvents();
    const QRect close = box->CloseButton()->geometry();
    const QRect text = box->Browser()->geometry();
    EXPECT_EQ(box->width() - (close.x() + close.width()), box->height() - (close.y() + close.height()));
    EXPECT_EQ(text.x(), box->height() - (close.y() + close.height()));
    EXPECT_LT(text.y() + text.height(), close.y());
    EXPECT_EQ(text.x() + text.width(), close.x() + close.width());
    box->reject();
}

TEST_F(HelpBoxTest, EveryWayOfClosingStoresTheRectangleTheNextBoxTakes)
{
    const struct {
        const char* way;
        std::function<void(SDynAbout3&)> close;
    } ways[] = {
        {"Close button", [](SDynAbout3& box) { box.CloseButton()->click(); }},
        {"Escape",
         [](SDynAbout3& box) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&box, &key);
         }},
        {"F1",
         [](SDynAbout3& box) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
             QApplication::sendEvent(&box, &key);
         }},
        {"close box", [](SDynAbout3& box) { box.close(); }},
    };
    // Shift grows by 10 for each way, so every way must write a rectangle different from the last;
    // a way that stored nothing would fail.
    int shift = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        shift += 10;
        {
            // The inner scope destroys the box before the record is read back.
            auto box = Box();
            box->show();
            box->move(120 + shift, 90);
            box->resize(410, 300);
            QApplication::processEvents();
            way.close(*box);
            EXPECT_FALSE(box->isVisible());
        }
        // Stored as left, top, right, bottom: for the close button, shift is 10, so the record is
        // {130, 90, 130+410 = 540, 90+300 = 390}.
        const RectRecord expected{120 + shift, 90, 530 + shift, 390};
        EXPECT_EQ(ReadDynamicRect(settings, "SDynAbout3_Morvane"), expected);
        EXPECT_TRUE(settings.Has("SDlgDynamic", "SDynAbout3_Morvane"));
        EXPECT_EQ(settings.ReadString("SDlgDynamic", "SDynAbout3_Morvane", ""), RecordText(PackRect(expected)))
            << "a Base64 record like the other dialogs";

        auto again = Box();
        EXPECT_EQ(again->pos(), QPoint(120 + shift, 90));
        EXPECT_EQ(again->size(), QSize(410, 300));
    }
    // Only the help box kind's key was written; the key of another kind stays absent.
    EXPECT_FALSE(settings.Has("SDlgDynamic", "SDynAbout3_Folders")) << "each kind keeps its own";
}

TEST_F(HelpBoxTest, ARectangleOffTheScreensOrTooLargeIsIgnored)
{
    // With no record stored yet, these are the default placement and size that rejected records
    // must fall back to.
    const QPoint placed = Box()->pos();
    const QSize sized = Box()->size();
    const struct {
        const char* why;
        RectRecord rect;
        bool taken;
    } cases[] = {
        {"on the screen", {40, 30, 440, 330}, true},
        {"far left and up", {-5000, -4000, -4600, -3700}, false},
        {"beyond the right edge", {100000, 20, 100400, 320}, false},
        {"larger than the desktop", {0, 0, 100000, 100000}, false},
        {"empty", {50, 50, 50, 300}, false},
        {"upside down", {300, 300, 100, 100}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        WriteDynamicRect(settings, "SDynAbout3_Morvane", c.rect);
        auto box = Box();
        if (c.taken) {
            EXPECT_EQ(box->pos(), QPoint(c.rect.left, c.rect.top));
            EXPECT_EQ(box->size(), QSize(int(c.rect.Width()), int(c.rect.Height())));
        } else {
            EXPECT_EQ(box->pos(), placed);
            EXPECT_EQ(box->size(), sized);
        }
    }
    // A stored value that is not a whole record is ignored in the same way as a rejected
    // rectangle.
    settings.WriteString("SDlgDynamic", "SDynAbout3_Morvane", "NULL");
    EXPECT_EQ(Box()->pos(), placed) << "a record never stored";
    settings.WriteString("SDlgDynamic", "SDynAbout3_Morvane", "AAAA");
    EXPECT_EQ(Box()->pos(), placed) << "a record too short";
}

TEST_F(HelpBoxTest, AMaximisedBoxStoresTheRectangleItReturnsTo)
{
    auto box = Box();
    box->show();
    box->move(150, 110);
    box->resize(400, 280);
    QApplication::processEvents();
    box->showMaximized();
    QApplication::processEvents();
    box->reject();
    // The record holds the normal geometry, 150+400 = 550 and 110+280 = 390, not the maximised
    // size.
    EXPECT_EQ(ReadDynamicRect(settings, "SDynAbout3_Morvane"), (RectRecord{150, 110, 550, 390}));
}

} // namespace
