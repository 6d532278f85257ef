#pragma once

// The texts round the board shortened to the width of the row they stand in.
// A text is cut only between two characters as the reader sees them, and the
// cut is marked with the ellipsis "…" (three dots in a font that has none).
// Widths are in the pixels of `metrics`.

#include <QString>

#include <cstddef>

class QFontMetrics;

// The ellipsis the font draws: "…", or "..." where the font lacks it.
QString EllipsisOf(const QFontMetrics& metrics);

// The text whole when it fits `width`, else its start and the ellipsis,
// keeping at least its first `keep` characters (all of a shorter text).
QString ShortenedEnd(const QString& text, int width, const QFontMetrics& metrics, int keep = 0);

// The text whole when it fits `width`, else as the recent-file list shortens
// a file name: its start and its end (with the extension) round the
// ellipsis, the start one character longer where the two differ. `after`
// follows the text whole and is measured with it, never cut.
QString ShortenedMiddle(const QString& text, int width, const QFontMetrics& metrics, const QString& after = {});

// What the line above the board says, as the window shows it.
struct GameLineParts {
    std::size_t gameIndex = 0;
    std::size_t gameCount = 1;
    QString boardTag, black, white;
    bool treeChanged = false;
};

// A name keeps at least this many characters when it is shortened.
inline constexpr int NameStartKept = 3;

// The game line within `width`. When it is too long the players' names and
// the board tag give way, each keeping its start: the longest first, down to
// the next one's width, then those alike, so that a short name stays whole
// beside a long one. In a row too narrow for those starts each keeps one
// character, and then the parts move together ("[200/200] A…/B… **"). The game's place and
// the change mark stay whole unless nothing else is left to shorten.
QString FittedGameLine(const GameLineParts& parts, int width, const QFontMetrics& metrics);

// The file name's line within `width`: the name shortened as the recent-file
// list does, the change mark whole.
QString FittedFileLine(const QString& fileName, bool modified, int width, const QFontMetrics& metrics);

// Two texts sharing a row of `width`, one at its left and one at its right,
// with a blank's room between them.
struct RowTexts {
    QString left, right;
};

// The right text takes what it needs of the room the left one leaves when
// cut to its first `leftKeep` characters, shortened at its end if it needs
// more; the left one is shortened at its end to what remains.
RowTexts FittedRow(const QString& left, int leftKeep, const QString& right, int width, const QFontMetrics& metrics);
