/*
 * Delivers a game or its current position as text, either on the clipboard or in a file opened in
 * the user's viewer: ASCII and RTF diagrams, FEN, PGN and ECH. Each command builds its text and
 * reports the result through the targets' reporter. ASCII, PGN and ECH text pass through
 * CopyTargets::SystemText first, while the FEN goes to the clipboard as written. Viewer files are
 * made by WriteTemporaryText under a name unique in the temporary folder and are noted for removal
 * when a list is given.
 */
#include "gamefile/game_copies.h"

#include "foundation/board_size.h"
#include "foundation/clipboard.h"
#include "foundation/file_helpers.h"
#include "foundation/file_launcher.h"
#include "foundation/reporter.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "gamefile/rtf_export.h"
#include "notation/diagram_text.h"
#include "notation/ech_writer.h"
#include "notation/fen.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace {

// RTF gives font sizes in half-points, so 48 makes a 24-point diagram.
constexpr int DiagramHalfPoints = 2 * 24;

const char* const IrregularWarning =
    "Warning.\r\n\r\nIrregular moves or internal compositions have been detected in the game.  Such moves "
    "cannot normally be stored using the PGN format.  The lines of play in the PGN text may be truncated at "
    "these moves.\r\n\r\nDo you wish to continue?";


// For example, kind "PGN" with 1200 gives "PGN text ( 1200 characters ) has been copied to the
// clipboard" followed by a line end.
std::string CopiedText(const char* kind, std::size_t characters)
{
    return std::string(kind) + " text ( " + std::to_string(characters) +
           " characters ) has been copied to the clipboard\r\n";
}

// The program's own reader needs both squares of a move, so a copy is always
// written long; the columned layout is kept.
PGNExportOptions LongMoves(PGNExportOptions options)
{
    options.format = LongFormOf(options.format);
    return options;
}

// The text in a new file shown with the user's viewer.
void ShowInViewer(const std::string& text, const char* suffix, const char* createCaption, const char* writeCaption,
                  CopyTargets& targets)
{
    // The file holds the system text, so the viewer reads it in the desktop's encoding. An empty
    // path means the failure has already been reported.
    const std::filesystem::path file = WriteTemporaryText(targets.SystemText(text), targets.temporaryFolder, "PG", suffix,
                                                          createCaption, writeCaption, targets.reporter);
    if (file.empty())
        return;
    // Without a list, the file stays in the temporary folder.
    if (targets.viewerFiles)
        targets.viewerFiles->push_back(file);
    targets.launcher.ViewFile(ViewerKind::GameFile, targets.fileViewer, file);
}

} // namespace

std::filesystem::path WriteTemporaryText(const std::string& text, const std::filesystem::path& folder,
                                         const std::string& prefix, const std::string& suffix,
                                         const std::string& createCaption, const std::string& writeCaption,
                                         Reporter& reporter)
{
    // mkostemps fills in the six X's, and the suffix length tells it how many trailing characters
    // to leave alone, e.g. ".pgn" keeps 4.
    std::string name = (folder / (prefix + "XXXXXX" + suffix)).string();
    // A fresh name made exclusively: nothing planted under a guessable name is ever written through.
    const int fd = ::mkostemps(name.data(), int(suffix.size()), O_CLOEXEC);
    if (fd < 0) {
        reporter.Report(createCaption, FileErrorText(name, errno));
        return {};
    }
    const bool written = WriteAllBytes(fd, text);
    // The write's errno is kept before close can overwrite it. A close failure supplies the code
    // only when the write itself succeeded.
    int code = written ? 0 : errno;
    const bool closed = ::close(fd) == 0;
    if (!closed && !code)
        code = errno;
    // A partly written file is unlinked so no cut-short text stays behind. EIO is reported when
    // neither step left an error code.
    if (!written || !closed) {
        ::unlink(name.c_str());
        reporter.Report(writeCaption, FileErrorText(name, code ? code : EIO));
        return {};
    }
    return name;
}

void GetASCII(const SGridFrame& game, CopyTargets& targets)
{
    std::string text;
    DiagramOfNode(targets.pieceInitials, game, game.Current(), DiagramStyleAscii, false, false, text);
    targets.clipboard.SetText(targets.SystemText(text));
    targets.reporter.Report("GetASCII()", "ASCII text has been copied to the clipboard", MsgButtons::Ok,
                            MsgIcon::Information);
}

std::string WriteGridRTF(const Board& board, bool reversed, int chessFontType)
{
    // fcharset 2 is RTF's symbol character set, used here for the chess font.
    char header[256];
    // The body's font \f5 is the one declared, so the diagram keeps its chess glyphs.
    std::snprintf(header, sizeof header,
                  "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f5\\fswiss\\fprq2\\fcharset%d %s;}}"
                  "{\\colortbl\\red0\\green0\\blue0;}\\deflang2057\\pard\\cf0{\\qc\\f5\\fs%d ",
                  2, ChessFontFaceName(chessFontType), DiagramHalfPoints);
    std::string rtf = header;
    BoardDiagramText(std::string(), board, ChessFontDiagramStyle(chessFontType), false, true, reversed, rtf);
    // Closes the centred group opened in the header, then the document itself.
    rtf += "\\par}}";
    return rtf;
}

void CmGridRTF(const Board& board, bool reversed, int chessFontType, CopyTargets& targets)
{
    // The same diagram as ASCII text beside it, for the programs that paste plain text only.
    std::string text;
    BoardDiagramText(std::string(), board, DiagramStyleAscii, false, false, reversed, text);
    targets.clipboard.SetRtf(WriteGridRTF(board, reversed, chessFontType), text);
    targets.reporter.Report("FrameWin::CmGridRTF()",
                            "Diagram ( in MS Word format ) has been copied to the clipboard.", MsgButtons::Ok,
                            MsgIcon::Information);
}

void GetFEN(const SGridFrame& game, bool toClipboard, std::string& text, CopyTargets& targets)
{
    // The overload without targets writes the FEN into text, so the caller has it whether or not
    // the clipboard is used.
    GetFEN(game, text);
    if (!toClipboard)
        return;
    // The message shows the FEN string itself after the notice.
    targets.clipboard.SetText(text);
    targets.reporter.Report("SGridFrame()::GetFEN()", "FEN string has been copied to the clipboard\r\n\r\n" + text,
                            MsgButtons::Ok, MsgIcon::Information);
}

bool GetPGN(const SGridFrame& game, const PGNExportOptions& options, CopyTargets& targets)
{
    // Compositions are searched for from the root, and through variations only when the options
    // include them. Finding any asks the user, and any answer but Yes stops before any text is
    // written.
    if (IrregularMovesOf(game, game.Root(), options.variations != 0).compositions &&
        targets.reporter.Report("GetPGN()", IrregularWarning, MsgButtons::YesNo, MsgIcon::Warning) != MsgAnswer::Yes)
        return false;
    std::string text;
    WritePGN(game, text, LongMoves(options), targets.pieceInitials);
    // With preview, the text goes only to a viewer file and the clipboard is left as it was.
    if (options.preview) {
        ShowInViewer(text, ".pgn", "GetPGN(): CreateFile()", "SGridFrame::GetPGN()", targets);
        return true;
    }
    targets.clipboard.SetText(targets.SystemText(text));
    targets.reporter.Report("GetPGN()", CopiedText("PGN", text.size()), MsgButtons::Ok, MsgIcon::Information);
    return true;
}

void GetECH(const SGridFrame& game, bool isCurrentGame, CopyTargets& targets)
{
    std::string text;
    WriteECH(game, text, isCurrentGame);
    targets.clipboard.SetText(targets.SystemText(text));
    targets.reporter.Report("GetECH()", CopiedText("ECH", text.size()), MsgButtons::Ok, MsgIcon::Information);
    // The viewer only shows what the clipboard already holds: without one there
    // is nothing to show, and a second box straight after the first would take
    // the player's next key.
    if (!targets.fileViewer.empty())
        ShowInViewer(text, ".ech", "GetECH(): CreateFile()", "SGridFrame::GetECH()", targets);
}
