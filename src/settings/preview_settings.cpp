/*
 * Reads and writes each small board window's placement and square size in the SDlgPreview section,
 * under value names chosen by the window mode, and steps the square size within its bounds.
 */
#include "settings/preview_settings.h"

#include "settings/settings_codecs.h"
#include "settings/settings_store.h"

#include <algorithm>
#include <string>

namespace {

const std::string PreviewSection = "SDlgPreview";

std::string PlacementName(BoardWindowMode mode)
{
    // Any mode other than Preview takes the Note names.
    return mode == BoardWindowMode::Preview ? "dlgDisplay Placement" : "dlgDisplayNote Placement";
}

std::string SizeName(BoardWindowMode mode) { return mode == BoardWindowMode::Preview ? "dlgDisplay Size" : "dlgDisplayNote Size"; }

} // namespace

PreviewWindowSettings LoadPreviewSettings(SettingsStore& store, BoardWindowMode mode)
{
    PreviewWindowSettings read;
    // A missing value reads as NotStoredText, which RecordFromText turns into none, so
    // placementStored stays false.
    const auto bytes = RecordFromText(store.ReadString(PreviewSection, PlacementName(mode), std::string(NotStoredText)),
                                      WindowPlacementRecord::RecordSize);
    if (bytes) {
        const WindowPlacementRecord placement = UnpackWindowPlacement(*bytes);
        const RectRecord& r = placement.normalPosition;
        // Only the normal-position rectangle is checked; if it is implausible, the whole placement
        // is dropped as if never stored.
        if (PlausibleWindowRect(r.left, r.top, r.right, r.bottom)) {
            read.placement = placement;
            read.placementStored = true;
        }
    }
    // A size edited by hand, or left by another build, must still give a usable board.
    read.squareSize =
        std::clamp(store.ReadInt(PreviewSection, SizeName(mode), PreviewSquareDefault), PreviewSquareMin, PreviewSquareMax);
    return read;
}

void SavePreviewSettings(SettingsStore& store, BoardWindowMode mode, const PreviewWindowSettings& settings)
{
    // An unstored placement is written as NotStoredText, so the next load finds none again.
    store.WriteString(PreviewSection, PlacementName(mode),
                      settings.placementStored ? RecordText(PackWindowPlacement(settings.placement))
                                               : std::string(NotStoredText));
    store.WriteInt(PreviewSection, SizeName(mode), settings.squareSize);
}

int SteppedPreviewSize(int size, int delta)
{
    const int stepped = size + delta;
    // A step that would leave the range is refused whole, not clamped: 46 + 2 gives 48, so 46
    // comes back.
    return stepped < PreviewSquareMin || stepped > PreviewSquareMax ? size : stepped;
}
