/*
 * Tests the file dialogs built from pipe-separated filter strings. NameFilters turns those strings
 * into Qt name filters, and SetUpPrompt fills a QFileDialog from the prompt's arguments.
 * PromptFileName, PromptFileNames and ChooseProgram run the dialog modally and hand back what was
 * picked. Each modal test queues its answer with WhenModal before calling the prompt, because the
 * prompt blocks in the dialog's own event loop until that queued action accepts or rejects it.
 */
#include "platform/file_prompts.h"

#include "recording_process_launcher.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Descriptions and patterns alternate between pipes, and a doubled pipe ends the list. The
// descriptions carry extra spaces that NameFilters must tidy.
const QString GameFilter = "PGN Files  ( *.pgn )|*.pgn|ECH Files  ( *.ech )|*.ech|All Files  ( *.* )|*.*||";

TEST(FilePrompts, FiltersBecomeNameFilters)
{
    // Each description is rebuilt around its own patterns, so the source spacing does not survive.
    // A *.* pattern becomes *, and patterns joined by a semicolon are listed with spaces. A single
    // trailing pipe is accepted, and an empty string yields no filters.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {GameFilter, {"PGN Files (*.pgn)", "ECH Files (*.ech)", "All Files (*)"}},
        {"EXE Files (*.exe)|*.exe|Other Files (*.*)|*.*||", {"EXE Files (*.exe)", "Other Files (*)"}},
        {"Pictures|*.gif;*.png|", {"Pictures (*.gif *.png)"}},
        {ProgramFilter, {"Programs (*)"}},
        {"", {}},
    };
    for (const auto& [filter, names] : cases)
        EXPECT_EQ(NameFilters(filter), names) << filter.toStdString();
}

TEST(FilePrompts, DialogIsSetUpFromTheArguments)
{
    QTemporaryDir folder;
    QFileDialog open;
    // An open prompt given a folder and no name starts in that folder and accepts only a file that
    // exists.
    SetUpPrompt(open, true, GameFilter, folder.path(), "Select Game File", "pgn", "", OpenPromptOptions);
    EXPECT_EQ(open.windowTitle(), "Select Game File");
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open.nameFilters().size(), 3);
    EXPECT_EQ(open.defaultSuffix(), "pgn");
    EXPECT_EQ(open.directory().absolutePath(), QDir(folder.path()).absolutePath());

    QFileDialog save;
    // A save prompt with no folder takes its starting folder from the path of the given name, and
    // it must ask before overwriting.
    SetUpPrompt(save, false, GameFilter, "", "Save File", "pgn", folder.filePath("games.pgn"), SavePromptOptions);
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save.fileMode(), QFileDialog::AnyFile);
    EXPECT_FALSE(save.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(save.directory().absolutePath(), QDir(folder.path()).absolutePath());
}

// Save As of a collection shows its name, its folder and its own type.
TEST(FilePrompts, AGivenNameChoosesItsOwnType)
{
    QTemporaryDir folder;
    // The extension of the given name, matched without regard to case, picks both the selected
    // filter and the default suffix. An extension no filter lists keeps the PGN filter and the pgn
    // suffix.
    const struct {
        const char* name;
        const char* filter;
        const char* suffix;
    } cases[] = {{"club.ech", "ECH Files (*.ech)", "ech"},
                 {"CLUB.ECH", "ECH Files (*.ech)", "ech"},
                 {"club.pgn", "PGN Files (*.pgn)", "pgn"},
                 {"club.txt", "PGN Files (*.pgn)", "pgn"}};
    for (const auto& c : cases) {
        QFileDialog save;
        SetUpPrompt(save, false, GameFilter, "", "Save File", "pgn", folder.filePath(c.name), SavePromptOptions);
        EXPECT_EQ(save.selectedNameFilter(), c.filter) << c.name;
        EXPECT_EQ(save.defaultSuffix(), c.suffix) << c.name;
        EXPECT_EQ(save.directory().absolutePath(), QDir(folder.path()).absolutePath()) << c.name;
    }
}

TEST(FilePrompts, CancelLeavesTheNameAsItWas)
{
    QTemporaryDir folder;
    QString name = folder.filePath("kept.pgn");
    QString initial;
    // Records what the dialog preselected, then cancels.
    WhenModal<QFileDialog>([&initial](QFileDialog* dialog) {
        initial = dialog->selectedFiles().value(0);
        dialog->reject();
    });
    // A result of 0 means cancelled. The name passed in is both the dialog's preselection and the
    // output, so it must come back untouched.
    EXPECT_EQ(PromptFileName(nullptr, false, GameFilter, "", "Save File", "pgn", name, SavePromptOptions), 0);
    EXPECT_EQ(name, folder.filePath("kept.pgn"));
    EXPECT_EQ(initial, name);
}

TEST(FilePrompts, OkGivesTheChosenName)
{
    QTemporaryDir folder;
    // Commas, quotes and spaces check that the path comes back whole and is not split as a list of
    // names. The file must exist because an open prompt accepts only existing files.
    const QString chosen = folder.filePath("my game, 'best' of 3.pgn");
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QString name;
    WhenModal<QFileDialog>([&chosen](QFileDialog* dialog) {
        dialog->selectFile(chosen);
        static_cast<QDialog*>(dialog)->accept(); // the file dialog's own checks run
    });
    EXPECT_EQ(PromptFileName(nullptr, true, GameFilter, folder.path(), "Select Game File", "pgn", name,
                             OpenPromptOptions),
              1);
    EXPECT_EQ(name, chosen);
}

// Names typed into the name box all count, also those the chosen type hides
// from the list (an ECH file while "PGN Files" is chosen), in either dialog.
TEST(FilePrompts, EveryTypedNameIsChosenWhateverTheType)
{
    QTemporaryDir folder;
    for (const char* name : {"imp1.pgn", "imp2.ech", "broken.pgn"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The second argument of PromptFileNames is run both ways, so the typed names must come back
    // whichever dialog it uses.
    for (bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "classic" : "own");
        WhenModal<QFileDialog>([](QFileDialog* dialog) {
            // The first filter lists only *.pgn, so the typed imp2.ech is hidden from the list yet
            // must still be returned.
            dialog->selectNameFilter(dialog->nameFilters().constFirst());
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            // Typed as the user types: the name box has the keyboard, so the list's
            // selection does not write its own names over the typed ones.
            QApplication::setActiveWindow(dialog);
            edit->setFocus();
            ASSERT_TRUE(edit->hasFocus());
            // Quoted names separated by spaces are the file dialog's form for several names in one
            // box.
            edit->setText(R"("imp1.pgn" "imp2.ech" "broken.pgn")");
            static_cast<QDialog*>(dialog)->accept(); // the file dialog's own checks run
        });
        // The returned names are full paths in the typed order.
        const QStringList chosen =
            PromptFileNames(nullptr, classic, GameFilter, folder.path(), "Import file(s) into Collection", QString());
        EXPECT_EQ(chosen, (QStringList{folder.filePath("imp1.pgn"), folder.filePath("imp2.ech"),
                                       folder.filePath("broken.pgn")}));
    }
}

TEST(FilePrompts, ChooseProgramStartsInTheProgramsFolder)
{
    QTemporaryDir folder;
    QString path = folder.filePath("viewer");
    QString shownFolder;
    QStringList filters;
    // Records the starting folder and filters that the program prompt used, then cancels.
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        shownFolder = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        dialog->reject();
    });
    // Cancel returns 0 and leaves the path as it was. The dialog opens in the folder of the given
    // path and shows the single Programs filter.
    EXPECT_EQ(ChooseProgram(nullptr, false, path, "Choose the PDF viewer"), 0);
    EXPECT_EQ(path, folder.filePath("viewer"));
    EXPECT_EQ(shownFolder, QDir(folder.path()).absolutePath());
    EXPECT_EQ(filters, QStringList{"Programs (*)"});
}

} // namespace

TEST(FilePrompts, ABareNameTakesTheExtensionOfTheChosenType)
{
    // FilterSuffix takes the extension from a single *.ext pattern, and a bare * gives none.
    for (const auto& [filter, suffix] : std::vector<std::pair<QString, QString>>{
             {"PGN Files (*.pgn)", "pgn"}, {"ECH Files (*.ech)", "ech"}, {"All Files (*)", ""}, {"Programs (*)", ""}})
        EXPECT_EQ(FilterSuffix(filter), suffix) << filter.toStdString();

    QTemporaryDir folder;
    QFileDialog save;
    SetUpPrompt(save, false, GameFilter, folder.path(), "Save File", "pgn", "", SavePromptOptions);
    const QStringList filters = save.nameFilters();
    // Emitting filterSelected does what the dialog does when a type is picked. ECH sets the suffix
    // to ech, while All Files has no extension of its own, so the pgn given to SetUpPrompt comes
    // back.
    emit save.filterSelected(filters[1]);
    EXPECT_EQ(save.defaultSuffix(), "ech");
    emit save.filterSelected(filters[2]);
    EXPECT_EQ(save.defaultSuffix(), "pgn") << "no extension of its own: the default";
    emit save.filterSelected(filters[1]);
    // A bare name typed after choosing ECH gets that type's extension through the default suffix.
    save.selectFile(folder.filePath("club"));
    EXPECT_TRUE(save.selectedFiles().value(0).endsWith("club.ech")) << save.selectedFiles().value(0).toStdString();
}
