#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Reporter;
struct SMoveNode;

// What a line of a layout holds.
enum class PreviewLineKind : std::uint8_t {
    Blank,        // an empty line between the others
    Moves,        // moves of the line laid out
    Comment,      // a comment, or one line of it
    Marker,       // a diagram, bookmark or stored-position box
    Alternatives, // the pane's first moves of the alternatives; mode 1: a variation in brackets
    Result,       // a result on a line of its own
};

// One line of a layout.
struct SPreviewLine {
    PreviewLineKind kind = PreviewLineKind::Blank;
    std::string text;        // content, CR; a blank line is CR alone
    std::int32_t number = 0; // its place in the lines: 0, 1, 2 ... in the order of making
    SMoveNode* node = nullptr;
    std::int32_t depth = 0; // NodeDepth of the node, 0 without one
    std::int32_t flag = 0;  // the readers' own
};

// The lines a layout makes, in text order, and the working line it writes on
// until Finish makes a line of it. Every layout makes its lines here.
class PreviewLines {
public:
    explicit PreviewLines(Reporter& reporter) : reporter_(reporter) {}
    PreviewLines(const PreviewLines&) = delete;
    PreviewLines& operator=(const PreviewLines&) = delete;

    const std::vector<SPreviewLine>& Lines() const { return lines_; }
    // No lines and an empty working line.
    void Clear();

    // Starts the working line anew as a line of the kind with the text, of the
    // node at the depth (-1: NodeDepth of the node) when it has one.
    void Start(PreviewLineKind kind, std::string text = {}, SMoveNode* node = nullptr, int depth = -1)
    {
        workingKind_ = kind;
        working_ = std::move(text);
        workingNode_ = node;
        workingDepth_ = depth;
    }
    // Ends the working text with CR and makes it a line; an empty working line
    // makes a blank one.
    void Finish();
    // Makes the working line a line unless it is empty: the end of a layout.
    void End()
    {
        if (workingKind_ != PreviewLineKind::Blank || !working_.empty())
            Finish();
    }

    // The working line's text, without CR, and its kind.
    std::string& Text() { return working_; }
    PreviewLineKind Kind() const { return workingKind_; }

private:
    // The line-making primitive: a copy of text as the next line.
    void list_insert(PreviewLineKind kind, const std::string& text, SMoveNode* node, int depth);

    Reporter& reporter_;
    std::vector<SPreviewLine> lines_; // in text order
    PreviewLineKind workingKind_ = PreviewLineKind::Blank;
    std::string working_;
    SMoveNode* workingNode_ = nullptr;
    int workingDepth_ = -1; // of workingNode_ when the layout knows it, else -1
};

// Characters of a line up to CR, LF or its end (no command uses it).
std::size_t PreviewLineLength(std::string_view text);
