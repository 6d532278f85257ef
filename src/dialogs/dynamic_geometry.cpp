/*
 * Keeps dialog records as text under keys of the dynamic-dialog section of the settings store, and
 * places windows from stored rectangles. Rectangles go through PackRect and UnpackRect on their
 * way to and from the store. ApplyWindowRect checks a stored rectangle against the screens before
 * using it. NormalWindowRect gives the rectangle to store.
 */
#include "dialogs/dynamic_geometry.h"

#include "settings/settings_codecs.h"
#include "settings/settings_store.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

std::optional<std::vector<std::uint8_t>> ReadDynamicRecord(SettingsStore& store, const std::string& key,
                                                           std::size_t size)
{
    // A missing key reads as NotStoredText, which RecordFromText decodes against the size the
    // caller expects.
    return RecordFromText(store.ReadString(DynamicDialogSection, key, std::string(NotStoredText)), size);
}

void WriteDynamicRecord(SettingsStore& store, const std::string& key, std::span<const std::uint8_t> bytes)
{
    store.WriteString(DynamicDialogSection, key, RecordText(bytes));
}

bool ApplyWindowRect(const RectRecord& rect, QWidget& window)
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return false;
    // The record comes from the settings file: any four numbers may stand there.
    const QRect desktop = primary->availableVirtualGeometry();
    // The size is held against the whole virtual desktop; the place is tested next by its top-left
    // corner alone.
    if (rect.Width() <= 0 || rect.Height() <= 0 || rect.Width() > desktop.width() ||
        rect.Height() > desktop.height())
        return false;
    const QPoint corner(rect.left, rect.top);
    const auto screens = QGuiApplication::screens();
    if (std::none_of(screens.begin(), screens.end(),
                     [&](const QScreen* screen) { return screen->availableGeometry().contains(corner); }))
        return false;
    // Reached only when every check passed; on false the window is left as it was.
    window.resize(int(rect.Width()), int(rect.Height()));
    window.move(corner);
    return true;
}

RectRecord NormalWindowRect(const QWidget& window)
{
    QRect inner = window.geometry();
    // The frame offset is geometry's top left minus pos(): with geometry at (8, 31) and pos() at
    // (0, 0), a normal geometry at (108, 131) is stored as (100, 100).
    if (window.isMaximized() || window.isFullScreen()) {
        // The frame stays the same size: the normal rectangle moves by what the frame adds.
        const QPoint frame = window.geometry().topLeft() - window.pos();
        inner = window.normalGeometry();
        inner.moveTopLeft(inner.topLeft() - frame);
    } else {
        // The inner size is kept with the frame's corner, the same pairing that resize and move
        // use in ApplyWindowRect.
        inner.moveTopLeft(window.pos());
    }
    // Right and bottom lie one past the last pixel, as left plus width.
    return {inner.left(), inner.top(), inner.left() + inner.width(), inner.top() + inner.height()};
}

std::optional<RectRecord> ReadDynamicRect(SettingsStore& store, const std::string& key)
{
    const auto bytes = ReadDynamicRecord(store, key, RectRecord::RecordSize);
    // A record that cannot be read gives no rectangle.
    if (!bytes)
        return std::nullopt;
    return UnpackRect(*bytes);
}

void WriteDynamicRect(SettingsStore& store, const std::string& key, const RectRecord& rect)
{
    WriteDynamicRecord(store, key, PackRect(rect));
}
