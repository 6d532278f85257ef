#include "app/application.h"

#include "app/settings_fonts.h"
#include "dialogs/dialog_infrastructure.h"
#include "foundation/board_size.h"
#include "foundation/file_helpers.h"
#include "frame/frame_win.h"
#include "platform/font_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

namespace {

const char* const ChessFontNames[] = {"Alpha", "Marroquin", "Maya", "Merida", "Motif"};

} // namespace

Brask5App::Brask5App(Reporter* reporter_, FileLauncher* launcher_, Clipboard* clipboard_)
    : ownReporter_(reporter_ ? nullptr : std::make_unique<MessageBoxReporter>()),
      ownLauncher_(launcher_ ? nullptr
                             : std::make_unique<DesktopFileLauncher>(processLauncher_,
                                                                      reporter_ ? *reporter_ : *ownReporter_)),
      reporter(reporter_ ? *reporter_ : *ownReporter_), launcher(launcher_ ? *launcher_ : *ownLauncher_),
      clipboard(clipboard_ ? *clipboard_ : systemClipboard_),
      model(reporter), gridAttr(false, &chessFont)
{
}

Brask5App::~Brask5App() = default;

void Brask5App::ApplySettings()
{
    model.pieceInitials = settings.pieceInitials;
    model.shortNotation = settings.shortNotation;
    model.badContinuation = settings.badContinuation;

    SelectChessFont(chessFont, settings.chessFontType);
    gridAttr.SetGridColour(settings.gridColour);
    gridAttr.SetBorderColour(settings.borderColour);
    gridAttr.SetArrowColour(1, settings.arrowColour);
    gridAttr.SetArrowColour(2, settings.arrow2Colour);
    gridAttr.SetArrowColour(3, settings.arrow3Colour);
    gridAttr.RebuildGdiObjects();

    background.SetBackgroundColour(settings.backgroundColour);
    background.SetGradedOption(settings.gradedOption);
    for (int i = 0; i < SBGColour::CustomColourCount; ++i)
        background.SetCustomColour(i, settings.userColours[std::size_t(i)]);

    const FontSetting* records[PaneFontCount] = {&settings.treeFont,  &settings.commentFont,  &settings.borderFont,
                                                 &settings.movesFont, &settings.highMoveFont, &settings.branchFont};
    const std::uint32_t colours[PaneFontCount] = {settings.fontColour,      Black, settings.borderColour,
                                                  settings.fontColourMoves, settings.fontColourHighMove,
                                                  settings.fontColourBranch};
    for (int i = 0; i < PaneFontCount; ++i)
        CreateSettingFont(fonts[std::size_t(i)], *records[i], colours[i], fontDevice, reporter);
}

int Brask5App::InitInstance(const QStringList& arguments)
{
    programFolder = QCoreApplication::applicationDirPath().toStdString();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        screenWidth = screen->size().width();
        screenHeight = screen->size().height();
    }

    // A missing chess font matters only where our own glyphs cannot stand in,
    // and they always can: the check is kept for the record, silently.
    for (const char* name : ChessFontNames)
        (void)IsFontInstalled(QString("Chess %1").arg(name));

    ReadFromINI(store, settings);
    ApplySettings();

    appDataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    tempFolder = QDir::tempPath().toStdString();
    backupFolder = appDataFolder + "/" + BuildName + "/Backup";

    frame = std::make_unique<FrameWin>(*this, arguments);
    frame->PlaceAndShow();
    return 1;
}

int Brask5App::ExitInstance()
{
    frame.reset();
    model.commentList.clear();
    model.branchEndList.clear();
    WriteToINI(store, settings);
    store.Sync();
    return 0;
}
