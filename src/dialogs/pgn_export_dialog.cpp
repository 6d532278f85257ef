#include "dialogs/pgn_export_dialog.h"

#include "dialogs/dialog_infrastructure.h"
#include "game/move_node.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

bool LineHasJunction(const SMoveNode* first)
{
    for (const SMoveNode* node = first; node; node = node->Next())
        if (node->flags & FlagJunction)
            return true;
    return false;
}

SDlgPGNExport::SDlgPGNExport(const SMoveNode* first, QWidget* parent) : QDialog(parent), first_(first)
{
    setWindowTitle(DialogCaption("PGN Export to Clipboard"));
    auto* group = new QGroupBox("PGN Format", this);
    const char* const formatTexts[] = {"Short algebraic ( PGN )", "Short with columned main line moves",
                                       "Long algebraic", "Long with columned main line moves"};
    auto* inside = new QVBoxLayout(group);
    for (int i = 0; i < 4; ++i) {
        formatButtons[std::size_t(i)] = new QRadioButton(formatTexts[i], group);
        // Exclusive by hand, so that a stored value outside the group checks nothing.
        formatButtons[std::size_t(i)]->setAutoExclusive(false);
        inside->addWidget(formatButtons[std::size_t(i)]);
        connect(formatButtons[std::size_t(i)], &QRadioButton::clicked, this, [this, i] {
            options.format = i;
            for (int k = 0; k < 4; ++k)
                formatButtons[std::size_t(k)]->setChecked(k == i);
        });
    }
    ArrowKeysMoveTheChoice({formatButtons.begin(), formatButtons.end()});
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
    ApplyUserDialogFont(*this, fontSize);
    OnInitDialog();
    return exec();
}

void SDlgPGNExport::OnInitDialog()
{
    // The short formats cannot be pasted back (the reader needs both squares):
    // their buttons are off and a stored short format shows as its long form.
    if (options.format == 0 || options.format == 1)
        options.format += 2;
    formatButtons[0]->setEnabled(false);
    formatButtons[1]->setEnabled(false);
    for (int k = 0; k < 4; ++k)
        formatButtons[std::size_t(k)]->setChecked(k == options.format);
    variations->setEnabled(LineHasJunction(first_));
    variations->setChecked(options.variations != 0);
    oneLine->setChecked(options.oneLine != 0);
    symbols->setChecked(options.symbols != 0);
    preview->setChecked(options.preview != 0);
    extensions->setChecked(options.extensions != 0);
}

void SDlgPGNExport::accept()
{
    // `format` follows the clicks; with nothing checked the stored value stays.
    options.extensions = extensions->isChecked() ? 1 : 0;
    options.symbols = symbols->isChecked() ? 1 : 0;
    options.preview = preview->isChecked() ? 1 : 0;
    options.variations = variations->isChecked() ? 1 : 0;
    options.oneLine = oneLine->isChecked() ? 1 : 0;
    QDialog::accept();
}
