/*
 * Draws the toolbar icons and the program icon with QPainter. Specs maps each command number to a
 * shape, an optional letter and a colour. CommandIcon finds the first spec for a command and draws
 * it at 16 and 24 pixels with Draw, which sizes every shape from the icon's centre c and a quarter
 * t of its side. A command with no spec gets a null icon. ProgramIcon draws a shaded grid with
 * pieces on it at several sizes.
 */
#include "frame/command_icons.h"

#include "frame/command_table.h"

#include "foundation/board_size.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The pictures Draw knows; Text draws only the spec's characters, and Paste and Copy add a letter
// to their figure.
enum class Shape {
    Text, Left, Right, First, Last, GameFirst, GameLast, GamePrevious, GameNext, Page, Disk, Reload,
    Star, GoToStar, Ribbon, Ribbons, Magnifier, Paste, Copy, Picture, PictureCopy, Grid, Import, Info, List,
};

// text is UTF-8 and read only by Text, Paste and Copy; colour both strokes and fills the whole
// icon.
struct IconSpec {
    int command;
    Shape shape;
    const char* text;
    QColor colour;
};

// The three icon colours; Ink also outlines the program icon's pieces.
const QColor Ink(40, 60, 110);
const QColor Warm(150, 70, 30);
const QColor Green(30, 110, 60);

// Letters only where a letter says it best: the notations (P, F, W for the
// paste and copy commands), ratings and results.
const IconSpec Specs[] = {
    {1638, Shape::Text, "+", Green},     {1146, Shape::Page, "", Ink},        {1154, Shape::Disk, "", Ink},
    {1150, Shape::Reload, "", Ink},      {1664, Shape::Text, "N", Green},     {1652, Shape::Import, "", Ink},
    {1644, Shape::Text, "\u2212", Warm}, {1156, Shape::Text, "R", Warm},      {1672, Shape::Paste, "P", Ink},
    {1675, Shape::Copy, "P", Ink},       {1670, Shape::Paste, "F", Ink},      {1774, Shape::Copy, "F", Ink},
    {1694, Shape::Picture, "", Warm},    {1690, Shape::PictureCopy, "", Warm}, {1642, Shape::Grid, "", Green},
    {1416, Shape::Info, "", Ink},        {1254, Shape::Text, "V", Ink},       {1650, Shape::List, "", Ink},
    {1632, Shape::Text, "S", Ink},       {1476, Shape::Text, "\u00BD", Warm}, {1446, Shape::Text, "!?", Warm},
    {1444, Shape::Text, "+=", Warm},     {1628, Shape::Star, "", Green},      {1764, Shape::Ribbon, "", Green},
    {1290, Shape::Text, "\u2699", Ink},  {1486, Shape::Text, "a1", Ink},      {1278, Shape::Text, "?", Ink},
    {1264, Shape::Text, "W", Ink},       {1656, Shape::GameFirst, "", Ink},   {1658, Shape::GameLast, "", Ink},
    {1662, Shape::GamePrevious, "", Ink}, {1660, Shape::GameNext, "", Ink},   {1200, Shape::First, "", Green},
    {1201, Shape::Last, "", Green},      {1194, Shape::Left, "", Green},      {1197, Shape::Right, "", Green},
    {1630, Shape::GoToStar, "", Ink},    {1766, Shape::Ribbons, "", Ink},     {1757, Shape::Magnifier, "", Ink},
};

// A five-pointed star centred at (x, y).
void Star(QPainter& p, double x, double y, double radius, const QColor& colour)
{
    QPainterPath path;
    // Ten points alternate between the full radius and 0.45 of it, 36 degrees apart. They start
    // straight up at -pi/2, so point 0 is the top tip at (x, y - radius).
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? radius * 0.45 : radius;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(x + r * std::cos(angle), y + r * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    p.fillPath(path, colour);
}

// A bookmark ribbon: a band with a notch at its foot.
void Ribbon(QPainter& p, double x, double top, double width, double height, const QColor& colour)
{
    QPainterPath path;
    path.moveTo(x, top);
    path.lineTo(x + width, top);
    path.lineTo(x + width, top + height);
    // The notch rises to 72% of the height at the middle of the foot.
    path.lineTo(x + width / 2, top + height * 0.72);
    path.lineTo(x, top + height);
    path.closeSubpath();
    p.fillPath(path, colour);
}

// A letter centred on a sheet of an icon.
void Letter(QPainter& p, const QRectF& sheet, const char* text, const QColor& colour)
{
    QFont font("DejaVu Sans");
    font.setBold(true);
    // Three quarters of the sheet's height, never below 7 pixels.
    font.setPixelSize(std::max(7, int(sheet.height() * 0.75)));
    p.setFont(font);
    p.setPen(colour);
    p.drawText(sheet, Qt::AlignCenter, QString::fromUtf8(text));
}

// A filled triangle size wide and 2*size tall around y. Pointing right, its base is at x and its
// tip at x + size; pointing left, its tip is at x and its base at x + size. It fills with the
// pen's colour, which Draw sets to the spec's colour.
void Triangle(QPainter& p, double x, double y, double size, bool right)
{
    QPainterPath path;
    if (right) {
        path.moveTo(x, y - size);
        path.lineTo(x + size, y);
        path.lineTo(x, y + size);
    } else {
        path.moveTo(x + size, y - size);
        path.lineTo(x, y);
        path.lineTo(x + size, y + size);
    }
    path.closeSubpath();
    p.fillPath(path, p.pen().color());
}

QPixmap Draw(const IconSpec& spec, int size)
{
    // Transparent, so only the drawn shape shows.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen width scales with the icon: about 1.3 pixels at 16 and 2 at 24.
    p.setPen(QPen(spec.colour, size / 12.0));
    // Every shape is laid out from the centre c and the quarter t; at 16 pixels c is 8 and t is 4.
    const double c = size / 2.0, t = size / 4.0;
    switch (spec.shape) {
    // Starting at c - t/2 with width t centres the arrow: at 16 pixels it spans x 6 to 10.
    case Shape::Left: Triangle(p, c - t / 2, c, t, false); break;
    case Shape::Right: Triangle(p, c - t / 2, c, t, true); break;
    case Shape::First:
        // A bar before the arrow's tip marks the first one; Last mirrors it on the right.
        p.drawLine(QPointF(c - t, c - t), QPointF(c - t, c + t));
        Triangle(p, c - t * 0.7, c, t, false);
        break;
    case Shape::Last:
        p.drawLine(QPointF(c + t, c - t), QPointF(c + t, c + t));
        Triangle(p, c - t * 0.3, c, t, true);
        break;
    case Shape::GameFirst:
    case Shape::GameLast:
    case Shape::GamePrevious:
    case Shape::GameNext: {
        // Two overlapping arrows 0.8t wide, with a bar beyond their tips for the first and last
        // game.
        const bool right = spec.shape == Shape::GameLast || spec.shape == Shape::GameNext;
        const bool end = spec.shape == Shape::GameFirst || spec.shape == Shape::GameLast;
        Triangle(p, right ? c - t : c - t * 0.2, c, t * 0.8, right);
        Triangle(p, right ? c - t * 0.2 : c - t, c, t * 0.8, right);
        if (end)
            p.drawLine(QPointF(right ? c + t * 0.8 : c - t * 1.2, c - t), QPointF(right ? c + t * 0.8 : c - t * 1.2, c + t));
        break;
    }
    case Shape::Page:
        p.drawRect(QRectF(c - t, c - t * 1.4, t * 2, t * 2.8));
        p.drawLine(QPointF(c - t * 0.5, c - t * 0.5), QPointF(c + t * 0.5, c - t * 0.5));
        p.drawLine(QPointF(c - t * 0.5, c + t * 0.2), QPointF(c + t * 0.5, c + t * 0.2));
        break;
    case Shape::Disk:
        p.drawRect(QRectF(c - t * 1.3, c - t * 1.3, t * 2.6, t * 2.6));
        p.fillRect(QRectF(c - t * 0.7, c - t * 1.3, t * 1.4, t), spec.colour);
        break;
    case Shape::Reload:
        // Qt takes arc angles in sixteenths of a degree: the arc starts at the top and runs 270
        // degrees, and the arrowhead sits at its start.
        p.drawArc(QRectF(c - t * 1.2, c - t * 1.2, t * 2.4, t * 2.4), 90 * 16, 270 * 16);
        Triangle(p, c, c - t * 1.2, t * 0.6, true);
        break;
    case Shape::Star: Star(p, c, c, t * 1.7, spec.colour); break;
    case Shape::GoToStar:
        Star(p, c + t * 0.5, c, t * 1.3, spec.colour);
        Triangle(p, c - t * 1.7, c, t * 0.7, true);
        break;
    case Shape::Ribbon: Ribbon(p, c - t * 0.8, c - t * 1.5, t * 1.6, t * 3, spec.colour); break;
    case Shape::Ribbons:
        Ribbon(p, c - t * 1.5, c - t * 1.5, t * 1.2, t * 2.6, spec.colour);
        Ribbon(p, c + t * 0.3, c - t * 1.1, t * 1.2, t * 2.6, spec.colour);
        break;
    case Shape::Magnifier:
        // A heavier pen for the lens and the handle, which runs out from the lens's lower right.
        p.setPen(QPen(spec.colour, size / 9.0));
        p.drawEllipse(QPointF(c - t * 0.4, c - t * 0.4), t * 1.0, t * 1.0);
        p.drawLine(QPointF(c + t * 0.35, c + t * 0.35), QPointF(c + t * 1.5, c + t * 1.5));
        break;
    case Shape::Paste: {
        // A clipboard with the notation's letter on it.
        const QRectF board(c - t * 1.4, c - t * 1.3, t * 2.8, t * 2.9);
        p.drawRect(board);
        p.fillRect(QRectF(c - t * 0.6, c - t * 1.7, t * 1.2, t * 0.7), spec.colour);
        Letter(p, board, spec.text, spec.colour);
        break;
    }
    case Shape::Copy: {
        // Two sheets, the front one with the notation's letter.
        const QRectF front(c - t * 0.9, c - t * 0.9, t * 2.5, t * 2.5);
        p.drawRect(QRectF(c - t * 1.6, c - t * 1.6, t * 1.9, t * 2.3));
        // The front sheet is filled white before its outline is drawn, so it hides the part of the
        // back sheet it overlaps.
        p.fillRect(front, Qt::white);
        p.drawRect(front);
        Letter(p, front, spec.text, spec.colour);
        break;
    }
    case Shape::Picture:
    case Shape::PictureCopy: {
        // A framed landscape; the copy stands on a second sheet.
        const QRectF frame = spec.shape == Shape::Picture ? QRectF(c - t * 1.6, c - t * 1.2, t * 3.2, t * 2.4)
                                                          : QRectF(c - t * 1.1, c - t * 0.7, t * 2.7, t * 2.2);
        // The back sheet is drawn first, so the white frame covers it where they overlap.
        if (spec.shape == Shape::PictureCopy)
            p.drawRect(QRectF(c - t * 1.7, c - t * 1.5, t * 2.4, t * 2));
        p.fillRect(frame, Qt::white);
        p.drawRect(frame);
        // A hill outline from the bottom left up to two peaks and down to the right edge, filled
        // in the spec's colour.
        QPainterPath hill;
        hill.moveTo(frame.left(), frame.bottom());
        hill.lineTo(frame.left() + frame.width() * 0.4, frame.top() + frame.height() * 0.4);
        hill.lineTo(frame.left() + frame.width() * 0.65, frame.top() + frame.height() * 0.7);
        hill.lineTo(frame.right(), frame.top() + frame.height() * 0.3);
        hill.lineTo(frame.right(), frame.bottom());
        hill.closeSubpath();
        p.fillPath(hill, spec.colour);
        break;
    }
    case Shape::Grid: {
        // A small board of 3 by 3 with a piece in the middle.
        const double cell = t * 0.95, left = c - cell * 1.5;
        for (int i = 0; i <= 3; ++i) {
            p.drawLine(QPointF(left + i * cell, left), QPointF(left + i * cell, left + 3 * cell));
            p.drawLine(QPointF(left, left + i * cell), QPointF(left + 3 * cell, left + i * cell));
        }
        // The brush stays set for the rest of this icon, and the piece is the only thing drawn
        // after it.
        p.setBrush(spec.colour);
        p.drawEllipse(QPointF(c, c), cell * 0.32, cell * 0.32);
        break;
    }
    case Shape::Import:
        p.drawRect(QRectF(c - t * 0.3, c - t * 1.4, t * 1.8, t * 2.8));
        p.drawLine(QPointF(c - t * 1.7, c), QPointF(c + t * 0.4, c));
        Triangle(p, c + t * 0.2, c, t * 0.6, true);
        break;
    case Shape::Info:
        p.drawEllipse(QPointF(c, c), t * 1.6, t * 1.6);
        // The stem and the dot of the i, each a twelfth of the icon wide.
        p.fillRect(QRectF(c - size / 24.0, c - t * 0.3, size / 12.0, t * 1.2), spec.colour);
        p.fillRect(QRectF(c - size / 24.0, c - t * 0.95, size / 12.0, size / 12.0), spec.colour);
        break;
    case Shape::List:
        for (int i = 0; i < 4; ++i) {
            // Four rows 0.8t apart, each a small square bullet followed by a line.
            const double y = c - t * 1.2 + i * t * 0.8;
            p.fillRect(QRectF(c - t * 1.6, y - size / 24.0, t * 0.4, size / 12.0), spec.colour);
            p.drawLine(QPointF(c - t * 0.9, y), QPointF(c + t * 1.6, y));
        }
        break;
    case Shape::Text: {
        QFont font("DejaVu Sans");
        font.setBold(true);
        const QString text = QString::fromUtf8(spec.text);
        // Font size depends on the number of UTF-16 units: one gets 0.7 of the icon, two get 0.6
        // and more get 0.45, never below 8 pixels. At 24 pixels, !? is drawn at 14.
        font.setPixelSize(std::max(8, int(size * (text.size() > 2 ? 0.45 : text.size() == 1 ? 0.7 : 0.6))));
        p.setFont(font);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
        break;
    }
    }
    return pixmap;
}

} // namespace

QIcon CommandIcon(int command)
{
    // Linear search: the first spec with the command wins.
    for (const IconSpec& spec : Specs) {
        if (spec.command == command) {
            QIcon icon;
            // Two pixmaps, so QIcon can pick the drawn one closest to the size it is asked for.
            icon.addPixmap(Draw(spec, 16));
            icon.addPixmap(Draw(spec, 24));
            return icon;
        }
    }
    // A null icon for a command with no spec.
    return {};
}

QIcon ProgramIcon()
{
    QIcon icon;
    // Each size is drawn afresh from the same plan.
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        // A cell is size / n as a real number, so n cells fill the icon exactly at every size.
        const double cell = size / double(n);
        p.fillRect(QRectF(0, 0, size, size), QColor(223, 223, 223));
        // The refuges in the corners and the throne, shaded.
        const QColor shade(128, 128, 160);
        // The four corner cells and the cell n / 2 along each side.
        for (const auto& [column, row] : {std::pair{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}, {n / 2, n / 2}})
            p.fillRect(QRectF(column * cell, row * cell, cell, cell), shade);
        // Below 32 pixels the cell lines are left out, and only the shaded cells mark the grid.
        if (size >= 32) {
            p.setPen(QPen(QColor(128, 128, 128), 1));
            for (int i = 1; i < n; ++i) {
                p.drawLine(QPointF(i * cell, 0), QPointF(i * cell, size));
                p.drawLine(QPointF(0, i * cell), QPointF(size, i * cell));
            }
        }
        // Anti-aliasing is on only for the pieces and the border; the shading and lines above are
        // drawn without it.
        p.setRenderHint(QPainter::Antialiasing);
        // Each piece is centred in its cell, with a radius that is a fraction of the cell.
        auto piece = [&](int column, int row, const QColor& fill, double scale) {
            p.setPen(QPen(Ink, std::max(1.0, size / 40.0)));
            p.setBrush(fill);
            p.drawEllipse(QPointF((column + 0.5) * cell, (row + 0.5) * cell), cell * scale, cell * scale);
        };
        const int m = n / 2;
        // Dark pieces sit at the cell n / 2 of each edge, and white ones on the four cells next to
        // cell (m, m), which gets a larger gold piece.
        for (const auto& [column, row] : {std::pair{m, 0}, {m, n - 1}, {0, m}, {n - 1, m}})
            piece(column, row, Ink, 0.42);
        for (const auto& [column, row] : {std::pair{m - 1, m}, {m + 1, m}, {m, m - 1}, {m, m + 1}})
            piece(column, row, Qt::white, 0.42);
        piece(m, m, QColor(200, 160, 40), 0.55);
        p.setPen(QPen(Ink, std::max(1.0, size / 24.0)));
        p.setBrush(Qt::NoBrush);
        // Offset by half a pixel so the border's stroke lies on the pixmap's outer pixels.
        p.drawRect(QRectF(0.5, 0.5, size - 1, size - 1));
        // The painter is ended before the pixmap goes into the icon, so all drawing is finished in
        // it.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
