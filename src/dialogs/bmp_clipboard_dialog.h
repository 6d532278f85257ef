#pragma once

#include "graphics/grid_image.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Reporter;

// Asks, before a board image goes to the clipboard, for board colours or black
// and white, and for the board's square size or another one. The caller
// presets the options and reads them back when the dialog is accepted.
class SDlgBMPClipboard : public QDialog {
    Q_OBJECT
public:
    explicit SDlgBMPClipboard(Reporter& reporter, QWidget* parent = nullptr);

    // Runs the dialog in the user dialog font: Accepted or Rejected.
    int DoModal(int fontSize);
    // Puts the options into the controls and lays them out; DoModal calls it.
    void OnInitDialog();
    // Takes the options from the controls; a size that is missing, not a
    // number, or (with "Other") outside 8..200 is refused and the dialog stays open.
    void accept() override;

    ClipboardImageOptions options;

    QRadioButton* boardColours;
    QRadioButton* blackAndWhite;
    QRadioButton* boardSize;
    QRadioButton* otherSize;
    QLineEdit* sizeEdit;
    QPushButton* acceptButton;
    QPushButton* cancelButton;

private:
    Reporter& reporter_;
    QGroupBox* coloursBox_;
    QGroupBox* sizeBox_;
};
