#include "frame/command_icons.h"

#include "frame/command_table.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

enum class Shape { Text, Left, Right, First, Last, GameFirst, GameLast, GamePrevious, GameNext, Page, Disk, Reload };

struct IconSpec {
    int command;
    Shape shape;
    const char* text;
    QColor colour;
};

const QColor Ink(40, 60, 110);
const QColor Warm(150, 70, 30);
const QColor Green(30, 110, 60);

const IconSpec Specs[] = {
    {1638, Shape::Text, "+", Green},      {1146, Shape::Page, "", Ink},         {1154, Shape::Disk, "", Ink},
    {1150, Shape::Reload, "", Ink},       {1664, Shape::Text, "N", Green},      {1652, Shape::Text, "In", Ink},
    {1644, Shape::Text, "\u2212", Warm},  {1156, Shape::Text, "R", Warm},       {1672, Shape::Text, "P", Ink},
    {1675, Shape::Text, "Pc", Ink},       {1670, Shape::Text, "F", Ink},        {1774, Shape::Text, "Fc", Ink},
    {1694, Shape::Text, "G", Warm},       {1690, Shape::Text, "B", Warm},       {1642, Shape::Text, "C", Green},
    {1416, Shape::Text, "i", Ink},        {1254, Shape::Text, "V", Ink},        {1650, Shape::Text, "L", Ink},
    {1632, Shape::Text, "S", Ink},        {1476, Shape::Text, "\u00BD", Warm},  {1446, Shape::Text, "!?", Warm},
    {1444, Shape::Text, "+=", Warm},      {1628, Shape::Text, "P", Green},      {1764, Shape::Text, "B", Green},
    {1290, Shape::Text, "\u2699", Ink},   {1486, Shape::Text, "a1", Ink},       {1278, Shape::Text, "?", Ink},
    {1264, Shape::Text, "W", Ink},        {1656, Shape::GameFirst, "", Ink},    {1658, Shape::GameLast, "", Ink},
    {1662, Shape::GamePrevious, "", Ink}, {1660, Shape::GameNext, "", Ink},     {1200, Shape::First, "", Green},
    {1201, Shape::Last, "", Green},       {1194, Shape::Left, "", Green},       {1197, Shape::Right, "", Green},
    {1630, Shape::Text, "P", Ink},        {1766, Shape::Text, "Bm", Ink},       {1757, Shape::Text, "Fi", Ink},
};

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
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(spec.colour, size / 12.0));
    const double c = size / 2.0, t = size / 4.0;
    switch (spec.shape) {
    case Shape::Left: Triangle(p, c - t / 2, c, t, false); break;
    case Shape::Right: Triangle(p, c - t / 2, c, t, true); break;
    case Shape::First:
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
        p.drawArc(QRectF(c - t * 1.2, c - t * 1.2, t * 2.4, t * 2.4), 90 * 16, 270 * 16);
        Triangle(p, c, c - t * 1.2, t * 0.6, true);
        break;
    case Shape::Text: {
        QFont font("DejaVu Sans");
        font.setBold(true);
        font.setPixelSize(std::max(8, int(size * (std::strlen(spec.text) > 2 ? 0.45 : 0.6))));
        p.setFont(font);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString::fromUtf8(spec.text));
        break;
    }
    }
    return pixmap;
}

} // namespace

QIcon CommandIcon(int command)
{
    for (const IconSpec& spec : Specs) {
        if (spec.command == command) {
            QIcon icon;
            icon.addPixmap(Draw(spec, 16));
            icon.addPixmap(Draw(spec, 24));
            return icon;
        }
    }
    return {};
}
