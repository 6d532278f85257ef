/*
 * Holds the lines a layout makes and the working line it builds; Finish turns the working line
 * into a numbered line and resets it to an empty blank one.
 */
#include "gamefile/preview_lines.h"

#include "foundation/reporter.h"
#include "game/grid_frame.h"

#include <new>

void PreviewLines::Clear()
{
    lines_.clear();
    workingKind_ = PreviewLineKind::Blank;
    working_.clear();
    workingNode_ = nullptr;
    workingDepth_ = -1;
}

void PreviewLines::list_insert(PreviewLineKind kind, const std::string& text, SMoveNode* node, int depth)
{
    // When allocation fails, the failure is reported and the line is dropped; the numbers stay in
    // sequence because each line takes the current count.
    try {
        lines_.push_back(SPreviewLine{.kind = kind,
                                      .text = text,
                                      .number = std::int32_t(lines_.size()),
                                      .node = node,
                                      .depth = !node        ? 0
                                               : depth >= 0 ? depth
                                                            : NodeDepth(node)});
    } catch (const std::bad_alloc&) {
        reporter_.Report("list_insert()", "malloc: No memory available.");
    }
}

void PreviewLines::Finish()
{
    // The CR is appended even to an empty working line, so a Finish with nothing written makes a
    // line whose text is CR alone.
    working_ += '\r';
    list_insert(workingKind_, working_, workingNode_, workingDepth_);
    workingKind_ = PreviewLineKind::Blank;
    working_.clear();
    workingNode_ = nullptr;
    workingDepth_ = -1;
}

std::size_t PreviewLineLength(std::string_view text)
{
    // Stops at the first CR or LF; a text with neither counts in full.
    const std::size_t end = text.find_first_of("\r\n");
    return end == std::string_view::npos ? text.size() : end;
}
