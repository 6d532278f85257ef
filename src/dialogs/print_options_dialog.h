#pragma once

#include "settings/settings_codecs.h"
#include "gamefile/print_options.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class Reporter;
class SColourStatic;

// Every option of the RTF export, asked before each export. Works on copies of
// the options record and the two texts, which the caller reads back after OK.
class SDlgPrintOptions : public QDialog {
    Q_OBJECT
public:
    SDlgPrintOptions(Reporter& reporter, UserColourArray* customColours, QWidget* parent = nullptr);

    int DoModal(int fontSize);
    void OnInitDialog();
    // Takes the sizes and texts; a size that is not a number from 1 to
    // MaxPointSize is refused and the dialog stays open.
    void accept() override;
    void CmVariationsColour();

    static constexpr int MaxPointSize = PrintOptions::MaxPointSize;

    PrintOptions options;
    std::string headerText;
    std::string footerText;
    // Picks the variations colour from a start value; false when cancelled (a colour dialog unless set).
    std::function<bool(std::uint32_t&)> chooseColour;

    // The check boxes by control number (3202 ... 3280).
    QCheckBox* Box(int control) const { return boxes_.at(control); }
    QLineEdit* textSize;
    QLineEdit* squareSize;
    QLineEdit* headerEdit;
    QLineEdit* footerEdit;
    SColourStatic* swatch;
    QPushButton* colourButton;
    QPushButton* okButton;
    QPushButton* cancelButton;

private:
    void UpdateEnabling();

    Reporter& reporter_;
    UserColourArray* customColours_;
    std::map<int, QCheckBox*> boxes_;
};
