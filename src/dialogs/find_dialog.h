#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QRadioButton;

// One request of a find dialog: the text, match case, and the direction.
struct FindRequest {
    QString text;
    bool matchCase = false;
    bool down = true;
};

// The modeless comment-search dialog: a text, "Match case", Up and Down, "Find
// Next" and "Cancel". Each use of the Find command opens one more; each sends
// its requests to whoever made it and frees itself when closed.
class SFindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    SFindReplaceDialog(QWidget* owner, const QString& initialText, int dialogFontSize,
                       std::function<void(const FindRequest&)> onFindNext);

    QLineEdit* TextField() const { return text_; }
    QCheckBox* MatchCaseBox() const { return matchCase_; }
    QRadioButton* UpButton() const { return up_; }
    // The Find Next button, as a click sends it.
    void FindNext();

private:
    QLineEdit* text_;
    QCheckBox* matchCase_;
    QRadioButton* up_;
    QRadioButton* down_;
    std::function<void(const FindRequest&)> onFindNext_;
};
