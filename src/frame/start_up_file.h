#pragma once

#include <string>
#include <vector>

// The file the editor opens when it starts: the first name on the command
// line, else (with "OpenLast" on) the newest recent file. Every further name
// is listed, each followed by "\r\n", so the user learns it was not loaded.
struct StartUpChoice {
    std::string file;
    std::string notLoaded;
};

StartUpChoice ChooseStartUpFile(bool openLast, const std::vector<std::string>& recentFiles,
                                const std::vector<std::string>& arguments);
