#pragma once

#include "notation/pgn_writer.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;
class QRadioButton;
struct SMoveNode;

// Asks how the PGN copy writes the current game. Works on a copy of the
// options that the caller presets and reads back after Accept.
class SDlgPGNExport : public QDialog {
    Q_OBJECT
public:
    // `first`: the first node of the displayed line (the game's root).
    explicit SDlgPGNExport(const SMoveNode* first, QWidget* parent = nullptr);

    // Runs the dialog in the user dialog font: Accepted or Rejected.
    int DoModal(int fontSize);
    // Puts the options into the controls; DoModal calls it.
    void OnInitDialog();
    // Takes the switches from the controls.
    void accept() override;

    PGNExportOptions options;

    // The radio button of one of the four formats.
    QRadioButton* FormatButton(PGNFormat format) const;

    QCheckBox* variations;
    QCheckBox* oneLine;
    QCheckBox* symbols;
    QCheckBox* preview;
    QCheckBox* extensions;
    QPushButton* acceptButton;
    QPushButton* cancelButton;

private:
    // Checks the button of `options.format` alone (none for a number outside the four).
    void CheckFormatButton();

    const SMoveNode* first_;
    std::array<QRadioButton*, 4> formatButtons_; // by format number
};

// Whether a node of the displayed line from `first` on opens alternatives.
bool LineHasJunction(const SMoveNode* first);
