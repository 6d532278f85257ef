#include "dialogs/dialog_infrastructure.h"

#include "settings/settings_codecs.h"

#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <new>

namespace {

// The margin of the default 8-point dialog font on a 96-dpi screen, until the
// main window sets it.
int TheDialogMargin = DialogMarginFor(13);

QString UserDialogFamily()
{
    const QString face = QString::fromLatin1(UserDialogFace);
    if (QFontDatabase::hasFamily(face))
        return face;
    QFont probe;
    probe.setStyleHint(QFont::SansSerif);
    return probe.defaultFamily();
}

// The part of the desktop the screens show, or an empty rectangle without a screen.
QRect DesktopArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableVirtualGeometry() : QRect();
}

} // namespace

QFont UserDialogFont(int pointSize)
{
    QFont font(UserDialogFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(ClampDialogFontSize(pointSize));
    return font;
}

void ApplyUserDialogFont(QWidget& dialog, int pointSize) { dialog.setFont(UserDialogFont(pointSize)); }

void EnsureRoomToPaint(const QWidget& window)
{
    // The window is painted into an image of its size in device pixels; one
    // made and let go now leaves that room for it.
    const QSize pixels = window.size() * window.devicePixelRatioF();
    const QImage room(pixels, QImage::Format_ARGB32_Premultiplied);
    if (room.isNull() && !pixels.isEmpty())
        throw std::bad_alloc();
}

void EnsureRoom(std::size_t bytes)
{
    // Made and let go at once: what is let go is there for the next allocation.
    void* room = ::operator new(bytes, std::nothrow);
    if (!room)
        throw std::bad_alloc();
    ::operator delete(room);
}

int RunWithUserDialogFont(QDialog& dialog, int pointSize)
{
    ApplyUserDialogFont(dialog, pointSize);
    return dialog.exec();
}

int VerticalBaseUnit(const QFont& font) { return QFontMetrics(font).height(); }

int DialogMargin() { return TheDialogMargin; }

void SetDialogMargin(int margin) { TheDialogMargin = margin; }

QString DialogCaption(const QString& text)
{
    return text.startsWith(QLatin1Char(' ')) ? text : QLatin1Char(' ') + text;
}

void ApplyGeometry(const GeometryRecord& record, QWidget& dialog, QHeaderView* columns)
{
    if (!record.IsStored())
        return;
    const RectRecord& window = record.window;
    const QRect desktop = DesktopArea();
    // The record comes from the settings file: only a size and place the screens can show are taken.
    if (window.Width() > 0 && window.Height() > 0 && window.Width() <= desktop.width() &&
        window.Height() <= desktop.height()) {
        const int width = int(window.Width());
        const int height = int(window.Height());
        dialog.resize(width, height);
        const QRect placed(window.left, window.top, width, height);
        const auto screens = QGuiApplication::screens();
        const bool visible = std::any_of(screens.begin(), screens.end(), [&](const QScreen* screen) {
            return screen->availableGeometry().intersects(placed);
        });
        if (visible)
            dialog.move(window.left, window.top);
    }
    if (!columns)
        return;
    const int count = std::min(columns->count(), int(GeometryRecord::ColumnCount));
    for (int i = 0; i < count; ++i) {
        const std::int32_t width = record.columnWidths[std::size_t(i)];
        if (width > 0 && width <= desktop.width())
            columns->resizeSection(i, width);
    }
}

void TakeGeometry(GeometryRecord& record, const QWidget& dialog, const QHeaderView* columns)
{
    const QPoint place = dialog.pos();
    record.window = {place.x(), place.y(), place.x() + dialog.width(), place.y() + dialog.height()};
    record.stored = 1;
    if (!columns)
        return;
    const int count = std::min(columns->count(), int(GeometryRecord::ColumnCount));
    for (int i = 0; i < count; ++i)
        record.columnWidths[std::size_t(i)] = columns->sectionSize(i);
}

namespace {

class RadioArrowKeys : public QObject {
public:
    RadioArrowKeys(const std::vector<QRadioButton*>& group, QObject* parent) : QObject(parent), group_(group) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        int step = 0;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left: step = -1; break;
        case Qt::Key_Down:
        case Qt::Key_Right: step = 1; break;
        default: return false;
        }
        const auto at = std::find(group_.begin(), group_.end(), watched);
        if (at == group_.end())
            return false;
        const int count = int(group_.size());
        int index = int(at - group_.begin());
        // Past the disabled ones, round the group as the toolkit's own groups go.
        for (int tries = 1; tries < count; ++tries) {
            index = (index + count + step) % count;
            QRadioButton* next = group_[std::size_t(index)];
            if (next->isEnabled() && !next->isHidden()) {
                next->setFocus(Qt::TabFocusReason);
                next->click();
                break;
            }
        }
        return true;
    }

private:
    std::vector<QRadioButton*> group_;
};

} // namespace

void ArrowKeysMoveTheChoice(const std::vector<QRadioButton*>& group)
{
    if (group.empty())
        return;
    auto* filter = new RadioArrowKeys(group, group.front());
    for (QRadioButton* button : group)
        button->installEventFilter(filter);
}
