#pragma once

#include "settings/editor_services.h"

#include <memory>
#include <string>
#include <vector>

class FrameWin;

// The one application object: it owns what lives for the whole run (the
// services the windows work with) and the main window.
class Brask5App : public EditorServices {
public:
    explicit Brask5App(Reporter* reporter = nullptr, FileLauncher* launcher = nullptr,
                       Clipboard* clipboard = nullptr);
    ~Brask5App() override;

    // Reads the settings, makes and shows the main window. The arguments are
    // the command line without the program name.
    int InitInstance(const std::vector<std::string>& arguments);
    // Writes the settings back once the main window is gone; the exit code.
    int ExitInstance();

    std::unique_ptr<FrameWin> frame;
};
