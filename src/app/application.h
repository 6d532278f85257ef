#pragma once

#include "app/app_settings.h"
#include "app/settings_store.h"
#include "game/game_model.h"
#include "graphics/bg_colour.h"
#include "graphics/chess_font.h"
#include "graphics/font_device.h"
#include "graphics/grid_attr.h"
#include "graphics/pane_fonts.h"
#include "graphics/square_strip.h"
#include "platform/desktop_file_launcher.h"
#include "platform/message_reporter.h"
#include "platform/process_launcher.h"
#include "platform/qt_clipboard.h"

#include <QStringList>

#include <memory>
#include <string>

class FrameWin;

// The one application object: it owns what lives for the whole run (the
// settings, the drawing attributes and fonts made from them, the game model
// with its pools and indexes) and the main window.
class Brask5App {
public:
    // The message boxes, the viewers and the clipboard are the desktop's unless
    // others are given (tests answer the boxes and record the rest).
    explicit Brask5App(Reporter* reporter = nullptr, FileLauncher* launcher = nullptr,
                       Clipboard* clipboard = nullptr);
    ~Brask5App();
    Brask5App(const Brask5App&) = delete;
    Brask5App& operator=(const Brask5App&) = delete;

    // Reads the settings, makes and shows the main window. The arguments are
    // the command line without the program name.
    int InitInstance(const QStringList& arguments);
    // Writes the settings back once the main window is gone; the exit code.
    int ExitInstance();

    // Makes the fonts and the board attributes from the settings again.
    void ApplySettings();

private:
    std::unique_ptr<Reporter> ownReporter_;
    SystemLauncher processLauncher_;
    std::unique_ptr<FileLauncher> ownLauncher_;
    QtClipboard systemClipboard_;

public:
    Reporter& reporter;
    FileLauncher& launcher;
    Clipboard& clipboard;
    GameModel model;
    QtSettingsStore store;
    AppSettings settings;
    SChessFont chessFont;
    SGridAttr gridAttr;
    SBGColour background;
    PaneFonts fonts;
    QtFontDevice fontDevice;
    std::unique_ptr<SDynamic_Bitmap> strip;

    std::string programFolder;
    std::string appDataFolder;
    std::string tempFolder;
    std::string backupFolder;
    int screenWidth = 1024;
    int screenHeight = 768;

    std::unique_ptr<FrameWin> frame;
};
