#include "frame/fitted_texts.h"

#include "frame/frame_texts.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace {

// Where the characters of a text begin, as a reader counts them (an accent
// with its letter is one), and the text's end: one more than the characters.
std::vector<qsizetype> CharacterBounds(const QString& text)
{
    std::vector<qsizetype> bounds{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        bounds.push_back(at);
    if (bounds.back() != text.size())
        bounds.push_back(text.size());
    return bounds;
}

// The largest count in [least, most] whose text `make` gives fits `width`;
// `least` when none does. The texts grow with the count.
template <typename Make>
QString LongestFitting(int least, int most, int width, const QFontMetrics& metrics, Make make)
{
    while (least < most) {
        const int middle = (least + most + 1) / 2;
        if (metrics.horizontalAdvance(make(middle)) <= width)
            least = middle;
        else
            most = middle - 1;
    }
    return make(least);
}

int Width(const QFontMetrics& metrics, const QString& text) { return metrics.horizontalAdvance(text); }

// How `room` is shared among texts of the given widths: the widest gives way
// first, down to the next one's width, then those two alike, and so on; a
// text narrower than its share keeps its width.
std::vector<int> FairShares(const std::vector<int>& widths, int room)
{
    std::vector<std::size_t> order(widths.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return widths[a] < widths[b]; });
    std::vector<int> shares(widths.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int left = int(order.size() - k);
        const int share = widths[order[k]] * left <= room ? widths[order[k]] : room / left;
        shares[order[k]] = share;
        room -= share;
    }
    return shares;
}

} // namespace

QString EllipsisOf(const QFontMetrics& metrics)
{
    const QChar ellipsis(0x2026);
    return metrics.inFont(ellipsis) ? QString(ellipsis) : QStringLiteral("...");
}

QString ShortenedEnd(const QString& text, int width, const QFontMetrics& metrics, int keep)
{
    if (Width(metrics, text) <= width)
        return text;
    const std::vector<qsizetype> bounds = CharacterBounds(text);
    const int count = int(bounds.size()) - 1;
    if (keep >= count)
        return text;
    const QString ellipsis = EllipsisOf(metrics);
    // Blanks before the cut go: "Bo…", not "Bo …".
    auto start = [&](int characters) {
        QString head = text.left(bounds[std::size_t(characters)]);
        while (head.size() > 1 && head.back().isSpace())
            head.chop(1);
        return head + ellipsis;
    };
    return LongestFitting(std::max(keep, 0), count - 1, width, metrics, start);
}

QString ShortenedMiddle(const QString& text, int width, const QFontMetrics& metrics, const QString& after)
{
    if (Width(metrics, text + after) <= width)
        return text;
    const std::vector<qsizetype> bounds = CharacterBounds(text);
    const int count = int(bounds.size()) - 1;
    const QString ellipsis = EllipsisOf(metrics);
    auto startAndEnd = [&](int characters) {
        const int tail = characters / 2;
        const int head = characters - tail;
        return text.left(bounds[std::size_t(head)]) + ellipsis + text.mid(bounds[std::size_t(count - tail)]) + after;
    };
    QString shown = LongestFitting(0, count - 1, width, metrics, startAndEnd);
    shown.chop(after.size());
    return shown;
}

QString FittedGameLine(const GameLineParts& parts, int width, const QFontMetrics& metrics)
{
    // The board tag and the two names give way, the place and the mark do not.
    const QString whole[] = {parts.boardTag, parts.black, parts.white};
    QString shown[] = {parts.boardTag, parts.black, parts.white};
    QString least[3];
    std::vector<int> widths;
    for (int i = 0; i < 3; ++i)
        widths.push_back(Width(metrics, whole[i]));
    bool tight = false;
    auto line = [&] {
        return GameLineText(parts.gameIndex, parts.gameCount, shown[0], shown[1], shown[2], parts.treeChanged, tight);
    };
    // Measured apart the parts may differ from the whole line by a pixel: the
    // next round takes that off too. A row too narrow for the parts' starts
    // (a small board's smallest squares) keeps one character of each, and then
    // the parts move together ("[200/200] A…/B… **"), before the mark goes.
    auto atLeast = [&] { return shown[0] == least[0] && shown[1] == least[1] && shown[2] == least[2]; };
    struct Round {
        int keep;
        bool tight;
    };
    for (const Round round : {Round{NameStartKept, false}, Round{1, false}, Round{1, true}}) {
        // Each round starts again from the whole parts.
        for (int i = 0; i < 3; ++i) {
            shown[i] = whole[i];
            least[i] = ShortenedEnd(whole[i], 0, metrics, round.keep);
        }
        tight = round.tight;
        int over = Width(metrics, line()) - width;
        for (int room = widths[0] + widths[1] + widths[2] - over; over > 0 && !atLeast(); room -= over) {
            const std::vector<int> shares = FairShares(widths, room);
            for (int i = 0; i < 3; ++i)
                shown[i] = ShortenedEnd(whole[i], shares[std::size_t(i)], metrics, round.keep);
            over = Width(metrics, line()) - width;
        }
        if (over <= 0)
            return line();
    }
    // A row too narrow even for that: the line's end goes, from the whole
    // names, so that one ellipsis stands in the line.
    for (int i = 0; i < 3; ++i)
        shown[i] = whole[i];
    tight = false;
    return ShortenedEnd(line(), width, metrics);
}

QString FittedFileLine(const QString& fileName, bool modified, int width, const QFontMetrics& metrics)
{
    // The name and the mark are measured together: apart they may differ from the line by a pixel.
    const QString mark = modified ? QString(ChangeMark) : QString();
    const QString shown = ShortenedMiddle(fileName, width, metrics, mark) + mark;
    return Width(metrics, shown) > width ? ShortenedEnd(shown, width, metrics) : shown;
}

RowTexts FittedRow(const QString& left, int leftKeep, const QString& right, int width, const QFontMetrics& metrics)
{
    if (right.isEmpty())
        return {ShortenedEnd(left, width, metrics, leftKeep), {}};
    const int gap = Width(metrics, QStringLiteral(" "));
    const int leastLeft = left.isEmpty() ? 0 : Width(metrics, ShortenedEnd(left, 0, metrics, leftKeep)) + gap;
    const QString rightShown = ShortenedEnd(right, width - leastLeft, metrics);
    return {ShortenedEnd(left, width - Width(metrics, rightShown) - gap, metrics, leftKeep), rightShown};
}
