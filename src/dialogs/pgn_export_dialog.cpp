/*
 * Builds and runs the PGN export dialog: four format radio buttons kept exclusive by hand and five
 * switches, all over the public options record. The caller sets options; DoModal applies the font,
 * loads the controls through OnInitDialog and runs the dialog. The format is written to options on
 * each click, while the switches are written only on Accept.
 */
#include "dialogs/pgn_export_dialog.h"

#include "dialogs/dialog_infrastructure.h"
#include "game/move_node.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct FormatChoice {
    PGNFormat format;
    const char* text;
};

// The radio buttons, top to bottom.
constexpr FormatChoice FormatChoices[] = {
    {PGNFormat::Short, "Short algebraic ( PGN )"},
    {PGNFormat::ShortColumned, "Short with columned main line moves"},
    {PGNFormat::Long, "Long algebraic"},
    {PGNFormat::LongColumned, "Long with columned main line moves"},
};

// The button slot is the format's numeric value, so every format in the table must be below 4, the
// size of formatButtons_.
std::size_t ButtonIndex(PGNFormat format) { return std::size_t(format); }

} // namespace

bool LineHasJunction(const SMoveNode* first)
{
    // Follows only the Next chain from first; a null first gives false.
    for (const SMoveNode* node = first; node; node = node->Next())
        if (node->flags & FlagJunction)
            return true;
    return false;
}

SDlgPGNExport::SDlgPGNExport(const SMoveNode* first, QWidget* parent) : QDialog(parent), first_(first)
{
    setWindowTitle(DialogCaption("PGN Export to Clipboard"));
    auto* group = new QGroupBox("PGN Format", this);
    auto* inside = new QVBoxLayout(group);
    for (const FormatChoice& choice : FormatChoices) {
        QRadioButton* button = new QRadioButton(choice.text, group);
        formatButtons_[ButtonIndex(choice.format)] = button;
        // Exclusive by hand, so that a stored value outside the group checks nothing.
        button->setAutoExclusive(false);
        inside->addWidget(button);
        // A click stores the format and then re-checks every button, which unchecks the others in
        // place of auto-exclusion.
        connect(button, &QRadioButton::clicked, this, [this, format = choice.format] {
            options.format = format;
            CheckFormatButton();
        });
    }
    ArrowKeysMoveTheChoice({formatButtons_.begin(), formatButtons_.end()});
    variations = new QCheckBox("Include variations", group);
    oneLine = new QCheckBox("Compose PGN moves as one line", group);
    symbols = new QCheckBox("Use '!?' in place of NAG ( strictly, not PGN. )", group);
    extensions = new QCheckBox("Include Morvane '%' PGN extensions", group);
    preview = new QCheckBox("Preview", group);
    for (QCheckBox* box : {variations, oneLine, symbols, extensions, preview})
        inside->addWidget(box);

    acceptButton = new QPushButton("Accept", this);
    cancelButton = new QPushButton("Cancel", this);
    acceptButton->setDefault(true);
    connect(acceptButton, &QPushButton::clicked, this, &SDlgPGNExport::accept);
    connect(cancelButton, &QPushButton::clicked, this, &SDlgPGNExport::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(acceptButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

int SDlgPGNExport::DoModal(int fontSize)
{
    // The font is applied before the controls are loaded and before exec.
    ApplyUserDialogFont(*this, fontSize);
    OnInitDialog();
    return exec();
}

void SDlgPGNExport::OnInitDialog()
{
    // The short formats cannot be pasted back (the reader needs both squares):
    // their buttons are off and a stored short format shows as its long form.
    if (IsShort(options.format))
        options.format = LongFormOf(options.format);
    // Only the two long formats stay clickable.
    for (const FormatChoice& choice : FormatChoices)
        FormatButton(choice.format)->setEnabled(!IsShort(choice.format));
    CheckFormatButton();
    // With no junction in the line there is nothing to include, so the box is disabled, though it
    // still shows the stored value.
    variations->setEnabled(LineHasJunction(first_));
    variations->setChecked(options.variations != 0);
    oneLine->setChecked(options.oneLine != 0);
    symbols->setChecked(options.symbols != 0);
    preview->setChecked(options.preview != 0);
    extensions->setChecked(options.extensions != 0);
}

QRadioButton* SDlgPGNExport::FormatButton(PGNFormat format) const { return formatButtons_[ButtonIndex(format)]; }

void SDlgPGNExport::CheckFormatButton()
{
    for (const FormatChoice& choice : FormatChoices)
        FormatButton(choice.format)->setChecked(choice.format == options.format);
}

void SDlgPGNExport::accept()
{
    // `format` follows the clicks; with nothing checked the stored value stays.
    options.extensions = extensions->isChecked() ? 1 : 0;
    options.symbols = symbols->isChecked() ? 1 : 0;
    options.preview = preview->isChecked() ? 1 : 0;
    options.variations = variations->isChecked() ? 1 : 0;
    options.oneLine = oneLine->isChecked() ? 1 : 0;
    // The dialog closes as Accepted only after every switch is stored. Cancel leaves options as
    // OnInitDialog left it, except for any format clicks.
    QDialog::accept();
}
