#pragma once

#include "dialogs/property_sheet.h"
#include "settings/preference_values.h"

#include <map>

class EditorServices;
class PreferencePrompts;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The other options page: piece letters, the dialog font size (applied at once
// and kept even on Cancel), reading and saving switches, the number of backup
// files and the three viewer programs. It works on copies.
class SDlgOthers : public SPropertyPage {
    Q_OBJECT
public:
    SDlgOthers(EditorServices& app, PreferencePrompts& prompts, OtherOptionValues& values, QWidget* parent = nullptr);

    void OnInitDialog() override;
    // Takes the edits: a backup count outside 0 to 1000 or not a number, and
    // piece letters that are not one to six letters, are refused.
    bool OnKillActive() override;
    void OnFontSizeChange(int index);
    // A program button by its control number (468, 472, 476).
    void CmSelectProgram(int button);

    QCheckBox* Box(int control) const { return boxes_.at(control); }
    QLineEdit* Edit(int control) const { return edits_.at(control); }
    QPushButton* Button(int control) const { return buttons_.at(control); }
    QComboBox* FontSizeBox() const { return fontSize_; }

    static constexpr int PieceLetters = 442;
    static constexpr int BackupCount = 450;

private:
    bool ValidateIntRange(int control, std::optional<int> value, int low, int high);

    EditorServices& app_;
    PreferencePrompts& prompts_;
    OtherOptionValues& values_;
    QComboBox* fontSize_ = nullptr;
    std::map<int, QCheckBox*> boxes_;
    std::map<int, QLineEdit*> edits_;
    std::map<int, QPushButton*> buttons_;
};
