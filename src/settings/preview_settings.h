#pragma once

#include "settings/settings_records.h"

class SettingsStore;

// The two small board windows: the preview (mode 0) follows the move under the
// mouse, the stored-position window (mode 1) keeps a position. Each keeps its
// placement and square size in the "SDlgPreview" section.
enum class BoardWindowMode { Preview = 0, StoredPosition = 1 };

inline constexpr int PreviewSquareMin = 18;
inline constexpr int PreviewSquareMax = 46;
inline constexpr int PreviewSquareDefault = 22;
inline constexpr int PreviewSquareStep = 2;

struct PreviewWindowSettings {
    WindowPlacementRecord placement;
    bool placementStored = false;
    int squareSize = PreviewSquareDefault;
};

// A stored size outside 18..46 is brought inside it.
PreviewWindowSettings LoadPreviewSettings(SettingsStore& store, BoardWindowMode mode);
void SavePreviewSettings(SettingsStore& store, BoardWindowMode mode, const PreviewWindowSettings& settings);

// The size after one step of delta pixels, or the size as it is when the step
// would leave 18..46.
int SteppedPreviewSize(int size, int delta);
