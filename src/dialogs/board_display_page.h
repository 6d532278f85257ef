#pragma once

#include "dialogs/property_sheet.h"
#include "graphics/chess_font.h"
#include "graphics/colour_ref.h"
#include "graphics/dialog_grid.h"
#include "settings/preference_values.h"

#include <array>
#include <map>
#include <memory>

class EditorServices;
class PreferencePrompts;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class SColourStatic;

// The board display page: the five board colours, edited in the live drawing
// attributes so that the samples show them; the background colour and its
// colouring mode; the display switches; the chess font, applied at once; the
// font of the text round the board. Cancel puts back what it changed live.
class SDlgColour : public SPropertyPage {
    Q_OBJECT
public:
    SDlgColour(EditorServices& app, PreferencePrompts& prompts, BoardDisplayValues& values, QWidget* parent = nullptr);
    ~SDlgColour() override;

    void OnInitDialog() override;
    void OnCancel() override;

    // A colour button by its control number (746, 752, 772, 776, 780, 738).
    void CmColour(int button);
    void CmTextFont();
    void OnColouringMode(int mode);
    void OnChessFont(int type);

    QPushButton* Button(int control) const { return buttons_.at(control); }
    QCheckBox* Box(int control) const { return boxes_.at(control); }
    // The colouring-mode radio button of a mode (0 to 3).
    QAbstractButton* ModeButton(int mode) const;
    QComboBox* ChessFontBox() const { return chessFonts_; }
    QLabel* SampleText() const { return sampleText_; }
    SDialogGrid& SampleBoard() { return *sample_; }

private:
    void RenderSample();
    void ShowSampleText();

    EditorServices& app_;
    PreferencePrompts& prompts_;
    BoardDisplayValues& values_;
    // What the page found when it opened, to put back on Cancel.
    std::array<ColourRef, 5> openingColours_{};
    int openingMode_ = 0;
    SChessFont openingChessFont_;
    std::unique_ptr<SDialogGrid> sample_;
    QWidget* sampleView_ = nullptr;
    QLabel* sampleText_ = nullptr;
    QComboBox* chessFonts_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    std::map<int, QPushButton*> buttons_;
    std::map<int, QCheckBox*> boxes_;
    std::map<int, SColourStatic*> swatches_;
};
