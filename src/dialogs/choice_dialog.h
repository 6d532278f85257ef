#pragma once

#include <QDialog>

#include <string>
#include <utility>
#include <vector>

class QListWidget;

// The lists the dialog offers; the numbers are the modes' own.
enum class ChoiceMode { Promotion = 0, GameResult = 1, MoveRating = 2, PositionalAdvantage = 3, Game9 = 6, Game11 = 7 };

// The title and the lines of a choice mode, each line with its result code.
struct ChoiceList {
    const char* title;
    std::vector<std::pair<const char*, int>> lines;
};
ChoiceList ChoiceLinesOf(ChoiceMode mode);

// One fixed list of choices; on Accept the selected line's code.
class SDlgBoardSelection : public QDialog {
    Q_OBJECT
public:
    SDlgBoardSelection(ChoiceMode mode, QWidget* parent);
    int ResultCode() const { return resultCode_; }
    QListWidget* List() const { return list_; }

    void accept() override;

private:
    ChoiceList choices_;
    QListWidget* list_;
    int resultCode_ = 0;
};
