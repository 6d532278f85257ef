/*
 * Holds the editor's shared services and the state built from the settings. The constructor uses
 * the reporter, launcher and clipboard it is given, or owns default ones when given null.
 * ApplySettings pushes AppSettings values into the model, chess font, grid, background and pane
 * fonts. CheckChessFont reports a missing chess face once per face, and the destructor deletes the
 * temporary files left for viewers.
 */
#include "settings/editor_services.h"

#include "settings/settings_fonts.h"

#include <cstdio>
#include <string_view>

// Members initialise in declaration order, so ownReporter_ must be built before ownLauncher_ and
// reporter, which dereference it. gridAttr keeps chessFont's address.
EditorServices::EditorServices(Reporter* reporter_, FileLauncher* launcher_, Clipboard* clipboard_)
    : ownReporter_(reporter_ ? nullptr : std::make_unique<MessageBoxReporter>()),
      ownLauncher_(launcher_ ? nullptr
                             : std::make_unique<DesktopFileLauncher>(processLauncher_,
                                                                      reporter_ ? *reporter_ : *ownReporter_)),
      reporter(reporter_ ? *reporter_ : *ownReporter_), launcher(launcher_ ? *launcher_ : *ownLauncher_),
      clipboard(clipboard_ ? *clipboard_ : systemClipboard_),
      model(reporter), gridAttr(false, &chessFont)
{
}

EditorServices::~EditorServices()
{
    // The viewers have read them by now; left behind they would only fill the temporary folder.
    std::error_code error;
    // The error_code overload of remove reports a failure instead of throwing from the destructor.
    for (const std::filesystem::path& file : viewerFiles)
        std::filesystem::remove(file, error);
}

void EditorServices::ApplySettings()
{
    model.badContinuation = settings.badContinuation;

    SelectChessFont(chessFont, settings.chessFontType);
    gridAttr.SetGridColour(settings.gridColour);
    gridAttr.SetBorderColour(settings.borderColour);
    gridAttr.SetArrowColour(1, settings.arrowColour);
    gridAttr.SetArrowColour(2, settings.arrow2Colour);
    gridAttr.SetArrowColour(3, settings.arrow3Colour);
    // Called once, after all four colour setters.
    gridAttr.RebuildGdiObjects();

    background.SetBackgroundColour(settings.backgroundColour);
    background.SetGradedOption(settings.gradedOption);

    // records and colours are parallel arrays: slot i of each goes to fonts[i]. The comment font
    // is always drawn in Black, and the border font uses the border colour.
    const FontSetting* records[PaneFontCount] = {&settings.treeFont,  &settings.commentFont,  &settings.borderFont,
                                                 &settings.movesFont, &settings.highMoveFont, &settings.branchFont};
    const std::uint32_t colours[PaneFontCount] = {settings.fontColour,      Black, settings.borderColour,
                                                  settings.fontColourMoves, settings.fontColourHighMove,
                                                  settings.fontColourBranch};
    for (int i = 0; i < PaneFontCount; ++i)
        CreateSettingFont(fonts[std::size_t(i)], *records[i], colours[i], fontDevice, reporter);
}


void EditorServices::CheckChessFont()
{
    const std::string& face = chessFont.face;
    // A face that is already reported, or one that is found, returns without a message; a missing
    // face is recorded so it is reported once per object.
    if (reportedChessFaces_.count(face) || findChessFace(QString::fromStdString(face)) != ChessFaceFound::Missing)
        return;
    reportedChessFaces_.insert(face);
    // The message names the face by its short name: "Alpha" for "Chess Alpha".
    constexpr std::string_view prefix = "Chess ";
    // "Chess Alpha" becomes "Alpha"; a face without the prefix is used whole.
    const std::string name = face.compare(0, prefix.size(), prefix) == 0 ? face.substr(prefix.size()) : face;
    char text[160];
    // snprintf truncates the message to the 160-byte buffer, counting its terminator.
    std::snprintf(text, sizeof text, "Unable to locate Chess %s font in your system registry", name.c_str());
    reporter.Report("App::InitInstance", text, MsgButtons::Ok, MsgIcon::None);
}
