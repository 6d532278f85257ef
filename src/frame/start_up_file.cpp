/*
 * Chooses the file to open at startup from the command-line arguments and the recent-file list.
 */
#include "frame/start_up_file.h"

#include <algorithm>

StartUpChoice ChooseStartUpFile(bool openLast, const std::vector<std::string>& recentFiles,
                                const std::vector<std::string>& arguments)
{
    StartUpChoice choice;
    if (openLast && !recentFiles.empty())
        choice.file = recentFiles.front();
    bool first = true;
    for (const std::string& argument : arguments) {
        // An argument of blanks only names nothing.
        if (std::all_of(argument.begin(), argument.end(), [](char c) { return c == ' ' || c == '\t'; }))
            continue;
        // A blank-only argument is never the first one, so the arguments "  " and "a" open "a".
        if (first)
            choice.file = argument;
        else
            choice.notLoaded += argument + "\r\n";
        first = false;
    }
    return choice;
}
