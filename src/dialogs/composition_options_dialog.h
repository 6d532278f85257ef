#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

// The question the composer asks on Accept: a new game from the position, a
// change of the current game, or back to composing. Esc and the close box go
// back to composing whatever is selected, so that neither makes or changes a game.
class SDlgBoardComposition : public QDialog {
    Q_OBJECT
public:
    enum Choice { NewGame = 0, Modification = 1, BackToComposing = 2 };

    explicit SDlgBoardComposition(QWidget* parent = nullptr);

    // Runs the question in the user dialog font; the choice it ends with.
    int DoModal(int fontSize);
    int ChoiceMade() const { return choice_; }

    void accept() override;
    void reject() override;

    QRadioButton* newGame;
    QRadioButton* modification;
    QRadioButton* backToComposing;
    QPushButton* acceptButton;

private:
    int choice_ = BackToComposing;
};
