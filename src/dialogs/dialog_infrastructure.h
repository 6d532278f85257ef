#pragma once

#include "settings/settings_records.h"

#include <QFont>
#include <QString>

#include <cstddef>
#include <vector>

class QDialog;
class QHeaderView;
class QRadioButton;
class QWidget;

// Every dialog is shown in the user dialog font, whatever font it was built
// with; the collection browser and the system's own dialogs keep theirs.
inline constexpr const char* UserDialogFace = "Microsoft Sans Serif";

// The user dialog font of the size in points (kept within 7..12). Where the
// face is not installed the system's sans-serif face stands in.
QFont UserDialogFont(int pointSize);
// Gives a dialog (and with it every page and control in it) the user dialog
// font; every dialog calls it before it runs.
void ApplyUserDialogFont(QWidget& dialog, int pointSize);
// Runs the dialog modally in the user dialog font and returns its result.
int RunWithUserDialogFont(QDialog& dialog, int pointSize);

// Makes sure, before a large window is shown, that the memory its painting
// takes is there: a window that cannot have it stays blank and says nothing.
// Throws std::bad_alloc when it is not, for the box of a command that stops
// when memory runs short.
void EnsureRoomToPaint(const QWidget& window);

// Makes sure that `bytes` can be had now, before the toolkit's own code takes
// them: that code cannot stop when an allocation fails (it goes on with none
// and crashes). Throws std::bad_alloc when they cannot, for the box of a
// command that stops when memory runs short.
void EnsureRoom(std::size_t bytes);

// The vertical dialog base unit of a font: its character height in pixels.
int VerticalBaseUnit(const QFont& font);
// The layout margin in pixels: 2 × ((vertical base unit × 22 + 10) / 40).
constexpr int DialogMarginFor(int verticalBaseUnit) { return 2 * ((verticalBaseUnit * 22 + 10) / 40); }

// The margin every dialog lays out with, set once when the main window is made.
int DialogMargin();
void SetDialogMargin(int margin);

// Dialog captions begin with a blank.
QString DialogCaption(const QString& text);

// Puts a dialog where its stored geometry record says and sizes its list's
// columns; nothing happens while the record is not stored. A size that is not
// positive, or larger than the screens, and a place off every screen are ignored.
void ApplyGeometry(const GeometryRecord& record, QWidget& dialog, QHeaderView* columns = nullptr);
// Keeps the dialog's place, size and column widths (up to 13) in the record and marks it stored.
void TakeGeometry(GeometryRecord& record, const QWidget& dialog, const QHeaderView* columns = nullptr);

// Radio buttons made exclusive by hand (their group may check none): the arrow
// keys move the choice along the group, as in a group the toolkit keeps, and
// click the button they reach.
void ArrowKeysMoveTheChoice(const std::vector<QRadioButton*>& group);
