#pragma once

#include "dialogs/property_sheet.h"
#include "settings/preference_values.h"

#include <map>

class EditorServices;
class PreferencePrompts;
class QCheckBox;
class QLabel;
class QPushButton;
class SColourStatic;

// The game tree fonts page: the fonts and colours of the game-tree pane and the
// comment font. It works on copies; nothing takes effect before OK.
class SDlgFont : public SPropertyPage {
    Q_OBJECT
public:
    SDlgFont(EditorServices& app, PreferencePrompts& prompts, TreeFontValues& values, QWidget* parent = nullptr);

    void OnInitDialog() override;

    // The text font, and with its face and size the moves, high-move and branch fonts.
    void CmMoveFont();
    void CmCommentFont();
    // A colour button by its control number (942, 946, 981, 991, 956, 958, 960).
    void CmColour(int button);

    QPushButton* Button(int control) const { return buttons_.at(control); }
    QCheckBox* Box(int control) const { return boxes_.at(control); }
    QLabel* Sample(int control) const { return samples_.at(control); }

private:
    void ShowSamples();

    EditorServices& app_;
    PreferencePrompts& prompts_;
    TreeFontValues& values_;
    std::map<int, QPushButton*> buttons_;
    std::map<int, QCheckBox*> boxes_;
    std::map<int, QLabel*> samples_;
    std::map<int, SColourStatic*> swatches_;
};
