#pragma once

#include "foundation/text_encoding.h"
#include "game/annotation_codes.h"
#include "gamefile/print_options.h"
#include "rules/board.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameModel;
class SGridFrame;
struct SMoveNode;
struct RTFExportSettings;

// What a line of the layout holds.
enum class PreviewLineKind : std::uint8_t {
    Blank,        // an empty line between the others
    Moves,        // moves of the line laid out
    Comment,      // a comment, or one line of it
    Marker,       // a diagram, bookmark or stored-position box
    Alternatives, // the pane's first moves of the alternatives; mode 1: a variation in brackets
    Result,       // a result on a line of its own
};

// Who reads the layout.
enum PreviewMode { PreviewPane = 0, PreviewRTF = 1, PreviewBookmark = 2 };

// What WriteRTFText is given: text the user typed is escaped, text the layout
// made carries its own control words; the assessment symbols of both the layout
// and the comments become their characters.
enum class RTFTextSource { User, Comment, Layout };

// A result on a line of its own: its score at the left of a field of five
// characters or centred in one of seven (a longer score fills its own width).
// Empty for no result.
std::string ResultField(GameResult result, bool centred);

// One line of the layout.
struct SPreviewLine {
    PreviewLineKind kind = PreviewLineKind::Blank;
    std::string text;         // content, CR; a blank line is CR alone
    std::int32_t number = 0;  // its place in Lines(): 0, 1, 2 ... in the order of making
    SMoveNode* node = nullptr;
    std::int32_t depth = 0;   // NodeDepth of the node, 0 without one
    std::int32_t flag = 0;    // the readers' own
};

// A game's move tree as text lines: the game-tree pane (mode 0), the RTF
// document (mode 1) and the bookmark move box (mode 2).
class SPreview {
public:
    SPreview(GameModel& model, PreviewMode mode);
    SPreview(const SPreview&) = delete;
    SPreview& operator=(const SPreview&) = delete;

    // Lays out the game anew; mode 2 shows the line through the node set with
    // SetNode. currentLineOnly leaves the variations out of mode 1.
    void Build(const SGridFrame& game, bool currentLineOnly);
    void FreeLines();

    // Nodes from the node to the end of its line, the node included.
    static int CountLineNodes(const SMoveNode* node);
    // Normalises the blanks of the text of a mode-1 moves or variation line.
    static void TidyLine(std::string& text);

    // The RTF document of the last Build (mode 1), appended to out; nothing before a Build.
    void WriteRTF(std::string& out, const std::string& fileName, const RTFExportSettings& settings);
    void WriteRTFLine(std::string& out, const SPreviewLine& line, const RTFExportSettings& settings);
    // The text up to CR, LF or its end, read in `encoding`:
    // a character past ASCII goes out as RTF Unicode, so that it reads as typed
    // whatever the reader's code page.
    static void WriteRTFText(std::string& out, std::string_view text, RTFTextSource source, TextEncoding encoding);

    SMoveNode* GetNode() const { return startNode_; }
    void SetNode(SMoveNode* node) { startNode_ = node; }
    int Mode() const { return mode_; }
    std::int32_t LineCount() const { return std::int32_t(lines_.size()); }
    // The lines of the last Build in text order; valid until the next Build or FreeLines.
    const std::vector<SPreviewLine>& Lines() const { return lines_; }
    // Mode 2: the nodes from the root to the end of the start node's line.
    const std::vector<SMoveNode*>& Path() const { return path_; }

    // Mode 1 reads these; the export copies the user's record in before Build.
    PrintOptions printOptions;

private:
    // The line-making primitive: a copy of text as the next line.
    void list_insert(PreviewLineKind kind, const std::string& text, SMoveNode* node, int depth = -1);
    // Ends the working text with CR and makes it a line.
    void Finish();
    // Starts the working line anew as a line of the kind with the text.
    void Start(PreviewLineKind kind, std::string text = {});
    bool WorkingEmpty() const { return workingKind_ == PreviewLineKind::Blank && working_.empty(); }

    void BuildPath();
    void LayoutRoot(SMoveNode* root);
    void LayoutPane(bool shortForm);
    void PaneAlternatives(SMoveNode* junction, int ply, int depth, const Board& position, const SMoveNode* nextOnPath,
                          bool shortForm);
    std::string AlternativeMove(const Board& position, const SMoveNode* first, bool shortForm) const;

    class RTFWalk;
    void LayoutRTF(SMoveNode* start, bool currentLineOnly);
    void LayoutMainLineNode(SMoveNode* node, int ply, int nodeDepth);
    void LayoutVariationNode(SMoveNode* node, int ply, int nodeDepth, bool fresh);
    int FirstPly(const SMoveNode* first, int ply) const;
    bool DiagramDue(const SMoveNode* node, bool endOption) const;
    // One line per non-empty line of the node's comment; false when it made none.
    bool RTFCommentLines(const SMoveNode* node);
    void Tidy();
    void StartVariationLine();

    // The ply counter steps past a composition to the ply its position gives.
    int PlyAfter(const SMoveNode* node, int ply) const;
    bool HasMarkers(const SMoveNode* node) const;
    bool HasBookmark(const SMoveNode* node) const;

    GameModel& model_;
    const int mode_;
    const SGridFrame* game_ = nullptr;
    SMoveNode* startNode_ = nullptr;
    std::vector<SMoveNode*> path_;

    std::vector<SPreviewLine> lines_; // in text order

    // Working values of one layout.
    PreviewLineKind workingKind_ = PreviewLineKind::Blank;
    std::string working_; // the working line's text, without CR
    SMoveNode* workingNode_ = nullptr;
    int workingDepth_ = -1; // of workingNode_ when the layout knows it, else -1
    bool newLine_ = true;
    bool pending_ = false;

    // Working values of one RTF document.
    bool lineWritten_ = false; // a line of the document was written
    bool groupOpen_ = false;
};

// Characters of a line up to CR, LF or its end (no command uses it).
std::size_t PreviewLineLength(std::string_view text);
