/*
 * Builds and runs the RTF export options dialog from one table of 24 check boxes bound to int32
 * fields of the public options record, plus size and text edits and a variations colour swatch.
 * Each box writes its field on click and reruns UpdateEnabling, so dependent controls follow at
 * once. The sizes and the header and footer texts are taken only by accept, which refuses bad
 * sizes. DoModal applies the font, calls OnInitDialog to load the controls from options,
 * headerText and footerText, then runs the dialog.
 */
#include "dialogs/print_options_dialog.h"

#include "dialogs/colour_dialog.h"
#include "dialogs/colour_static.h"
#include "dialogs/dialog_infrastructure.h"
#include "foundation/reporter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One check box, keyed by control number in boxes_, that writes 1 or 0 into its field.
struct BoxField {
    int control;
    const char* text;
    std::int32_t PrintOptions::*field;
};

// In the order the dialog shows them.
const BoxField BoxFields[] = {
    {3208, "Print all lines of play ( otherwise just the current line )", &PrintOptions::allLines},
    {3206, "Print in two columns", &PrintOptions::twoColumns},
    {3202, "Print inline moves in full justification", &PrintOptions::justifyInline},
    {3207, "Print main line moves in Courier New font", &PrintOptions::courierMainLine},
    {3210, "Print main line moves in bold", &PrintOptions::boldMainLine},
    {3240, "Indent main line moves", &PrintOptions::indentMainLine},
    {3280, "Indent comments", &PrintOptions::indentComments},
    {3215, "Print main line moves in PGN short notation", &PrintOptions::shortMainLine},
    {3216, "Print variations in PGN short notation", &PrintOptions::shortVariations},
    {3238, "Include an end diagram for the main line of play", &PrintOptions::endDiagramMainLine},
    {3236, "Include an end diagram for all lines of play", &PrintOptions::endDiagramAllLines},
    {3235, "Include a diagram for every position with a comment", &PrintOptions::diagramAtComments},
    {3242, "Include a diagram for every bookmarked position", &PrintOptions::diagramAtBookmarks},
    {3204, "Include page numbers", &PrintOptions::pageNumbers},
    {3218, "Include game information", &PrintOptions::gameInformation},
    {3220, "Date", &PrintOptions::dateRow},
    {3222, "Event", &PrintOptions::eventRow},
    {3224, "Players", &PrintOptions::playersRow},
    {3226, "Opening", &PrintOptions::openingRow},
    {3228, "File name", &PrintOptions::fileNameRow},
    {3229, "Game description", &PrintOptions::descriptionRow},
    {3230, "Header", &PrintOptions::header},
    {3232, "Footer", &PrintOptions::footer},
    {3244, "Do not prompt for a file name.  Use temporary file and display after creating it.",
     &PrintOptions::noFilePrompt},
};

// The six game information rows: they are indented under 3218 and enabled only while it is on.
const int InformationRows[] = {3220, 3222, 3224, 3226, 3228, 3229};

} // namespace

SDlgPrintOptions::SDlgPrintOptions(Reporter& reporter, UserColourArray* customColours, QWidget* parent)
    : QDialog(parent), reporter_(reporter), customColours_(customColours)
{
    setWindowTitle(DialogCaption("RTF Format Options"));
    for (const BoxField& f : BoxFields) {
        QCheckBox* box = new QCheckBox(f.text, this);
        boxes_[f.control] = box;
        const auto field = f.field;
        connect(box, &QCheckBox::clicked, this, [this, field](bool on) {
            options.*field = on ? 1 : 0;
            UpdateEnabling();
        });
    }
    textSize = new QLineEdit(this);
    squareSize = new QLineEdit(this);
    headerEdit = new QLineEdit(this);
    footerEdit = new QLineEdit(this);
    swatch = new SColourStatic(3260, this);
    swatch->setMinimumSize(24, 16);
    // The swatch reads the colour through this lambda each time it paints, so update() after a
    // change shows the new value.
    swatch->SetColourSource([this] { return std::uint32_t(options.variationsColour); });
    colourButton = new QPushButton("Variations", this);
    connect(colourButton, &QPushButton::clicked, this, &SDlgPrintOptions::CmVariationsColour);
    okButton = new QPushButton("OK", this);
    cancelButton = new QPushButton("Cancel", this);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &SDlgPrintOptions::accept);
    connect(cancelButton, &QPushButton::clicked, this, &SDlgPrintOptions::reject);

    // Two columns, so that the 24 switches fit a screen of 768 lines: the layout
    // of the text on the left, the page and game information on the right.
    auto* layout = new QGridLayout(this);
    constexpr int Right = 2; // column 1 keeps the two apart
    layout->setColumnMinimumWidth(1, 2 * DialogMargin());
    layout->setColumnMinimumWidth(Right, 2 * DialogMargin()); // the indent of the information rows
    int left = 0, right = 0;
    for (const BoxField& f : BoxFields) {
        // Header, footer and the file prompt box are placed later, beside their edits or across
        // the foot of the dialog.
        if (f.control == 3230 || f.control == 3232 || f.control == 3244)
            continue;
        const bool isRow = std::find(std::begin(InformationRows), std::end(InformationRows), f.control) !=
                           std::end(InformationRows);
        // Page numbers, game information and its rows go to the right side, the rows one column
        // further in and two columns wide; the rest go to the left. With this table the left gets
        // 13 boxes and the right 8, and the five pairs below add right rows 8 to 12.
        if (f.control == 3204 || f.control == 3218 || isRow)
            layout->addWidget(boxes_[f.control], right++, isRow ? Right + 1 : Right, 1, isRow ? 2 : 3);
        else
            layout->addWidget(boxes_[f.control], left++, 0);
    }
    // The label spans columns Right and Right+1, and the field sits in Right+2.
    const auto addPair = [&](QWidget* label, QWidget* field) {
        layout->addWidget(label, right, Right, 1, 2);
        layout->addWidget(field, right++, Right + 2);
    };
    addPair(boxes_[3230], headerEdit);
    addPair(boxes_[3232], footerEdit);
    addPair(new QLabel("Text size", this), textSize);
    addPair(new QLabel("Board square size", this), squareSize);
    addPair(colourButton, swatch);
    // Both sides end at 13 here, so the file prompt box takes row 13 and the buttons row 14, each
    // across all five columns.
    int row = std::max(left, right);
    layout->addWidget(boxes_[3244], row++, 0, 1, Right + 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons, row, 0, 1, Right + 3);
}

int SDlgPrintOptions::DoModal(int fontSize)
{
    ApplyUserDialogFont(*this, fontSize);
    OnInitDialog();
    return exec();
}

void SDlgPrintOptions::OnInitDialog()
{
    for (const BoxField& f : BoxFields)
        boxes_[f.control]->setChecked(options.*f.field != 0);
    textSize->setText(QString::number(options.textSize));
    squareSize->setText(QString::number(options.squareSize));
    headerEdit->setText(QString::fromStdString(headerText));
    footerEdit->setText(QString::fromStdString(footerText));
    UpdateEnabling();
}

void SDlgPrintOptions::UpdateEnabling()
{
    headerEdit->setEnabled(options.header != 0);
    footerEdit->setEnabled(options.footer != 0);
    // Indenting comments is offered only while main line moves are not indented.
    boxes_[3280]->setEnabled(options.indentMainLine == 0);
    for (int control : InformationRows)
        boxes_[control]->setEnabled(options.gameInformation != 0);
    // The export writes full notation whatever these say.
    boxes_[3215]->setEnabled(false);
    boxes_[3216]->setEnabled(false);
}

void SDlgPrintOptions::CmVariationsColour()
{
    std::uint32_t colour = std::uint32_t(options.variationsColour);
    bool chosen = false;
    // When the hook is set, it is used in place of the colour dialog.
    if (chooseColour) {
        chosen = chooseColour(colour);
    } else {
        SColourDialog dialog(colour, "Print Variations Colour", customColours_, this);
        chosen = dialog.exec() == QDialog::Accepted;
        // The dialog's colour is read even on Cancel, but chosen is then false, so the colour is
        // not stored.
        colour = dialog.Colour();
    }
    // An unchanged colour is not written, and the swatch is not repainted.
    if (chosen && colour != std::uint32_t(options.variationsColour)) {
        options.variationsColour = std::int32_t(colour);
        swatch->update();
    }
}

void SDlgPrintOptions::accept()
{
    // Both sizes are validated before either is stored. The text is trimmed, so " 12 " passes,
    // while "0", "12pt" or an empty edit is refused.
    for (QLineEdit* edit : {textSize, squareSize}) {
        bool isNumber = false;
        const int value = edit->text().trimmed().toInt(&isNumber);
        if (!isNumber || value < 1 || value > MaxPointSize) {
            reporter_.Report("SDlgPrintOptions",
                             "Please enter a size from 1 to " + std::to_string(MaxPointSize) + " points.",
                             MsgButtons::Ok, MsgIcon::Warning);
            edit->setFocus();
            return;
        }
    }
    // Parsed again here; both values were proved valid above.
    options.textSize = textSize->text().trimmed().toInt();
    options.squareSize = squareSize->text().trimmed().toInt();
    // The header and footer texts are kept even when their boxes are off and the edits disabled.
    headerText = headerEdit->text().toStdString();
    footerText = footerEdit->text().toStdString();
    QDialog::accept();
}
