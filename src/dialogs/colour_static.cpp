/*
 * Draws the colour sample widgets of the dialogs and the composer's see-through label. Each paint
 * asks the owner's sources for the colour, mode, side or surface, and picks a drawing by the
 * control number. A missing source falls back to white, no texture, white in front or nothing
 * drawn. A left click on the side-to-move sample flips the side through the owner's setter and
 * repaints.
 */
#include "dialogs/colour_static.h"

#include "graphics/colour_ref.h"
#include "graphics/memory_dc.h"
#include "graphics/texture.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int TexturePercent = 75;
constexpr int TextureNoisePercent = 5;

// A rectangle as the dialogs were laid out for: filled and outlined in black
// from (left, top) up to, not including, (right, bottom).
void DrawOutlined(QPainter& painter, int left, int top, int right, int bottom, const QColor& fill)
{
    // Degenerate boxes are skipped: on a 20-pixel-wide client the plain sample runs from left+5 to
    // right-15, a width of 0, so nothing is drawn.
    if (right - left < 1 || bottom - top < 1)
        return;
    painter.fillRect(QRect(left, top, right - left, bottom - top), fill);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers width+1 pixels, so the outline is shrunk by one to end
    // on the last filled pixel.
    painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

// Client rectangles are kept as the system's: right and bottom just outside.
int Right(const QRect& r) { return r.left() + r.width(); }
int Bottom(const QRect& r) { return r.top() + r.height(); }

} // namespace

SColourStatic::SColourStatic(int control, QWidget* parent) : QWidget(parent), control_(control)
{
    setAutoFillBackground(false);
}

void SColourStatic::SetSideToMove(std::function<Side()> get, std::function<void(Side)> set)
{
    getSide_ = std::move(get);
    setSide_ = std::move(set);
}

std::uint32_t SColourStatic::SampleColour() const { return colour_ ? colour_() : White; }

void SColourStatic::PaintSample(QPainter& painter, const QRect& client) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    switch (control_) {
    case SideToMoveSample: PaintSideToMove(painter, client); return;
    case BoardSample:
        if (const QImage* surface = surface_ ? surface_() : nullptr)
            painter.drawImage(client.topLeft(), *surface);
        return;
    case BackgroundSample:
        if (mode_ && mode_() != 0) {
            PaintTexture(painter, client);
            return;
        }
        break;
    default: break;
    }
    // The plain sample is inset 5 pixels on the left, top and bottom and 15 on the right.
    DrawOutlined(painter, client.left() + 5, client.top() + 5, Right(client) - 15, Bottom(client) - 5,
                 ToQColor(SampleColour()));
}

void SColourStatic::PaintSideToMove(QPainter& painter, const QRect& r) const
{
    const auto white = [&] {
        // The white box sits toward the bottom right and the Border box toward the top left, so
        // the two overlap diagonally.
        DrawOutlined(painter, r.left() + 18, r.top() + 16, Right(r) - 8, Bottom(r) - 8, Qt::white);
    };
    const auto border = [&] {
        DrawOutlined(painter, r.left() + 8, r.top() + 8, Right(r) - 18, Bottom(r) - 16, ToQColor(SampleColour()));
    };
    // The side to move is drawn last, in front.
    if (getSide_ && getSide_() == Side::Black) {
        white();
        border();
    } else {
        border();
        white();
    }
}

void SColourStatic::PaintTexture(QPainter& painter, const QRect& client) const
{
    // This is the same box as the plain sample (5 pixels in from left, top and bottom, 15 from the
    // right), drawn at client+5.
    const int width = client.width() - 20;
    const int height = client.height() - 10;
    if (width <= 0 || height <= 0)
        return;
    SMemoryDC surface(nullptr, 24, width, height);
    if (!surface.IsValid())
        return;
    // If the surface or the texture fails, the area is left unpainted.
    if (!GenerateTexture(nullptr, surface.Bits(), SampleColour(), White, 0, mode_(), TexturePercent,
                         TextureNoisePercent, width, height))
        return;
    {
        QPainter frame(&surface.Image());
        frame.setPen(QPen(Qt::black, 1));
        frame.setBrush(Qt::NoBrush);
        frame.drawRect(QRect(0, 0, width - 1, height - 1));
    }
    painter.drawImage(client.topLeft() + QPoint(5, 5), surface.Image());
}

void SColourStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintSample(painter, rect());
}

void SColourStatic::mousePressEvent(QMouseEvent* event)
{
    // Clicks flip the side only when both the getter and the setter are set; any other click goes
    // to QWidget.
    if (control_ == SideToMoveSample && event->button() == Qt::LeftButton && getSide_ && setSide_) {
        setSide_(Opponent(getSide_()));
        update();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

SComposeStatic::SComposeStatic(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAutoFillBackground(false);
    // Without a painted background the board drawn behind the label shows through.
    setAttribute(Qt::WA_TranslucentBackground);
}
