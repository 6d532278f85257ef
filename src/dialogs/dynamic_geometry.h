#pragma once

#include "settings/settings_records.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QWidget;
class SettingsStore;

// The dialogs built at run time (the help boxes and their kin) keep their
// window rectangles as Base64 records in a section of their own, each under its
// window key, written when the dialog closes.
inline constexpr const char* DynamicDialogSection = "SDlgDynamic";

// The record stored under the key, when it holds at least size bytes.
std::optional<std::vector<std::uint8_t>> ReadDynamicRecord(SettingsStore& store, const std::string& key,
                                                           std::size_t size);
void WriteDynamicRecord(SettingsStore& store, const std::string& key, std::span<const std::uint8_t> bytes);

// Places and sizes the window as the rectangle says, but only when its size fits
// the desktop and its top-left corner lies on a screen, where the user can reach
// the window; otherwise the window stays as it is. Whether it was applied.
bool ApplyWindowRect(const RectRecord& rect, QWidget& window);

// The window's rectangle when shown normally: a maximised window gives the
// rectangle it returns to.
RectRecord NormalWindowRect(const QWidget& window);

// A rectangle alone under the key: read (none when absent or short) and written.
std::optional<RectRecord> ReadDynamicRect(SettingsStore& store, const std::string& key);
void WriteDynamicRect(SettingsStore& store, const std::string& key, const RectRecord& rect);
