/*
 * Starts and ends the run. InitInstance reads the screen size, registers the diagram font, reads
 * and applies the settings, sets the data, temporary and backup folders, and then makes and shows
 * the main window. ExitInstance destroys the window and then writes the settings.
 */
#include "app/application.h"

#include "dialogs/dialog_infrastructure.h"
#include "foundation/build_identity.h"
#include "foundation/file_helpers.h"
#include "frame/frame_win.h"
#include "platform/diagram_font.h"
#include "platform/file_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

Brask5App::Brask5App(Reporter* reporter_, FileLauncher* launcher_, Clipboard* clipboard_)
    : EditorServices(reporter_, launcher_, clipboard_)
{
}

Brask5App::~Brask5App() = default;

int Brask5App::InitInstance(const std::vector<std::string>& arguments)
{
    programFolder = FileNameBytes(QCoreApplication::applicationDirPath());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        screenWidth = screen->size().width();
        screenHeight = screen->size().height();
    }

    // Our diagram font draws the pieces where the chosen chess face is not installed.
    RegisterDiagramFont();

    ReadFromINI(store, settings);
    ApplySettings();
    CheckChessFont();

    appDataFolder = FileNameBytes(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    tempFolder = FileNameBytes(QDir::tempPath());
    // The backup folder sits under the writable data location, in a folder named after the build.
    backupFolder = appDataFolder + "/" + BuildName + "/Backup";

    frame = std::make_unique<FrameWin>(*this, arguments);
    frame->PlaceAndShow();
    return 1;
}

int Brask5App::ExitInstance()
{
    // The window goes first, so the settings are written only after it is gone.
    frame.reset();
    WriteToINI(store, settings);
    // A failed write gives one warning box, but the exit code stays 0.
    if (const std::optional<SettingsWriteFault> fault = store.Sync())
        reporter.Report("WriteToINI()", fault->Text(), MsgButtons::Ok, MsgIcon::Warning);
    return 0;
}
