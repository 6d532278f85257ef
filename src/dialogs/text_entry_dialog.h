#pragma once

#include <QDialog>
#include <QString>

#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SettingsStore;

// Asks for one text, on one line or on many; Tab types a tab into it. A
// multi-line box keeps its window rectangle under its window key.
class SDynComment : public QDialog {
    Q_OBJECT
public:
    SDynComment(bool multiLine, std::string windowKey, const QString& caption, const QString& text,
                SettingsStore& settings, QWidget* parent);

    void OnInitDialog();
    int DoModal(int dialogFontSize);

    // The text as it stands in the field.
    QString Text() const;

    QPlainTextEdit* LinesField() const { return lines_; }
    QLineEdit* LineField() const { return line_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();

    bool multiLine_;
    std::string windowKey_;
    SettingsStore& settings_;
    QPlainTextEdit* lines_ = nullptr; // multi-line
    QLineEdit* line_ = nullptr;       // single-line
    QPushButton* ok_;
    QPushButton* cancel_;
};
