#pragma once

// A key pressed as the desktop presses it: the window's shortcuts are asked
// first (the focus widget may claim the key with a shortcut override), and
// only a key no shortcut took reaches the focus widget and, unaccepted, its
// parents.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

// Qt's own entry for the same first step, which its test library uses too.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

// Presses and releases `key` on `target`; whether a shortcut took it.
inline bool PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = QString())
{
    if (qt_sendShortcutOverrideEvent(target, 0, key, modifiers, text, false, 1))
        return true;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
    return false;
}
