/*
 * Checks how a font record's face string is made from a Qt family name and read back, and how a
 * font picked in a dialog becomes a record again. FaceOfFamily cuts family names to fit the
 * record's face field without splitting a UTF-8 character, and packing then unpacking keeps that
 * face. LogFontFromFont takes size, weight, italic and face from a Qt font and keeps the other
 * record fields. ChooserFontOf gives the font a dialog opens on, and LogFontFromChoice compares
 * what came back with what was opened, so only changed properties reach the record.
 */
#include "graphics/font_device.h"
#include "graphics/font_record.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <string>

namespace {

// A string cut inside a multi-byte character does not survive the trip through QString, because
// decoding replaces the broken sequence, so equality means the bytes are whole UTF-8.
bool IsWholeUtf8(const std::string& text) { return QString::fromStdString(text).toStdString() == text; }

TEST(FontChoiceTest, FaceNamesAreCutAtACharacterBoundary)
{
    struct Case {
        QString family;
        std::size_t bytes;
    };
    // The cut is at 31 bytes. For example, 20 two-byte letters need 40 bytes; 15 of them fill 30,
    // so the 16th is left out.
    const Case cases[] = {
        {"DejaVu Sans", 11},
        {QString(31, QChar('a')), 31},
        {QString(40, QChar('a')), 31},
        // 'a' then two-byte letters: the 16th would need bytes 31 and 32.
        {"a" + QString(20, QChar(0x00E9)), 31},
        {QString(20, QChar(0x00E9)), 30},
        // Three-byte characters: ten fit in 30 bytes, the eleventh does not.
        {QString(12, QChar(0x6587)), 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family.toStdString());
        const std::string face = FaceOfFamily(c.family);
        EXPECT_EQ(face.size(), c.bytes);
        EXPECT_TRUE(IsWholeUtf8(face));
        // The face must be a prefix of the family: it is cut, not changed in any other way.
        EXPECT_TRUE(c.family.startsWith(QString::fromStdString(face)));
        // The record keeps it whole.
        LogFont record;
        record.face = face;
        const LogFontRecord packed = PackLogFont(record);
        EXPECT_EQ(UnpackLogFont(packed.data(), packed.size()).face, face);
    }
}

TEST(FontChoiceTest, FacesReadAsUtf8OrAsOlderRecordsHoldThem)
{
    EXPECT_EQ(FamilyOfFace("Courier New"), "Courier New");
    // Valid UTF-8 is read as UTF-8. Bytes that are not valid UTF-8 are read in the single-byte
    // encoding named in the message, and both forms give the same family.
    EXPECT_EQ(FamilyOfFace("Sch\xC3\xB6n"), QString::fromUtf8("Sch\xC3\xB6n"));
    EXPECT_EQ(FamilyOfFace("Sch\xF6n"), QString::fromUtf8("Sch\xC3\xB6n")) << "a Windows-1252 record";
}

TEST(FontChoiceTest, AChosenFontReplacesSizeStyleAndFaceAndKeepsTheRest)
{
    LogFont replaced;
    replaced.height = -12;
    replaced.width = 9;
    replaced.charSet = 3;
    replaced.quality = QualityAntialiased;
    replaced.pitchAndFamily = FamilyModern;
    replaced.weight = 600;
    replaced.face = "Courier New";

    QFont chosen("DejaVu Serif");
    chosen.setPixelSize(17);
    chosen.setWeight(QFont::Bold);
    chosen.setItalic(true);
    const LogFont record = LogFontFromFont(chosen, replaced);
    // A pixel size of 17 becomes height -17 and width is reset to 0, while weight and italic
    // follow the chosen font. Character set, quality, and pitch and family stay as they were.
    EXPECT_EQ(record.height, -17);
    EXPECT_EQ(record.width, 0);
    EXPECT_EQ(record.weight, WeightBold);
    EXPECT_EQ(record.italic, 1);
    EXPECT_EQ(record.face, "DejaVu Serif");
    EXPECT_EQ(record.charSet, 3);
    EXPECT_EQ(record.quality, QualityAntialiased);
    EXPECT_EQ(record.pitchAndFamily, FamilyModern);

    // Point sizes become pixel heights at the screen's resolution.
    QFont points("DejaVu Serif");
    points.setPointSize(12);
    // Only the sign is checked, since the pixel height depends on the resolution of the screen the
    // test runs on.
    EXPECT_LT(LogFontFromFont(points, replaced).height, 0);
}

// A font dialog opens on the face the record shows, in that face's upright
// style unless the record is italic; what comes back changes only what the
// user changed, so a face that is not installed keeps its name.
TEST(FontChoiceTest, AFontDialogOpensOnTheShownFontAndTakesOnlyWhatChanged)
{
    LogFont record;
    record.height = -12;
    record.weight = WeightNormal;
    // Each face is tried upright and italic. Installed or not, the opened font must match what
    // FontFromLogFont resolves for the record.
    for (const char* face : {"Microsoft Sans Serif", "Courier New"}) {
        for (const std::uint8_t italic : {0, 1}) {
            SCOPED_TRACE(std::string(face) + (italic ? ", italic" : ""));
            record.face = face;
            record.italic = italic;
            const QFont opened = ChooserFontOf(record);
            const QFontInfo shown(FontFromLogFont(record));
            EXPECT_EQ(opened.family(), shown.family());
            EXPECT_EQ(opened.styleName(), shown.styleName()) << "not a condensed one of the same weight";
            EXPECT_TRUE(QFontDatabase::styles(opened.family()).contains(opened.styleName())) << "a style of its face";
            EXPECT_EQ(opened.style() != QFont::StyleNormal, italic != 0);
            EXPECT_EQ(opened.weight(), QFont::Normal);
            // Handing back the opened font unchanged must return the record exactly.
            EXPECT_EQ(LogFontFromChoice(opened, opened, record), record) << "nothing changed";
        }
    }
    record.italic = 0;
    const QFont opened = ChooserFontOf(record);

    QFont larger = opened;
    // A larger point size gives a more negative height, and the face keeps its stored name rather
    // than the family actually used.
    larger.setPointSize(opened.pointSize() + 4);
    LogFont taken = LogFontFromChoice(larger, opened, record);
    EXPECT_LT(taken.height, record.height);
    EXPECT_EQ(taken.face, "Courier New");
    EXPECT_EQ(taken.weight, WeightNormal);

    QFont bold = opened;
    bold.setWeight(QFont::Bold);
    taken = LogFontFromChoice(bold, opened, record);
    EXPECT_EQ(taken.weight, WeightBold);
    EXPECT_EQ(taken.height, record.height);
    EXPECT_EQ(taken.face, "Courier New");

    // A change of style alone, as the dialog hands it back: a style of the face by its name.
    for (const std::uint8_t italic : {0, 1}) {
        SCOPED_TRACE(italic ? "italic to upright" : "upright to italic");
        LogFont from = record;
        from.italic = italic;
        const QFont shown = ChooserFontOf(from);
        QFont turned;
        for (const QString& style : QFontDatabase::styles(shown.family())) {
            const QFont candidate = QFontDatabase::font(shown.family(), style, shown.pointSize());
            if ((candidate.style() != QFont::StyleNormal) != (italic != 0) && candidate.weight() == shown.weight()) {
                turned = candidate;
                break;
            }
        }
        ASSERT_NE(turned.style() != QFont::StyleNormal, italic != 0) << "the face has both styles";
        taken = LogFontFromChoice(turned, shown, from);
        EXPECT_EQ(taken.italic, italic ? 0 : 1);
        EXPECT_EQ(taken.weight, WeightNormal);
        EXPECT_EQ(taken.height, from.height);
        EXPECT_EQ(taken.face, "Courier New");
    }

    QFont other = opened;
    // A new family replaces the face and leaves height and italic alone.
    other.setFamily("DejaVu Serif");
    taken = LogFontFromChoice(other, opened, record);
    EXPECT_EQ(taken.face, "DejaVu Serif");
    EXPECT_EQ(taken.height, record.height);
    EXPECT_EQ(taken.italic, 0);
}

} // namespace
