#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

// What the callers ask of a file prompt.
enum PromptOption : unsigned {
    PromptFileMustExist = 1,    // open prompts: the path and the file must exist
    PromptConfirmOverwrite = 2, // save prompts: ask before replacing a file
};
constexpr unsigned OpenPromptOptions = PromptFileMustExist;
constexpr unsigned SavePromptOptions = PromptConfirmOverwrite;

// Asks for a file name in an open (open set) or save dialog. The filter is
// written as description|pattern pairs, each followed by '|', with a second '|'
// at the end; a name already set is the initial name. Returns 1 with the chosen
// name, or 0 with the name unchanged.
int PromptFileName(QWidget* owner, bool open, const QString& filter, const QString& initialFolder,
                   const QString& title, const QString& defaultExtension, QString& name, unsigned options);

// Asks for one or more existing files in an open dialog set up as PromptFileName
// sets it up (classic: the plain dialog with the filter alone). Every name typed
// counts, also one that the chosen type hides from the dialog's list. Empty when
// cancelled.
QStringList PromptFileNames(QWidget* owner, bool classic, const QString& filter, const QString& initialFolder,
                            const QString& title, const QString& defaultExtension);

// Asks for a program file, starting in the folder of the current one. With
// classic set the dialog has no owner and starts from the current path alone.
// Returns 1 with the chosen path, or 0 with the path unchanged.
int ChooseProgram(QWidget* owner, bool classic, QString& path, const QString& title);

// A description|pattern filter as the dialog's name filters: "PGN Files  ( *.pgn )|*.pgn|"
// becomes "PGN Files (*.pgn)", patterns split at ';', and "*.*" means every file.
QStringList NameFilters(const QString& filter);
// The extension of a name filter's first pattern ("ECH Files (*.ech)" gives "ech"); empty for "*".
QString FilterSuffix(const QString& nameFilter);

// Sets up a prompt's dialog (PromptFileName runs it).
void SetUpPrompt(QFileDialog& dialog, bool open, const QString& filter, const QString& initialFolder,
                 const QString& title, const QString& defaultExtension, const QString& name, unsigned options);

// Programs have no extension to filter on here.
extern const char* const ProgramFilter;
