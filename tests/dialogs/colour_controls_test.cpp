/*
 * Checks the colour sample control and the colour dialog offscreen. Each sample is painted through
 * PaintSample into a fresh image of the control's size, filled with a grey backdrop, so any pixel
 * still grey was left unpainted. The tests read single pixels to find outlines and fills. The
 * colour, the side to move, the colouring mode and the board surface are all supplied through
 * callbacks, and the side-to-move setter is also what a click changes. Colour values are 32-bit
 * numbers with red in the lowest byte, as 0x0000FF painting pure red shows.
 */
#include "support/qt_application.h"
#include "dialogs/colour_dialog.h"
#include "dialogs/colour_static.h"
#include "graphics/colour_ref.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QColor Backdrop(90, 90, 90);

class ColourControlsTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApplication(); }

    // The sample painted over a grey backdrop of the control's size.
    static QImage Paint(const SColourStatic& sample, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Backdrop);
        QPainter painter(&image);
        sample.PaintSample(painter, QRect(0, 0, width, height));
        return image;
    }
};

TEST_F(ColourControlsTest, PlainSampleIsAnOutlinedRectangle)
{
    // Each control id in the list paints the plain form.
    for (int control : {720, 742, 770, 774, 778, 750, 940, 950, 952, 954, 944, 984, 994, 3260}) {
        SColourStatic sample(control);
        sample.SetColourSource([] { return std::uint32_t(0x0000FF); });
        const QImage image = Paint(sample, 60, 40);
        SCOPED_TRACE(control);
        // (5, 5) up to, not including, (45, 35).
        EXPECT_EQ(image.pixelColor(4, 4), Backdrop);
        EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(6, 6), QColor(255, 0, 0)) << "0000FF is red";
        EXPECT_EQ(image.pixelColor(44, 34), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(43, 33), QColor(255, 0, 0));
        EXPECT_EQ(image.pixelColor(45, 20), Backdrop);
        EXPECT_EQ(image.pixelColor(20, 35), Backdrop);
    }
}

TEST_F(ColourControlsTest, SideToMoveIsDrawnInFront)
{
    Side side = Side::Black;
    SColourStatic sample(SColourStatic::SideToMoveSample);
    sample.SetColourSource([] { return std::uint32_t(0x800000); });
    sample.SetSideToMove([&] { return side; }, [&](Side s) { side = s; });
    const QColor border = ToQColor(0x800000);

    // White (18, 16)..(72, 52), Border (8, 8)..(62, 44) on 80 x 60; (40, 30) lies in both.
    EXPECT_EQ(Paint(sample, 80, 60).pixelColor(40, 30), border) << "Black to move: Border in front";
    side = Side::White;
    const QImage white = Paint(sample, 80, 60);
    EXPECT_EQ(white.pixelColor(40, 30), QColor(Qt::white));
    // (10, 10) lies only in the border rectangle, (70, 50) only in the white one, and (71, 51) is
    // on the white rectangle's black outline.
    EXPECT_EQ(white.pixelColor(10, 10), border);
    EXPECT_EQ(white.pixelColor(70, 50), QColor(Qt::white));
    EXPECT_EQ(white.pixelColor(71, 51), QColor(Qt::black));
}

// A click on this sample flips the side through the setter and accepts the event, so two clicks
// come back to Black.
TEST_F(ColourControlsTest, ClickingTheSideTwiceReturnsToTheFirst)
{
    Side side = Side::Black;
    SColourStatic sample(SColourStatic::SideToMoveSample);
    sample.SetSideToMove([&] { return side; }, [&](Side s) { side = s; });
    const auto click = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&sample, &press);
        return press.isAccepted();
    };
    EXPECT_TRUE(click());
    EXPECT_EQ(side, Side::White);
    EXPECT_TRUE(click());
    EXPECT_EQ(side, Side::Black);

    // Other samples leave clicks to their dialog.
    Side untouched = Side::Black;
    SColourStatic other(742);
    other.SetSideToMove([&] { return untouched; }, [&](Side s) { untouched = s; });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&other, &press);
    EXPECT_EQ(untouched, Side::Black);
}

// Mode 0 fills the sample flatly with the colour. Mode 1 draws a textured surface whose pixels are
// neither the backdrop nor black.
TEST_F(ColourControlsTest, BackgroundSampleByColouringMode)
{
    int mode = 0;
    SColourStatic sample(SColourStatic::BackgroundSample);
    sample.SetColourSource([] { return std::uint32_t(0x00FF00); });
    sample.SetModeSource([&] { return mode; });
    const QImage flat = Paint(sample, 80, 50);
    EXPECT_EQ(flat.pixelColor(30, 20), QColor(0, 255, 0));

    mode = 1;
    const QImage texture = Paint(sample, 80, 50);
    // A surface of 60 x 40 at (5, 5), framed by a black line.
    EXPECT_EQ(texture.pixelColor(4, 4), Backdrop);
    EXPECT_EQ(texture.pixelColor(5, 5), QColor(Qt::black));
    EXPECT_EQ(texture.pixelColor(64, 44), QColor(Qt::black));
    EXPECT_EQ(texture.pixelColor(65, 44), Backdrop);
    EXPECT_NE(texture.pixelColor(30, 20), Backdrop);
    EXPECT_NE(texture.pixelColor(30, 20), QColor(Qt::black));
}

// The surface is copied at its own size from the top-left corner. The 30 by 20 image covers x 0 to
// 29 and y 0 to 19, so x 30 stays grey.
TEST_F(ColourControlsTest, BoardSampleCopiesTheSurfaceAtTheOrigin)
{
    QImage board(30, 20, QImage::Format_RGB32);
    board.fill(QColor(10, 200, 30));
    SColourStatic sample(SColourStatic::BoardSample);
    sample.SetSurfaceSource([&] { return &board; });
    const QImage image = Paint(sample, 50, 40);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(10, 200, 30));
    EXPECT_EQ(image.pixelColor(29, 19), QColor(10, 200, 30));
    EXPECT_EQ(image.pixelColor(30, 19), Backdrop);
}

// The custom colours are 0x101010 times i, for example 0x303030 for i = 3, and they fill the
// dialog's shared custom-colour slots when it opens. On accepting, the slots are copied back: slot
// 5, set to blue, reads 0xFF0000, and slot 3 is unchanged. Colour gives the current colour (0,
// 128, 0) as 0x008000.
TEST_F(ColourControlsTest, ColourDialogOpensOnTheInitialColourWithTheCustomColours)
{
    UserColourArray custom{};
    for (std::size_t i = 0; i < custom.size(); ++i)
        custom[i] = std::uint32_t(0x101010 * i);
    SColourDialog dialog(0x0000FF, QStringLiteral(" Board Colour"), &custom);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" Board Colour"));
    EXPECT_EQ(dialog.currentColor(), QColor(255, 0, 0));
    EXPECT_EQ(QColorDialog::customColor(3), ToQColor(0x303030));

    // What the user makes of the custom colours is kept.
    QColorDialog::setCustomColor(5, QColor(0, 0, 255));
    dialog.setCurrentColor(QColor(0, 128, 0));
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(custom[5], 0xFF0000u);
    EXPECT_EQ(custom[3], 0x303030u);
    EXPECT_EQ(dialog.Colour(), 0x008000u);
}

} // namespace
