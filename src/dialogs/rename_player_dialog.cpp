/*
 * Builds a two-row form that shows a player's current name read-only above an editable copy, with
 * Accept and Cancel stacked to the right. Accept converts the typed text back through the
 * collection's codec. Only a successful conversion stores the result as the new name and closes
 * the dialog; otherwise the refused characters are reported and the dialog stays open.
 */
#include "dialogs/rename_player_dialog.h"

#include "dialogs/dialog_infrastructure.h"
#include "foundation/reporter.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Both fields start from the same shown text of the name. newName_ starts as the old name, so
// NewName() still returns it after Cancel.
SDlgEditPlayerName::SDlgEditPlayerName(const std::string& name, const GameTextCodec& codec, Reporter& reporter,
                                       QWidget* parent)
    : QDialog(parent), newName_(name), field_(TypedField::Of(codec, name, false)), codec_(codec),
      reporter_(reporter), oldEdit_(new QLineEdit(field_.shown, this)), newEdit_(new QLineEdit(field_.shown, this))
{
    setWindowTitle(DialogCaption("Edit Player Name"));
    const int m = DialogMargin();
    oldEdit_->setReadOnly(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(m, m, m, m);
    grid->setSpacing(m / 2);
    auto label = [this](const char* text) {
        auto* l = new QLabel(text, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    grid->addWidget(label("Name"), 0, 0);
    grid->addWidget(oldEdit_, 0, 1);
    grid->addWidget(label("New Name"), 1, 0);
    grid->addWidget(newEdit_, 1, 1);
    auto* accept = new QPushButton("Accept", this);
    auto* cancel = new QPushButton("Cancel", this);
    accept->setDefault(true);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    // The button column spans both rows, so the two buttons sit beside both fields.
    grid->addLayout(buttons, 0, 2, 2, 1);
    grid->setColumnStretch(1, 1);
    // The width is fixed at 440 and the height comes from the layout's hint, so the window is no
    // taller than the two rows.
    resize(440, sizeHint().height());
    newEdit_->setFocus();
}

void SDlgEditPlayerName::accept()
{
    std::string name;
    QString refused;
    // On a refusal newName_ keeps its value and the dialog stays open. Focus goes back to the
    // new-name field so the user can correct it.
    if (!field_.Read(codec_, newEdit_->text(), name, refused)) {
        reporter_.Report("SDlgEditPlayerName::OnOK()", RefusedCharacterText(codec_, refused).toStdString(),
                         MsgButtons::Ok, MsgIcon::Warning);
        newEdit_->setFocus();
        return;
    }
    newName_ = name;
    QDialog::accept();
}
