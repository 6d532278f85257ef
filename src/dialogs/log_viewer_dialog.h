#pragma once

#include "dialogs/list_base.h"

#include <QDialog>
#include <QFont>

#include <filesystem>
#include <optional>

class Clipboard;
class QCheckBox;
class QPushButton;
class Reporter;
class SDynLog;
class SettingsStore;
class SLog;

// The entries of a message log, one a row: text, number, seconds, local time.
class SListLogCtrl_09 : public SListCtrl_09 {
public:
    SListLogCtrl_09(SLog& log, SDynLog& viewer, QWidget* parent);

    void Refill(int row) override;
    QString GetCellText(int row, int column) const override;
    // Removes the selected entries from the log, rows first; the number
    // removed, -1 (after saying so) when no row is selected.
    int ExcludeSelected();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    SLog& log_;
    SDynLog& viewer_;
};

// Shows a message log and lets the user print it to a file, erase it, remove
// entries and switch logging off. Keeps its rectangle and column widths under
// "SDlgLog_Dims".
class SDynLog : public QDialog {
    Q_OBJECT
public:
    // The log is printed into printFolder; with copyOnDoubleClick a double
    // click also puts the entry's text on the clipboard.
    SDynLog(SLog& log, bool copyOnDoubleClick, std::optional<QFont> listFont, std::filesystem::path printFolder,
            SettingsStore& settings, Reporter& reporter, Clipboard& clipboard, QWidget* parent);

    void OnInitDialog();
    int DoModal(int dialogFontSize);

    // The entry of the row in a message box; copy: also on the clipboard when the viewer copies.
    void ShowEntry(int row, bool copy);
    void Print();
    void EraseLog();

    bool Reverse() const { return reverse_; }
    SListLogCtrl_09& List() { return *list_; }
    QCheckBox* ReverseBox() const { return reverseBox_; }
    QCheckBox* LogBox() const { return logBox_; }
    QPushButton* PrintButton() const { return print_; }
    QPushButton* EraseButton() const { return erase_; }
    QPushButton* CancelButton() const { return cancel_; }
    Reporter& Messages() { return reporter_; }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();

    SLog& log_;
    bool copy_;
    std::optional<QFont> listFont_;
    std::filesystem::path printFolder_;
    SettingsStore& settings_;
    Reporter& reporter_;
    Clipboard& clipboard_;
    bool reverse_ = false;
    SListLogCtrl_09* list_;
    QCheckBox* reverseBox_;
    QCheckBox* logBox_;
    QPushButton* print_;
    QPushButton* erase_;
    QPushButton* cancel_;
};

// The local time of a calendar time as the log's rows show it: "hh:mm:ss  dd/mm/yy".
QString LogTimeStamp(std::int64_t time);
