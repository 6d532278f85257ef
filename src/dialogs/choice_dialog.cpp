/*
 * Builds the fixed lists of choices and a dialog that shows one of them and gives the code of the
 * accepted line. The lists are annotation codes, game results, the variants of a new game and
 * promotion pieces. ChoiceLinesOf builds a list from a mode; the dialog keeps the list and reads
 * the code by the current row.
 */
#include "dialogs/choice_dialog.h"

#include "dialogs/dialog_infrastructure.h"
#include "game/annotation_codes.h"
#include "rules/variants.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// "NONE" (code 0), then a line for each row of a code's table (the names are literals).
template <class Row, std::size_t Rows, class Code>
ChoiceList CodeChoices(const char* title, const Row (&table)[Rows], Code Row::*code)
{
    // The member pointer picks which field of a row is its code.
    ChoiceList list{title, {{"NONE", 0}}};
    for (const Row& row : table)
        list.lines.emplace_back(row.choiceName.data(), int(row.*code));
    return list;
}

// The variants of a board that a new game can take, by their choice names; each
// line gives the variant's number.
ChoiceList VariantChoices(int board)
{
    ChoiceList list{" Select the Game", {}};
    // The variants keep the order NewGameVariants gives them.
    for (const Variant variant : NewGameVariants(board))
        list.lines.emplace_back(VariantRowOf(variant)->choiceName.data(), int(variant));
    return list;
}

} // namespace

ChoiceList ChoiceLinesOf(ChoiceMode mode)
{
    switch (mode) {
    case ChoiceMode::GameResult: return CodeChoices(" Game Result", ResultTable, &ResultTexts::result);
    case ChoiceMode::MoveRating: return CodeChoices(" Rate the Game Move", RatingTable, &RatingTexts::rating);
    case ChoiceMode::PositionalAdvantage:
        return CodeChoices(" Positional Advantage", AssessmentTable, &AssessmentTexts::assessment);
    case ChoiceMode::Game9: return VariantChoices(9);
    case ChoiceMode::Game11: return VariantChoices(11);
    // Promotion, and any mode value outside the switch, falls through to the promotion list.
    case ChoiceMode::Promotion: break;
    }
    return {" Promotion Piece", {{"QUEEN", 1}, {"KNIGHT", 3}, {"ROOK", 2}, {"BISHOP", 4}}};
}

SDlgBoardSelection::SDlgBoardSelection(ChoiceMode mode, QWidget* parent)
    : QDialog(parent), choices_(ChoiceLinesOf(mode)), list_(new QListWidget(this))
{
    // The window title is the list's title.
    setWindowTitle(choices_.title);
    const int m = DialogMargin();
    auto* accept = new QPushButton("Accept", this);
    auto* cancel = new QPushButton("Cancel", this);
    accept->setDefault(true);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click accepts, like the Accept button.
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(m / 2);
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(m, m, m, m);
    layout->setSpacing(m);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    for (const auto& line : choices_.lines)
        list_->addItem(line.first);
    // The first line starts as the current one. A list with no lines has no current row, and
    // Accept then cancels.
    list_->setCurrentRow(0);
    // The positional advantage lines need the wider window.
    resize(mode == ChoiceMode::PositionalAdvantage ? 380 : 280, 180);
}

void SDlgBoardSelection::accept()
{
    // Nothing selected is no choice: code 0 would remove an annotation.
    const int row = list_->currentRow();
    if (row < 0 || !list_->currentItem() || !list_->currentItem()->isSelected()) {
        reject();
        return;
    }
    // resultCode_ stays 0 on every cancel.
    resultCode_ = choices_.lines[std::size_t(row)].second;
    QDialog::accept();
}
