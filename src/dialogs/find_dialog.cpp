/*
 * Builds the modeless Find dialog and turns each Find Next into a FindRequest for the callback its
 * maker passed in. The constructor creates and lays out the controls and wires the buttons.
 * FindNext reads the text, the Match case box and the Down button at the moment of the click, so
 * nothing is kept between requests.
 */
#include "dialogs/find_dialog.h"

#include "dialogs/dialog_infrastructure.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

SFindReplaceDialog::SFindReplaceDialog(QWidget* owner, const QString& initialText, int dialogFontSize,
                                       std::function<void(const FindRequest&)> onFindNext)
    : QDialog(owner), onFindNext_(std::move(onFindNext))
{
    // Each dialog deletes itself when closed, so a caller must not keep its pointer past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(DialogCaption("Find"));

    text_ = new QLineEdit(initialText);
    matchCase_ = new QCheckBox("Match &case");
    up_ = new QRadioButton("&Up");
    down_ = new QRadioButton("&Down");
    // Down is the starting direction, which matches FindRequest's default.
    down_->setChecked(true);
    auto* findNext = new QPushButton("&Find Next");
    findNext->setDefault(true);
    auto* cancel = new QPushButton("Cancel");

    auto* direction = new QGroupBox("Direction");
    auto* directionRow = new QHBoxLayout(direction);
    directionRow->addWidget(up_);
    directionRow->addWidget(down_);

    auto* textRow = new QHBoxLayout;
    auto* label = new QLabel("Fi&nd what:");
    label->setBuddy(text_);
    textRow->addWidget(label);
    textRow->addWidget(text_);
    auto* optionRow = new QHBoxLayout;
    optionRow->addWidget(matchCase_);
    optionRow->addWidget(direction);
    auto* left = new QVBoxLayout;
    left->addLayout(textRow);
    left->addLayout(optionRow);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(findNext);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* all = new QHBoxLayout(this);
    all->setContentsMargins(DialogMargin(), DialogMargin(), DialogMargin(), DialogMargin());
    all->addLayout(left);
    all->addLayout(buttons);

    // Nothing to find in an empty text.
    auto enable = [this, findNext] { findNext->setEnabled(!text_->text().isEmpty()); };
    connect(text_, &QLineEdit::textChanged, this, enable);
    // Run once so that a dialog opened with an empty initial text starts with Find Next disabled.
    enable();
    connect(findNext, &QPushButton::clicked, this, &SFindReplaceDialog::FindNext);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    ApplyUserDialogFont(*this, dialogFontSize);
}

void SFindReplaceDialog::FindNext()
{
    // FindNext is public and can be called without a click, so the empty-text and missing-callback
    // cases are checked again here.
    if (text_->text().isEmpty() || !onFindNext_)
        return;
    onFindNext_({text_->text(), matchCase_->isChecked(), down_->isChecked()});
}
