#pragma once

#include "settings/settings_records.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameCollection;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class Reporter;
class SGridFrame;

// What the text is read as.
enum TextImportMode : int { TextImportFEN = 0, TextImportPGN = 1, TextImportWTF = 2, TextImportECH = 3 };

// What the dialog needs of the window that runs it.
struct TextImportContext {
    GameCollection& collection; // its readers read the text; its reader errors are offered
    Reporter& reporter;
    // The typed text as the collection's bytes; false when a character was refused (and the user told).
    std::function<bool(const QString& typed, std::string& bytes)> toGameText;
    // Where the dialog stood last in this mode's group (FEN, or game text).
    RectRecord& placement;
    bool& placementStored;
};

// A large box for pasted or typed text: a FEN string, or PGN, WTF or ECH text
// holding any number of games. In the game modes Accept reads the text into
// games of the dialog's own, which the caller takes; the main window's games
// and board are never touched.
class SDlgComment : public QDialog {
    Q_OBJECT
public:
    SDlgComment(int mode, TextImportContext context, QWidget* parent = nullptr);
    ~SDlgComment() override;

    // Runs the dialog in the user dialog font: Accepted or Rejected.
    int DoModal(int fontSize);
    // Title, stored place and layout; DoModal calls it.
    void OnInitDialog();
    // Reads the text; stays open when nothing could be read or the user wants to correct it.
    void accept() override;

    int Mode() const { return mode_; }
    // After Accept: the text as the collection's bytes, and the games read from it in text order.
    std::string text;
    std::vector<std::unique_ptr<SGridFrame>> games;

    QPlainTextEdit* edit;
    QCheckBox* fixBrackets; // never shown
    QPushButton* acceptButton;
    QPushButton* cancelButton;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    void StorePlacement();
    bool ReadGames();

    int mode_;
    TextImportContext context_;
};
