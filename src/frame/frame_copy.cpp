// The copy commands (ASCII and RTF diagrams, FEN, ECH, PGN) and the RTF export
// of the current game.

#include "settings/editor_services.h"
#include "dialogs/pgn_export_dialog.h"
#include "dialogs/print_options_dialog.h"
#include "frame/command_table.h"
#include "frame/copy_prompts.h"
#include "frame/frame_win.h"
#include "game/grid_frame.h"
#include "gamefile/game_copies.h"
#include "gamefile/rtf_export.h"
#include "gamefile/rtf_file.h"
#include "platform/file_prompts.h"

#include <QAction>
#include <QFileDialog>

#include <ctime>

namespace {

// Entries are separated by '|' and the list ends with '||'; for the plain dialog NameFilters
// splits it and the parts are joined with Qt's ';;'.
const char* const RtfFilter = "RTF Files  ( *.rtf )|*.rtf|All Files  ( *.* )|*.*||";
const char* const RtfTitle = "Export as an RTF File";

// The window's answers: its option dialogs and its save prompt.
class WindowCopyPrompts : public CopyPrompts {
public:
    WindowCopyPrompts(FrameWin& window, EditorServices& app) : window_(window), app_(app) {}

    // The dialog edits a copy; the caller's options change only when it is accepted, and a cancel
    // returns false with them untouched.
    bool AskPGNOptions(PGNExportOptions& options, const SMoveNode* firstNode) override
    {
        SDlgPGNExport dialog(firstNode, &window_);
        dialog.options = options;
        if (dialog.DoModal(app_.settings.doModalFontSize) != QDialog::Accepted)
            return false;
        options = dialog.options;
        return true;
    }

    // Options, header and footer all go in together and come back together, only on acceptance.
    bool AskPrintOptions(PrintOptions& options, std::string& header, std::string& footer) override
    {
        SDlgPrintOptions dialog(app_.reporter, &app_.settings.userColours, &window_);
        dialog.options = options;
        dialog.headerText = header;
        dialog.footerText = footer;
        if (dialog.DoModal(app_.settings.doModalFontSize) != QDialog::Accepted)
            return false;
        options = dialog.options;
        header = dialog.headerText;
        footer = dialog.footerText;
        return true;
    }

    // The classicFileOpen setting picks the plain Qt save dialog or the custom prompt; a cancelled
    // custom prompt returns an empty string, which CmSaveRTF treats as stop.
    std::string AskRTFPath() override
    {
        QString name;
        if (app_.settings.classicFileOpen)
            name = QFileDialog::getSaveFileName(&window_, RtfTitle, window_.PromptFolder(),
                                                NameFilters(RtfFilter).join(";;"));
        else if (!PromptFileName(&window_, false, RtfFilter, window_.PromptFolder(), RtfTitle, "rtf", name,
                                 SavePromptOptions))
            return std::string();
        window_.NoteChosenFile(name);
        return window_.ChosenFile(name);
    }

private:
    FrameWin& window_;
    EditorServices& app_;
};

} // namespace

void FrameWin::SetCopyPrompts(std::unique_ptr<CopyPrompts> prompts) { copyPrompts_ = std::move(prompts); }

// Creates the window's prompts the first time a copy command needs them, unless SetCopyPrompts put
// others in first.
CopyPrompts& FrameWin::Prompts()
{
    if (!copyPrompts_)
        copyPrompts_ = std::make_unique<WindowCopyPrompts>(*this, app_);
    return *copyPrompts_;
}

void FrameWin::RegisterCopyHandlers()
{
    // A fresh CopyTargets is built for each command, so settings such as the piece initials and
    // the file viewer are read when the copy runs, not when the handlers are registered.
    auto targets = [this] {
        CopyTargets t{app_.clipboard, app_.reporter, app_.launcher, app_.tempFolder, app_.settings.fileViewer, {},
                      &app_.viewerFiles};
        t.pieceInitials = app_.settings.pieceInitials;
        // The desktop reads UTF-8; a collection in the older encoding is converted on the way out.
        t.toSystemText = [codec = textCodec_](const std::string& text) {
            // With a UTF-8 codec the text passes through as it is; otherwise the codec decodes it
            // into a QString and toStdString writes it out as UTF-8.
            return codec.IsUtf8() ? text : codec.ToQt(text).toStdString();
        };
        return t;
    };
    // These handlers dereference CurrentGame directly; the updaters registered at the end enable
    // each of them only while a game exists.
    handlers_[Cmd::CopyASCII] = [this, targets] {
        CopyTargets t = targets();
        GetASCII(*CurrentGame(), t);
    };
    handlers_[Cmd::CopyWord] = [this, targets] {
        SGridFrame& game = *CurrentGame();
        Board board;
        // The diagram is of the current node's position, worked out into a local board rather than
        // taken from the display.
        PositionAtNode(game, game.Current(), board);
        CopyTargets t = targets();
        CmGridRTF(board, game.ShownReversed(), app_.settings.chessFontType, t);
    };
    handlers_[Cmd::CopyFEN] = [this, targets] {
        CopyTargets t = targets();
        std::string text;
        GetFEN(*CurrentGame(), true, text, t);
    };
    handlers_[Cmd::CopyECH] = [this, targets] {
        CopyTargets t = targets();
        GetECH(*CurrentGame(), true, t);
    };
    handlers_[Cmd::CopyPGN] = [this, targets] {
        SGridFrame& game = *CurrentGame();
        // The saved PGN options start the dialog and are written back only on acceptance, so a
        // cancelled copy keeps them.
        PGNExportOptions options = app_.settings.pgnExportOptions;
        if (!Prompts().AskPGNOptions(options, game.Root()))
            return;
        app_.settings.pgnExportOptions = options;
        CopyTargets t = targets();
        GetPGN(game, options, t);
    };
    handlers_[Cmd::ExportRTF] = [this] { CmSaveRTF(); };
    for (int command : {Cmd::CopyASCII, Cmd::CopyWord, Cmd::CopyFEN, Cmd::CopyECH, Cmd::CopyPGN, Cmd::ExportRTF})
        updaters_[command] = [this](QAction& a) { a.setEnabled(CurrentGame() != nullptr); };
}

// Returns false, with document left untouched, when there is no game or the options dialog is
// cancelled; otherwise it saves the chosen options, header and footer in the settings and renders
// the current game as RTF into document.
bool FrameWin::RenderWithPrintOptions(std::string& document)
{
    SGridFrame* game = CurrentGame();
    if (!game)
        return false;
    AppSettings& s = app_.settings;
    PrintOptions options = s.printOptions;
    std::string header = s.printHeaderText, footer = s.printFooterText;
    if (!Prompts().AskPrintOptions(options, header, footer))
        return false;
    s.printOptions = options;
    s.printHeaderText = header;
    s.printFooterText = footer;
    // Both short-line limits are set to 0 in the stored settings after the dialog, so this render
    // and the saved options always carry 0 for them.
    s.printOptions.shortMainLine = 0;
    s.printOptions.shortVariations = 0;
    RTFExportSettings settings;
    settings.headerText = header;
    settings.footerText = footer;
    settings.chessFontType = s.chessFontType;
    settings.pieceInitials = s.pieceInitials;
    // The collection's text encoding goes into the RTF settings next to the fonts and header.
    settings.gameText = textCodec_.Encoding();
    document = RenderRTF(*game, s.printOptions, settings, collection_.LoadedFileName());
    return true;
}

void FrameWin::CmSaveRTF()
{
    std::string document;
    if (!RenderWithPrintOptions(document))
        return;
    RTFFileTarget target;
    // With noFilePrompt the document is saved as a temporary file in the temp folder, stamped with
    // the current time in seconds, for the configured RTF editor; otherwise the user picks a path,
    // and an empty one ends the command.
    if (app_.settings.printOptions.noFilePrompt) {
        target.temporary = true;
        target.temporaryFolder = app_.tempFolder;
        target.time = std::int64_t(std::time(nullptr));
        target.rtfEditor = app_.settings.rtfEditor;
    } else {
        const std::string path = Prompts().AskRTFPath();
        if (path.empty())
            return;
        target.file = path;
    }
    SaveRTFDocument(document, target, app_.reporter, app_.launcher);
}
