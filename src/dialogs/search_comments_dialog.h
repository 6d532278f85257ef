#pragma once

#include <QDialog>

class GameModel;
class GameTextCodec;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
struct GeometryRecord;
struct SMoveNode;

// Lists the comments of every game read so far that contain a text, and hands
// back the node of the one chosen. The list holds nodes: nothing may change the
// trees while the dialog runs.
class SDlgSearchComments : public QDialog {
    Q_OBJECT
public:
    // The codec reads the comments and turns the typed text into the
    // collection's bytes; the record keeps the dialog's place and size.
    SDlgSearchComments(GameModel& model, const GameTextCodec& codec, GeometryRecord& geometry, QWidget* parent);

    // Takes the stored place, searches for the text as it stands and lays out;
    // false when memory ran short. DoModal calls it and then runs the dialog,
    // unless memory ran short (then Rejected, or std::bad_alloc when the window
    // could not be painted).
    bool OnInitDialog();
    int DoModal(int dialogFontSize);

    // Lists every comment holding the search text (every comment for no text),
    // case-sensitive, in the order of the comment index; the first is chosen. A
    // search without hits chooses nothing. Memory running short empties the
    // list after one box; false then.
    bool Search();

    SMoveNode* ChosenNode() const { return chosenNode_; }
    int ChosenRow() const { return chosenRow_; }

    QLineEdit* SearchField() const { return search_; }
    QListWidget* List() const { return list_; }
    QPlainTextEdit* CommentField() const { return comment_; }
    QPushButton* SearchButton() const { return searchButton_; }
    QPushButton* ExitButton() const { return exit_; }

    // Exit: the window's place is kept unless it is maximised, minimised or hidden.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Choose(int row);
    void Layout();

    GameModel& model_;
    const GameTextCodec& codec_;
    GeometryRecord& geometry_;
    QLineEdit* search_;
    QListWidget* list_;
    QPlainTextEdit* comment_;
    QPushButton* searchButton_;
    QPushButton* exit_;
    SMoveNode* chosenNode_ = nullptr;
    int chosenRow_ = -1;
};
