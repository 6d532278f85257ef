/*
 * Asks, once the composer is accepted, whether the composed position becomes a new game, changes
 * the current one, or returns to composing. DoModal runs the question in the user dialog font. It
 * returns the choice that accept or reject set as the dialog closed.
 */
#include "dialogs/composition_options_dialog.h"

#include "dialogs/dialog_infrastructure.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

SDlgBoardComposition::SDlgBoardComposition(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(DialogCaption("Board Composition"));
    const int m = DialogMargin();
    auto* group = new QGroupBox("Composition Options", this);
    newGame = new QRadioButton("New game.  Use the composed position as the starting state for a new game.", group);
    modification = new QRadioButton(
        "Modification.  Use the composed position as a modification to the current game position.", group);
    backToComposing = new QRadioButton("Cancel.  Return to dialog.", group);
    // Preset, so that pressing Accept at once goes back to composing.
    backToComposing->setChecked(true);
    ArrowKeysMoveTheChoice({newGame, modification, backToComposing});
    acceptButton = new QPushButton("Accept", this);
    acceptButton->setDefault(true);
    connect(acceptButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* choices = new QVBoxLayout(group);
    choices->setContentsMargins(2 * m, m + m / 2, m, m);
    choices->setSpacing(m / 4);
    for (QRadioButton* button : {newGame, modification, backToComposing})
        choices->addWidget(button);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(acceptButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m, m, m, m);
    layout->setSpacing(m / 2);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

int SDlgBoardComposition::DoModal(int fontSize)
{
    RunWithUserDialogFont(*this, fontSize);
    // Stays BackToComposing unless accept ran; the values 0, 1 and 2 are those askChoice hands to
    // the composer.
    return choice_;
}

void SDlgBoardComposition::accept()
{
    // The buttons are asked in order; with none checked the answer is BackToComposing.
    choice_ = newGame->isChecked() ? NewGame : modification->isChecked() ? Modification : BackToComposing;
    QDialog::accept();
}

void SDlgBoardComposition::reject()
{
    // The selection is ignored here, so closing never starts or changes a game.
    choice_ = BackToComposing;
    QDialog::reject();
}
