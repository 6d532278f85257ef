/*
 * Tests Ctrl, Shift and Alt in a modifier set; the overloads without arguments read
 * QGuiApplication's current modifiers.
 */
#include "platform/key_state.h"

#include <QGuiApplication>

bool IsCtrlDown(Qt::KeyboardModifiers modifiers) { return modifiers.testFlag(Qt::ControlModifier); }
bool IsShiftDown(Qt::KeyboardModifiers modifiers) { return modifiers.testFlag(Qt::ShiftModifier); }
bool IsAltDown(Qt::KeyboardModifiers modifiers) { return modifiers.testFlag(Qt::AltModifier); }

// Each forwards to the overload above, so both forms agree on which flag counts.
bool IsCtrlDown() { return IsCtrlDown(QGuiApplication::keyboardModifiers()); }
bool IsShiftDown() { return IsShiftDown(QGuiApplication::keyboardModifiers()); }
bool IsAltDown() { return IsAltDown(QGuiApplication::keyboardModifiers()); }
