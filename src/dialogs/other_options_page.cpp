/*
 * Builds the other options page from two tables, one of check boxes and one of program rows, both
 * keyed by control number, and moves values between its widgets and the shared OtherOptionValues
 * record. The constructor only creates the widgets, lays them out and wires their signals.
 * OnInitDialog must then load the record into them, and OnKillActive validates the edits and
 * writes them back. Check boxes with a field write the record on each click, and the font size
 * combo writes the editor settings as soon as its index changes, so neither waits for
 * OnKillActive.
 */
#include "dialogs/other_options_page.h"

#include "dialogs/preference_prompts.h"
#include "foundation/reporter.h"
#include "settings/editor_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// One check box. Its control number keys boxes_, and a hidden box is still created but is disabled
// and hidden by OnInitDialog.
struct OtherOptionBox {
    int control;
    const char* text;
    bool OtherOptionValues::*field; // none: a switch the page keeps for nothing
    bool hidden;
};

// Shown top to bottom in this order, each on its own row spanning three grid columns.
const OtherOptionBox OtherOptionBoxes[] = {
    {420, "Use PGN short notation in game tree window", &OtherOptionValues::shortNotation, true},
    {422, "On startup open with last game viewed", &OtherOptionValues::openLast, false},
    {444, "Copy bad PGN continuation strings as game comments", &OtherOptionValues::badContinuation, false},
    {426, "Evaluate ECO classifications by transposition ( otherwise by move order )",
     &OtherOptionValues::ecoByTransposition, true},
    {448, "Enable PGN Extensions", &OtherOptionValues::pgnExtensions, false},
    {452, "Save files in PGN long algebraic notation", &OtherOptionValues::pgnLongAlgebraic, true},
    {454, "AH co-ordinates in lower case", &OtherOptionValues::ahLower, false},
    {424, "Use classic style dialogs for file open / save in place of the newer explorer style",
     &OtherOptionValues::classicFileOpen, false},
    {438, "Load all grids", nullptr, true},
    {436, "Log all UCI 'info' replies", nullptr, true},
};

// One program row: a path edit and a Select button, each keyed by its own control number. The
// button opens the program prompt with title, and the edited path reaches field only in
// OnKillActive.
struct ProgramRow {
    int edit;
    int button;
    const char* label;
    const char* buttonText;
    const char* title;
    std::string OtherOptionValues::*field;
};

const ProgramRow ProgramRows[] = {
    {466, 468, "PDF Viewer", "&Select", "Select PDF Viewer", &OtherOptionValues::pdfViewer},
    {470, 472, "File Viewer", "Select", "Select Viewer", &OtherOptionValues::fileViewer},
    {474, 476, "RTF Editor", "Select", "Select RTF Viewer / Editor", &OtherOptionValues::rtfEditor},
};

// Four sizes are offered. Combo index 0 is size 8, so index = size - 8.
constexpr int SmallestOfferedSize = 8;
constexpr int LargestOfferedSize = 11;

const char* const PieceLettersCaption = "Piece Initials Validation";
const char* const PieceLettersMessage = "Please enter from 1 to 6 letters ( A to Z ) for the pieces";

} // namespace

SDlgOthers::SDlgOthers(EditorServices& app, PreferencePrompts& prompts, OtherOptionValues& values, QWidget* parent)
    : SPropertyPage(parent), app_(app), prompts_(prompts), values_(values)
{
    auto* layout = new QGridLayout(this);
    int row = 0;
    // The default letters show only until OnInitDialog loads the stored initials.
    auto* letters = new QLineEdit("KQRBNP", this);
    edits_[PieceLetters] = letters;
    layout->addWidget(new QLabel("Piece Initials", this), row, 0);
    layout->addWidget(letters, row++, 1);
    fontSize_ = new QComboBox(this);
    for (int size = SmallestOfferedSize; size <= LargestOfferedSize; ++size)
        fontSize_->addItem(QString::number(size));
    layout->addWidget(new QLabel("Dialog Font Size", this), row, 0);
    layout->addWidget(fontSize_, row++, 1);

    for (const OtherOptionBox& s : OtherOptionBoxes) {
        auto* box = new QCheckBox(s.text, this);
        boxes_[s.control] = box;
        // A null field gets no handler, so clicking such a box changes nothing in the record.
        if (const auto field = s.field)
            connect(box, &QCheckBox::clicked, this, [this, field](bool on) { values_.*field = on; });
        layout->addWidget(box, row++, 0, 1, 3);
    }

    auto* backups = new QLineEdit(this);
    edits_[BackupCount] = backups;
    layout->addWidget(new QLabel("Backup Files", this), row, 0);
    layout->addWidget(backups, row++, 1);

    for (const ProgramRow& p : ProgramRows) {
        auto* edit = new QLineEdit(this);
        auto* button = new QPushButton(p.buttonText, this);
        edits_[p.edit] = edit;
        buttons_[p.button] = button;
        const int control = p.button;
        // The button's control number is captured, not the row; CmSelectProgram looks the row up
        // again from it.
        connect(button, &QPushButton::clicked, this, [this, control] { CmSelectProgram(control); });
        layout->addWidget(new QLabel(p.label, this), row, 0);
        layout->addWidget(edit, row, 1);
        layout->addWidget(button, row++, 2);
    }
}

void SDlgOthers::OnInitDialog()
{
    for (const OtherOptionBox& s : OtherOptionBoxes) {
        QCheckBox* box = boxes_[s.control];
        // A box without a field always starts unchecked.
        box->setChecked(s.field && values_.*s.field);
        if (s.hidden) {
            box->setEnabled(false);
            box->setVisible(false);
        }
    }
    edits_[PieceLetters]->setText(QString::fromStdString(values_.pieceInitials));
    edits_[BackupCount]->setText(QString::number(values_.backupFiles));
    for (const ProgramRow& p : ProgramRows)
        edits_[p.edit]->setText(QString::fromStdString(values_.*p.field));

    // A size the combo does not offer (7 or 12, set outside the page) selects nothing.
    const int size = app_.settings.doModalFontSize;
    {
        // Signals are blocked so that loading the stored size does not fire OnFontSizeChange and
        // write it back. For example, size 10 selects index 2.
        const QSignalBlocker quiet(fontSize_);
        fontSize_->setCurrentIndex(size >= SmallestOfferedSize && size <= LargestOfferedSize
                                       ? size - SmallestOfferedSize
                                       : -1);
    }
    // UniqueConnection keeps a second OnInitDialog from connecting the handler twice.
    connect(fontSize_, &QComboBox::currentIndexChanged, this, &SDlgOthers::OnFontSizeChange, Qt::UniqueConnection);
}

void SDlgOthers::OnFontSizeChange(int index)
{
    // Index -1 (nothing selected) counts as 0 and gives 8; the min holds the result to at most 11.
    app_.settings.doModalFontSize = std::min(SmallestOfferedSize + std::max(index, 0), LargestOfferedSize);
}

bool SDlgOthers::ValidateIntRange(int control, std::optional<int> value, int low, int high)
{
    // An empty optional, meaning the input did not parse, fails the same way as an out-of-range
    // value.
    if (value && *value >= low && *value <= high)
        return true;
    app_.reporter.Report("Integer Number Validation",
                         "Please enter a value between " + std::to_string(low) + " and " + std::to_string(high),
                         MsgButtons::Ok, MsgIcon::Warning);
    edits_[control]->setFocus();
    return false;
}

bool SDlgOthers::OnKillActive()
{
    // Both inputs are checked before anything is stored, so a refusal leaves the record as it was.
    // The backup count is checked first, so it gets the focus when both are bad.
    const std::optional<int> count = BackupCountFromInput(edits_[BackupCount]->text().toStdString());
    if (!ValidateIntRange(BackupCount, count, 0, MaxBackupFiles))
        return false;
    const std::optional<std::string> letters = PieceInitialsFromInput(edits_[PieceLetters]->text().toStdString());
    if (!letters) {
        app_.reporter.Report(PieceLettersCaption, PieceLettersMessage, MsgButtons::Ok, MsgIcon::Warning);
        edits_[PieceLetters]->setFocus();
        return false;
    }
    values_.backupFiles = *count;
    values_.pieceInitials = *letters;
    // Program paths are taken as typed, with no check.
    for (const ProgramRow& p : ProgramRows)
        values_.*p.field = edits_[p.edit]->text().toStdString();
    return true;
}

void SDlgOthers::CmSelectProgram(int control)
{
    // An unknown button number matches no row and does nothing.
    for (const ProgramRow& p : ProgramRows) {
        if (p.button != control)
            continue;
        QString path = edits_[p.edit]->text();
        // The edit's text is the start path and is replaced only when the prompt returns true; the
        // record changes later, in OnKillActive. The classic flag is read from the editor
        // settings, not from values_.
        if (prompts_.ChooseProgram(path, p.title, app_.settings.classicFileOpen, this))
            edits_[p.edit]->setText(path);
        return;
    }
}
