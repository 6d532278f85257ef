#pragma once

#include <Qt>

// Whether Ctrl, Shift or Alt is held (either key of a pair) for the input being
// handled: from the event's modifiers, or the application's state of the last
// input event.
bool IsCtrlDown(Qt::KeyboardModifiers modifiers);
bool IsShiftDown(Qt::KeyboardModifiers modifiers);
bool IsAltDown(Qt::KeyboardModifiers modifiers);
bool IsCtrlDown();
bool IsShiftDown();
bool IsAltDown();
