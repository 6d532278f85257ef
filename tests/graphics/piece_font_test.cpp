#include "graphics/chess_font.h"
#include "graphics/grid_attr.h"
#include "graphics/piece_font.h"
#include "graphics/square_strip.h"
#include "platform/diagram_font.h"
#include "platform/font_check.h"
#include "support/chess_stand_in.h"
#include "support/qt_application.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int PieceFontTestCell = 42;

class PieceFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        // Every test needs the Qt application and the bundled diagram font registered before any
        // face lookup.
        ASSERT_TRUE(RegisterDiagramFont());
    }

    // The strip's cells 0 to 9 with the default colours and the given face.
    static QImage Squares(const std::string& face)
    {
        SChessFont choice;
        choice.face = face;
        SGridAttr attributes(false, &choice);
        // The GDI objects are rebuilt after the face is set, so the strip is drawn with the chosen
        // face.
        attributes.RebuildGdiObjects();
        SDynamic_Bitmap strip(&attributes, PieceFontTestCell, false);
        attributes.RenderSquareStrip(strip);
        // Only the first ten cells are compared. A copy keeps the image after the strip is gone.
        return strip.Surface().Image().copy(0, 0, 10 * PieceFontTestCell, PieceFontTestCell);
    }

    // The same cells drawn straight from a font family: the diagram characters
    // " okrp+OKRP", each centred in its cell in the Border colour on the Grid colour.
    static QImage SquaresOf(const QString& family)
    {
        const int a = PieceFontTestCell;
        QImage image(10 * a, a, QImage::Format_RGB32);
        image.fill(QColor(0xDF, 0xDF, 0xDF));
        QPainter painter(&image);
        QFont font(family);
        font.setPixelSize(a);
        // No font merging, so a missing glyph is not filled in from another family.
        font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 0x80));
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        const char* glyphs = " okrp+OKRP";
        for (int cell = 0; cell < 10; ++cell)
            painter.drawText(QRect(cell * a, 0, a, a), Qt::AlignCenter | Qt::TextSingleLine,
                             QString(QLatin1Char(glyphs[cell])));
        return image;
    }
};

TEST_F(PieceFontTest, AFaceThatIsNotInstalledDrawsWithOurDiagramFont)
{
    const struct {
        const char* face;
        ChessFaceFound found;
    } cases[] = {
        {"Chess Merida", ChessFaceFound::AsDiagramFont}, // resolved to it by the installed fontconfig file
        {"Chess Motif", ChessFaceFound::AsDiagramFont},
        {"Chess Nowhere", ChessFaceFound::Missing}, // resolved to some text face
    };
    const QImage ours = SquaresOf(DiagramFontFamily);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        // The lookup tells a face resolved to the diagram font apart from one resolved to an
        // ordinary text face, even though both draw with the diagram font.
        EXPECT_EQ(FindChessFace(c.face), c.found);
        const PieceFont font(SChessFont{3, 2, c.face}, PieceFontTestCell);
        EXPECT_FALSE(font.UsesChessFace());
        EXPECT_EQ(font.Record().face, c.face) << "the record keeps the choice";
        EXPECT_EQ(font.Font().family(), QString(DiagramFontFamily));
        // Whatever the lookup says, the squares match the diagram font pixel for pixel.
        EXPECT_EQ(Squares(c.face), ours);
    }
}

TEST_F(PieceFontTest, AnInstalledChessFaceDrawsTheSquaresItself)
{
    const QImage before = Squares("Chess Alpha");
    {
        const ChessAlphaStandIn installed;
        ASSERT_TRUE(installed.Loaded());
        EXPECT_EQ(FindChessFace("Chess Alpha"), ChessFaceFound::Itself);
        const PieceFont font(SChessFont{0, 2, "Chess Alpha"}, PieceFontTestCell);
        EXPECT_TRUE(font.UsesChessFace());
        EXPECT_EQ(font.Font().family(), QString("Chess Alpha"));
        const QImage drawn = Squares("Chess Alpha");
        EXPECT_EQ(drawn, SquaresOf("Chess Alpha"));
        // The face's own glyphs must differ from what the diagram font drew.
        EXPECT_NE(drawn, before);
    }
    EXPECT_EQ(FindChessFace("Chess Alpha"), ChessFaceFound::AsDiagramFont) << "gone with the font";
    EXPECT_EQ(Squares("Chess Alpha"), before);
}

} // namespace
