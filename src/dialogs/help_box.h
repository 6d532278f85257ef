#pragma once

#include <QDialog>
#include <QString>

#include <string>
#include <string_view>

class QPushButton;
class QTextBrowser;
class Reporter;
class SBlowData;
class SettingsStore;

// The kinds of help box: the window key its rectangle is kept under, and the
// text-store entries of its caption and body.
struct HelpBoxKind {
    const char* windowKey;
    int captionEntry;
    int bodyEntry;
};
inline constexpr HelpBoxKind AboutHelpBox{"SDynAbout3_Morvane", 4, 17};
inline constexpr HelpBoxKind BrowserHelpBox{"SDynAbout3_Folders", 0, 15};
inline constexpr HelpBoxKind ComposerHelpBox{"SDynAbout3_Compose", 2, 13};
inline constexpr HelpBoxKind BookmarksHelpBox{"SDynAbout3_Bookmark", 1, 14};
// Every box shares one header and one trailer.
inline constexpr int HelpHeaderEntry = 11;
inline constexpr int HelpTrailerEntry = 18;

// What the body's placeholders "%%V", "%%D", "%%T" and "%%B" stand for.
struct HelpBoxTexts {
    std::string version;
    std::string buildDate;
    std::string buildTime;
    std::string extra;
};
// The texts every box of the editor is given: the version and the build date
// and time the About box has always shown, and no extra text.
HelpBoxTexts EditorHelpTexts();

// The body with its placeholders filled in; every other character as it stands.
std::string FillHelpPlaceholders(std::string_view body, const HelpBoxTexts& texts);

// One HTML help or About text in a resizable modal box with a Close button. The
// text joins three entries of the text store: the common header, the box's body
// and the common trailer. The box keeps its normal window rectangle under its
// window key, and takes it again when it opens on a screen.
class SDynAbout3 : public QDialog {
    Q_OBJECT
public:
    SDynAbout3(const SBlowData* store, HelpBoxTexts texts, int bodyEntry, int captionEntry, int headerEntry,
               int trailerEntry, QWidget* parent, std::string windowKey, SettingsStore& settings,
               Reporter& reporter);
    // A box of one kind with the editor's texts.
    SDynAbout3(const SBlowData& store, const HelpBoxKind& kind, QWidget* parent, SettingsStore& settings,
               Reporter& reporter);
    // A box without a text store: it shows what SetPreparedText gives it.
    SDynAbout3(QWidget* parent, std::string windowKey, SettingsStore& settings);

    // Fetches the texts, takes the stored rectangle and lays out; DoModal calls it.
    void OnInitDialog();
    // Runs the box in the user dialog font of the size.
    int DoModal(int dialogFontSize);

    void SetPreparedText(const QString& html);
    const QString& PreparedText() const { return prepared_; }
    QTextBrowser* Browser() const { return browser_; }
    QPushButton* CloseButton() const { return close_; }

    // Writes the normal window rectangle under the window key.
    void SaveGeometry();
    // The Close button, Escape, F1 and the close box all end here.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();

    const SBlowData* store_ = nullptr;
    Reporter* reporter_ = nullptr;
    HelpBoxTexts texts_;
    int bodyEntry_ = 0;
    int captionEntry_ = 0;
    int headerEntry_ = HelpHeaderEntry;
    int trailerEntry_ = HelpTrailerEntry;
    std::string windowKey_;
    SettingsStore& settings_;
    QTextBrowser* browser_;
    QPushButton* close_;
    QString prepared_;
};
