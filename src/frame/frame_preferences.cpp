// The preferences command: the sheet of three pages, and taking its values
// into the settings and everything made from them.

#include "settings/editor_services.h"
#include "dialogs/board_display_page.h"
#include "dialogs/other_options_page.h"
#include "dialogs/preference_prompts.h"
#include "dialogs/property_sheet.h"
#include "dialogs/tree_fonts_page.h"
#include "frame/command_table.h"
#include "frame/comment_pane.h"
#include "frame/preview_window.h"
#include "frame/frame_win.h"
#include "settings/preference_values.h"

void FrameWin::RegisterPreferencesHandlers()
{
    handlers_[Cmd::Preferences] = [this] { CmPreferences(); };
}

void FrameWin::SetPreferencePrompts(std::unique_ptr<PreferencePrompts> prompts)
{
    // CmPreferences uses any prompts set here instead of the DialogPreferencePrompts it creates
    // when none is set.
    preferencePrompts_ = std::move(prompts);
}

void FrameWin::CopySettingsToCollection()
{
    // The collection keeps its own copy of these settings, refreshed after each accepted
    // preferences change.
    const AppSettings& s = app_.settings;
    collection_.settings.backupFileCount = s.backupFiles;
    collection_.settings.pgnExtensions = s.pgnExtensions;
    collection_.settings.fileViewer = s.fileViewer;
    collection_.settings.pieceInitials = s.pieceInitials;
}

bool FrameWin::CmPreferences()
{
    if (!preferencePrompts_)
        preferencePrompts_ = std::make_unique<DialogPreferencePrompts>();
    PreferencePrompts& prompts = *preferencePrompts_;
    // The pages edit this copy; the settings change only after acceptance, through
    // TakePreferences.
    PreferenceValues values = PreferencesFromSettings(app_.settings);

    CMyPropertySheet sheet("Morvane Preferences", this);
    sheet.AddPage(new SDlgColour(app_, prompts, values.board), "Board Display");
    sheet.AddPage(new SDlgFont(app_, prompts, values.fonts), "Game Tree Fonts");
    sheet.AddPage(new SDlgOthers(app_, prompts, values.others), " Other Options");
    sheet.Prepare(app_.settings.doModalFontSize);
    const bool accepted = prompts.RunSheet(sheet) == QDialog::Accepted;
    // The sample board made the piece font at its own size.
    app_.gridAttr.CreatePieceFont(app_.strip->CellSize());
    // On cancel the settings stay as they were; only the piece font above was remade.
    if (!accepted)
        return false;
    // TakePreferences writes the values into the settings and reports which groups changed.
    ApplyPreferences(TakePreferences(values, app_.settings));
    return true;
}

void FrameWin::ApplyPreferences(const PreferenceChanges& changes)
{
    // Every live copy follows the settings: drawing attributes, background,
    // fonts, chess font, the game model's options and the collection's.
    app_.ApplySettings();
    CopySettingsToCollection();
    // Changed squares render a new square strip; otherwise only the piece font is remade at the
    // strip's cell size.
    if (changes.squares)
        app_.gridAttr.RenderSquareStrip(*app_.strip);
    else
        app_.gridAttr.CreatePieceFont(app_.strip->CellSize());
    if (changes.moveText)
        UpdateTreePane();
    if (changes.commentFont && commentPane_)
        if (const QFont* font = app_.fonts[PaneFontComment].Font())
            commentPane_->SetCommentFont(*font);
    // Open board windows redraw their pieces only when the squares changed.
    if (changes.squares)
        for (SDlgPreview* window : {previewWindow_, storedWindow_})
            if (window)
                window->RefreshPieces();
    // Relayout comes after all the font and strip changes above.
    Relayout();
    UpdateCommandStates();
}
