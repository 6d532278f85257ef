/*
 * Tests the diagram font that text and RTF diagrams rely on, reading the font file from the
 * repository's font folder. Every character a diagram or the preferences' sample board writes must
 * have a non-empty glyph (blank only for the space) one board cell wide, both at its own code and
 * at U+F000 plus the code. The assessment characters the RTF export writes must be present too,
 * narrower than a cell. The fontconfig file must alias the five chess faces to the font, and
 * registering it must succeed twice. Each test first ensures a Qt application exists.
 */
#include "gamefile/preview.h"
#include "gamefile/rtf_export.h"
#include "graphics/dialog_grid.h"
#include "notation/diagram_text.h"
#include "notation/notation_support.h"
#include "platform/diagram_font.h"
#include "support/qt_application.h"

#include <QFontDatabase>
#include <QPainterPath>
#include <QRawFont>

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace {

// The repository root is the test data folder's grandparent.
std::filesystem::path FontFolder() { return notation_test::DataFile("../../res/fonts"); }

// Every character a text or RTF diagram writes, in both layouts of the rows:
// a board with each piece kind on both square colours.
std::set<char> DiagramCharacters()
{
    // Pieces go two at a time on consecutive squares, so each kind stands on both square colours:
    // five pieces fill squares 0 to 9.
    Board board{};
    const std::uint8_t pieces[] = {AttackerMan, DefenderMan, King, PieceWhite | PieceRook, PieceBlack | PieceKing};
    int square = 0;
    for (std::uint8_t piece : pieces) {
        board[square++] = piece;
        board[square++] = piece;
    }
    std::set<char> characters;
    // The sample board of the preferences, whichever face is chosen.
    for (int type = 0; type <= 4; ++type)
        for (char c : DialogGridGlyphs(type))
            characters.insert(c);
    // Both row layouts are written, since each may use different characters.
    for (int style : {DiagramStyleAlpha, 3}) {
        std::string text;
        BoardDiagramText(std::string(), board, style, false, false, false, text);
        // Line ends are not drawn, so they need no glyph.
        for (char c : text)
            if (c != '\r' && c != '\n')
                characters.insert(c);
    }
    return characters;
}

class DiagramFontTest : public ::testing::Test {
protected:
    // QRawFont and QFontDatabase need a running Qt application.
    void SetUp() override { LazyQtApplication::Ensure(); }
};

TEST_F(DiagramFontTest, EveryDiagramCharacterHasItsGlyphAlsoWhereASymbolFontIsRead)
{
    std::string file;
    ASSERT_TRUE(notation_test::ReadBytes(FontFolder() / "UlmarDiagram.ttf", file));
    // The embedded font data must match the file byte for byte.
    EXPECT_EQ(DiagramFontData().toStdString(), file) << "the registered copy is the font file; run its script";
    // The pixel size of 40 makes one board cell 40 units, the value the advance and height checks
    // compare against.
    const QRawFont font(QByteArray(file.data(), qsizetype(file.size())), 40);
    ASSERT_TRUE(font.isValid());
    EXPECT_EQ(font.familyName(), QString(DiagramFontFamily));

    const std::set<char> characters = DiagramCharacters();
    // These spot checks keep the glyph loop from passing on a set that lost characters.
    for (const char* expected : {" okrp+OKRP", "12345678", "!\"#$%/()"})
        for (const char* c = expected; *c; ++c)
            EXPECT_TRUE(characters.count(*c)) << "the diagrams write '" << *c << "'";
    for (char c : characters) {
        // The symbol character set of the RTF is read at U+F000 plus the code.
        for (const char16_t code : {char16_t(c), char16_t(0xF000 + static_cast<unsigned char>(c))}) {
            SCOPED_TRACE(std::string("character '") + c + "' at " + std::to_string(int(code)));
            ASSERT_TRUE(font.supportsCharacter(QChar(code)));
            const QList<quint32> glyphs = font.glyphIndexesForString(QString(QChar(code)));
            ASSERT_EQ(glyphs.size(), 1);
            EXPECT_NE(glyphs[0], 0u);
            // Only the space, the light square, may draw nothing.
            EXPECT_EQ(font.pathForGlyph(glyphs[0]).isEmpty(), c == ' ') << "ink on every cell but the light square";
            // One board cell each, so the rows and columns meet edge to edge.
            EXPECT_NEAR(font.advancesForGlyphIndexes(glyphs)[0].x(), 40.0, 0.1);
        }
    }
    // Ascent plus descent equal to one cell lets diagram rows stack without gaps.
    EXPECT_NEAR(font.ascent() + font.descent(), 40.0, 0.1);
}

TEST_F(DiagramFontTest, CarriesTheAssessmentSymbolsTheTextFacesLack)
{
    // A word processor falls back to it for the characters an exported document
    // writes for " +/=" and " =/+".
    std::string file;
    ASSERT_TRUE(notation_test::ReadBytes(FontFolder() / "UlmarDiagram.ttf", file));
    const QRawFont font(QByteArray(file.data(), qsizetype(file.size())), 40);
    for (const char* typed : {" +/=", " =/+"}) {
        std::string rtf;
        WriteRTFText(rtf, typed, RTFTextSource::Layout, TextEncoding::Utf8);
        std::smatch code;
        ASSERT_TRUE(std::regex_search(rtf, code, std::regex("\\\\u([0-9]+)"))) << rtf;
        const char16_t character = char16_t(std::stoi(code[1]));
        SCOPED_TRACE(std::string(typed) + " at " + std::to_string(int(character)));
        ASSERT_TRUE(font.supportsCharacter(QChar(character)));
        const QList<quint32> glyphs = font.glyphIndexesForString(QString(QChar(character)));
        ASSERT_EQ(glyphs.size(), 1);
        EXPECT_FALSE(font.pathForGlyph(glyphs[0]).isEmpty());
        const double advance = font.advancesForGlyphIndexes(glyphs)[0].x();
        // The glyph must be wider than a sliver yet narrower than a board cell.
        EXPECT_GT(advance, 10.0);
        EXPECT_LT(advance, 40.0) << "a text character, narrower than a board cell";
    }
}

TEST_F(DiagramFontTest, FontconfigResolvesTheFiveChessFacesToIt)
{
    std::string conf;
    ASSERT_TRUE(notation_test::ReadBytes(FontFolder() / "60-ulmar-diagram.conf", conf));
    for (int type = 0; type <= 4; ++type) {
        // The search is for this exact text, so a change to the file's spacing or line breaks
        // fails the test.
        const std::string alias = std::string("<family>") + ChessFontFaceName(type) +
                                  "</family>\n    <accept><family>" + DiagramFontFamily + "</family></accept>";
        EXPECT_NE(conf.find(alias), std::string::npos) << ChessFontFaceName(type);
    }
}

TEST_F(DiagramFontTest, TheEditorRegistersItWhateverIsInstalled)
{
    ASSERT_TRUE(RegisterDiagramFont());
    ASSERT_TRUE(RegisterDiagramFont()) << "a second call keeps the one copy";
    // After registration the family is available to Qt by name.
    EXPECT_TRUE(QFontDatabase::families().contains(QString(DiagramFontFamily)));
}

} // namespace
