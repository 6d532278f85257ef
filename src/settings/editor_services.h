#pragma once

#include "game/game_model.h"
#include "graphics/bg_colour.h"
#include "graphics/chess_font.h"
#include "graphics/font_device.h"
#include "graphics/grid_attr.h"
#include "graphics/pane_fonts.h"
#include "graphics/square_strip.h"
#include "platform/desktop_file_launcher.h"
#include "platform/font_check.h"
#include "platform/message_reporter.h"
#include "platform/process_launcher.h"
#include "platform/qt_clipboard.h"
#include "settings/app_settings.h"
#include "settings/settings_store.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// What lives for the whole run and what the main window and the dialogs work
// with: the settings, the drawing attributes and fonts made from them, the game
// model with its pools and indexes, the message boxes, viewers and clipboard.
// The application object owns it; the windows only hold it.
class EditorServices {
public:
    // The message boxes, the viewers and the clipboard are the desktop's unless
    // others are given (tests answer the boxes and record the rest).
    explicit EditorServices(Reporter* reporter = nullptr, FileLauncher* launcher = nullptr,
                            Clipboard* clipboard = nullptr);
    virtual ~EditorServices();
    EditorServices(const EditorServices&) = delete;
    EditorServices& operator=(const EditorServices&) = delete;

    // Makes the fonts and the board attributes from the settings again.
    void ApplySettings();

    // The start-up check: says so, once a face, when the chosen chess face is not
    // found on the system; the board then draws with our diagram font.
    void CheckChessFont();

private:
    std::set<std::string> reportedChessFaces_;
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
    // How a chess face is looked for on the system (tests stand in for its fonts).
    std::function<ChessFaceFound(const QString&)> findChessFace = FindChessFace;

    std::string programFolder;
    std::string appDataFolder;
    std::string tempFolder;
    std::string backupFolder;
    // Files made for the viewer of the copy commands; removed when the program ends.
    std::vector<std::filesystem::path> viewerFiles;
    int screenWidth = 1024;
    int screenHeight = 768;
};
