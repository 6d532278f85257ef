#pragma once

#include "platform/game_text.h"

#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <string>

class QMimeData;
class QTimer;

// The comment pane's edit field: Tab inserts a tab, Return (with Ctrl or Shift
// too) a line break, Esc hands the keyboard back to the main window, and the
// editing keys stay here instead of reaching the main window's commands bound to them.
//
// A comment may be megabytes long, so the field never takes it in one piece:
// the first part is decoded and shown at once and the rest follows in slices
// between events, the field read-only until it is all in. A line too long to lay out quickly is
// held as several paragraphs, each after the first marked as continuing the line
// before it; the field's text joins them again.
class SEdit2 : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SEdit2(QWidget* parent);

    // Starts showing the game's text, caret at the start.
    void LoadText(std::shared_ptr<const std::string> bytes, const GameTextCodec& codec);
    bool Loading() const { return bytes_ != nullptr; }
    // A decoded text as the field gives it back unedited: every kind of line
    // end one LF, a no-break space a blank.
    static QString FieldForm(const QString& text);
    // Whether the text has changed since it was loaded (it may have changed back).
    bool Edited() const { return edited_; }
    // The text as the user sees it, lines joined by LF.
    QString FieldText() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

signals:
    void focusLeft();
    void escapePressed();
    // A key the field does not keep, before it goes to the window's keys.
    void keyForWindow(int key, Qt::KeyboardModifiers modifiers);
    void loaded();

private:
    void LoadSlice(qsizetype budget);
    // Decodes until `count` characters lie ahead of what is in, or all are decoded.
    void Decode(qsizetype count);
    QString TextBetween(int from, int to) const;

    QTimer* loader_;
    std::shared_ptr<const std::string> bytes_; // the text being loaded, until it is all in
    GameTextCodec codec_;
    std::size_t decoded_ = 0; // bytes decoded into `text_`
    QString text_;            // decoded text not yet in the field, from `loaded_` on
    qsizetype loaded_ = 0;
    bool continuing_ = false; // the last paragraph continues a long line
    bool inserting_ = false;  // the field's own insertions are no edits
    bool edited_ = false;
};
