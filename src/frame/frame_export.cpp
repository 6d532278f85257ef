// The board-image commands: the current position as a GIF file or a bitmap on the clipboard.

#include "settings/editor_services.h"
#include "dialogs/bmp_clipboard_dialog.h"
#include "frame/frame_win.h"
#include "game/grid_frame.h"
#include "graphics/board_drawing.h"
#include "graphics/grid_image.h"
#include "platform/file_prompts.h"

#include <QFileDialog>

namespace {

// Entries are separated by '|' and the list ends with '||'; NameFilters splits it for the plain Qt
// dialog.
const char* const GifFilter = "GIF Files  ( *.gif )|*.gif|All Files  ( *.* )|*.*||";
const char* const GifTitle = "Export Image as a GIF File";

// The window's answers: its save prompt and the clipboard image options dialog.
class WindowImagePrompts : public ImageExportPrompts {
public:
    WindowImagePrompts(FrameWin& window, EditorServices& app) : window_(window), app_(app) {}

    // Returns an empty string when the custom prompt is cancelled.
    std::string AskGifPath() override
    {
        QString name;
        if (app_.settings.classicFileOpen) {
            // The plain dialog adds no extension.
            name = QFileDialog::getSaveFileName(&window_, GifTitle, window_.PromptFolder(),
                                                NameFilters(GifFilter).join(";;"));
        } else if (!PromptFileName(&window_, false, GifFilter, window_.PromptFolder(), GifTitle, "gif", name,
                                   SavePromptOptions)) {
            return std::string();
        }
        window_.NoteChosenFile(name);
        return window_.ChosenFile(name);
    }

    // The dialog edits a copy; the caller's options change only on acceptance.
    bool AskClipboardOptions(ClipboardImageOptions& options) override
    {
        SDlgBMPClipboard dialog(app_.reporter, &window_);
        dialog.options = options;
        if (dialog.DoModal(app_.settings.doModalFontSize) != QDialog::Accepted)
            return false;
        options = dialog.options;
        return true;
    }

private:
    FrameWin& window_;
    EditorServices& app_;
};

} // namespace

void FrameWin::SetImagePrompts(std::unique_ptr<ImageExportPrompts> prompts) { imagePrompts_ = std::move(prompts); }

// The shown board gets arrows only when at least one of the three arrow settings is on.
void FrameWin::ExportBoardImage(bool toGif)
{
    SGridFrame* game = CurrentGame();
    if (!game)
        return;
    const AppSettings& s = app_.settings;
    ExportImage(toGif, ShownBoard(), game->ShownReversed(),
                s.arrowLast || s.arrowNext || s.arrowVariations);
}

void FrameWin::ExportBoardImageOf(bool toGif, const Board& board, bool reversed)
{
    // The current node's arrows belong to another position.
    ExportImage(toGif, board, reversed, false);
}

// Both board-image exports end here: with no game nothing is drawn, and the prompts are created on
// first use unless SetImagePrompts supplied others.
void FrameWin::ExportImage(bool toGif, const Board& board, bool reversed, bool arrows)
{
    SGridFrame* game = CurrentGame();
    if (!game)
        return;
    if (!imagePrompts_)
        imagePrompts_ = std::make_unique<WindowImagePrompts>(*this, app_);
    const BoardDrawSettings draw = BoardDrawing();
    // The context holds references to the local drawing settings and to the prompts, so it is
    // valid only for this call.
    const GridImageContext context{draw, *app_.strip, *imagePrompts_, app_.reporter, app_.clipboard};
    CreateGridImage(context, toGif, reversed, board, arrows, game);
}
