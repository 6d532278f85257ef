/*
 * Draws a preview of the game's move tree, lines built by preview_, into an off-screen image, and
 * maps pane points back to lines and move nodes. Rebuild refreshes the lines. DrawLines recomputes
 * the metrics, finds the current lines, moves topLine_ to keep them in view while following is on,
 * and paints each visible row by its kind. OnVScroll and ScrollTo move topLine_ and stop the
 * following until a current line is drawn again. LineAt and NodeAt use lineHeight_, visible_,
 * topLine_ and movesAverageWidth_ as the last UpdateMetrics set them, so hit tests match the last
 * draw.
 */
#include "graphics/tree_pane.h"

#include "foundation/ascii.h"
#include "game/annotations.h"
#include "game/game_model.h"
#include "game/grid_frame.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// DrawLines inserts this byte around the highlighted move and switches style at each one; such a
// byte already in a line's text switches it too.
constexpr char PaneToggle = char(0x85);

// The background is filled behind each drawn piece of text, but the gap a tab skips is left as it
// was.
struct PaneTextStyle {
    const QFont* font;
    QColor colour;
    QColor background;
    int tab1, tab2; // tab stops in pixels; tab2 0 when there is one
};

// The first `count` characters of the text: counted as letters, not as the
// bytes of the collection's text, so that a UTF-8 comment loses none that fit.
QString FirstCharacters(const QString& text, int count)
{
    // Example: a count of 2 over "a", an emoji and "b" ends at 3, taking the surrogate pair whole.
    qsizetype end = 0;
    for (int taken = 0; taken < count && end < text.size(); ++taken)
        end += text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return text.left(end);
}

// Draws text with tab expansion from origin x; returns the x after it.
int DrawPaneTabbed(QPainter& painter, const PaneTextStyle& style, int originX, int x, int y, int height,
                   const QString& text)
{
    // The text is drawn as pieces between tabs, each on the baseline y + ascent. Example: tab
    // stops 20 and 210 send a tab at relative x 5 to 20, at 50 to 210, and at 215 to 420.
    painter.setFont(*style.font);
    QFontMetrics metrics(*style.font);
    QString piece;
    auto flush = [&]() {
        if (piece.isEmpty())
            return;
        const int width = metrics.horizontalAdvance(piece);
        painter.fillRect(x, y, width, height, style.background);
        painter.setPen(style.colour);
        painter.drawText(x, y + metrics.ascent(), piece);
        x += width;
        piece.clear();
    };
    for (QChar c : text) {
        if (c == '\t') {
            flush();
            const int relative = x - originX;
            int next;
            if (relative < style.tab1)
                next = style.tab1;
            else if (style.tab2 && relative < style.tab2)
                next = style.tab2;
            else {
                const int step = style.tab2 ? style.tab2 : style.tab1;
                // max(step, 1) keeps a zero tab stop from dividing by zero.
                next = (relative / std::max(step, 1) + 1) * std::max(step, 1);
            }
            x = originX + next;
        } else {
            piece += c;
        }
    }
    flush();
    return x;
}

std::string_view PaneLineBody(const SPreviewLine& line)
{
    // The view points into the line's own text and is valid only while that line lives.
    const std::string_view text(line.text);
    const std::size_t end = text.find_first_of("\r\n");
    return end == std::string_view::npos ? text : text.substr(0, end);
}

// Where an alternative's move begins on its line: at its first letter, one
// character earlier when that is lower case (a man's move keeps the blank that
// stands for its initial), and at the first dash of a composition's or a null
// move's "--c" or "--n".
std::size_t PaneAlternativeStart(std::string_view body)
{
    std::size_t start = 0;
    while (start < body.size() && !IsAsciiLetter(body[start]))
        ++start;
    if (start < body.size() && start > 0 && IsAsciiLower(body[start]))
        --start;
    while (start > 0 && body[start] == '-' && body[start - 1] == '-')
        --start;
    return start;
}

} // namespace

SBox::SBox(GameModel& model, PreviewMode mode) : preview_(model, mode), mode_(mode) {}

void SBox::Rebuild(const SGridFrame& game, const PreviewOptions& options)
{
    // topRecord_ points into preview_'s lines, so it is reset after every build; it is null when
    // there are no lines.
    preview_.Build(game, options, false);
    topRecord_ = preview_.Lines().empty() ? nullptr : &preview_.Lines().front();
}

void SBox::UpdateMetrics(const PaneLook& look)
{
    QFontMetrics tree(look.treeFont);
    // Each value is kept at least 1 because LineAt, the tab stops and the character count divide
    // by them.
    lineHeight_ = std::max(1, tree.height());
    averageWidth_ = std::max(1, tree.averageCharWidth());
    movesAverageWidth_ = std::max(1, QFontMetrics(look.movesFont).averageCharWidth());
    // Example: a height of 200 and lines of 16 give (200 - 12 - 2)/16 = 11 rows, leaving a half
    // line at the top and a margin below.
    visible_ = std::max(0, (rect.Height() - lineHeight_ * 3 / 4 - 2) / lineHeight_);
    charsPerLine_ = rect.Width() / averageWidth_;
}

void SBox::DrawLines(const SGridFrame& game, const PaneLook& look)
{
    if (!HasWidth() || rect.Height() <= 0)
        return;
    // The surface holds the screen's pixels; drawing on it is in pane units.
    const QSize units(rect.Width(), rect.Height());
    // The surface is reallocated only when the pane size or pixel ratio changes; its pixels are
    // device pixels, while drawing uses pane units.
    if (surface_.deviceIndependentSize().toSize() != units || surface_.devicePixelRatio() != look.pixelRatio) {
        surface_ = QImage((QSizeF(units) * look.pixelRatio).toSize(), QImage::Format_RGB32);
        surface_.setDevicePixelRatio(look.pixelRatio);
    }
    UpdateMetrics(look);
    surface_.fill(look.box1);

    GameModel& model = game.Model();
    // The preview pane follows the game's current move; the other modes follow the preview's own
    // node.
    const SMoveNode* current = mode_ == PreviewPane ? game.Current() : preview_.GetNode();
    const int depth = NodeDepth(current);
    const int halfLine = lineHeight_ / 2;

    // The current lines: the last moves line at most as deep as the node, and
    // the last marker line exactly as deep.
    std::vector<const SPreviewLine*> lines;
    for (const SPreviewLine& line : preview_.Lines())
        lines.push_back(&line);
    const SPreviewLine* currentMoves = nullptr;
    const SPreviewLine* currentMarker = nullptr;
    // Scanning from the end keeps the last matching line of each kind.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (!currentMoves && (*it)->kind == PreviewLineKind::Moves && (*it)->depth <= depth)
            currentMoves = *it;
        if (!currentMarker && (*it)->kind == PreviewLineKind::Marker && (*it)->depth == depth)
            currentMarker = *it;
    }
    auto isCurrent = [&](const SPreviewLine* line) { return line == currentMoves || line == currentMarker; };

    const int count = int(lines.size());
    if (count > 0) {
        topLine_ = std::clamp(topLine_, 0, count - 1);
        if (keepCurrentInView_) {
            // The first current line from the top down decides; failing that, the
            // first one above the top becomes the top, and without one the first line.
            const int window = std::max(visible_ - 5, 1);
            int below = -1;
            for (int i = topLine_; i < count && below < 0; ++i)
                if (isCurrent(lines[std::size_t(i)]))
                    below = i;
            if (below >= 0) {
                if (below >= topLine_ + window)
                    topLine_ = below - window + 1;
            } else {
                int above = 0;
                for (int i = 0; i < topLine_; ++i)
                    if (isCurrent(lines[std::size_t(i)])) {
                        above = i;
                        break;
                    }
                topLine_ = above;
            }
        }
        topRecord_ = lines[std::size_t(topLine_)];
    }
    // Following stays on only at the top with the root current, or when the loop below draws a
    // current line.
    keepCurrentInView_ = topLine_ == 0 && current == game.Root();

    QPainter painter(&surface_);
    const int w = averageWidth_;
    const int movesW = movesAverageWidth_;
    // The tab stops sit at 2 and 21 average widths of each line's font. Comment text has one stop
    // at 4 widths and then every 4 widths after it.
    const PaneTextStyle movesStyle{&look.movesFont, look.movesColour, look.box1, 2 * movesW, 21 * movesW};
    const PaneTextStyle highStyle{&look.highMoveFont, look.highMoveColour, look.box3, 2 * movesW, 21 * movesW};
    const int branchW = std::max(1, QFontMetrics(look.branchFont).averageCharWidth());
    const int treeW = w;
    const PaneTextStyle branchStyle{&look.branchFont, look.branchColour, look.box1, 2 * branchW, 21 * branchW};
    const PaneTextStyle resultStyle{&look.treeFont, look.treeColour, look.box1, 2 * treeW, 21 * treeW};
    const PaneTextStyle textStyle{&look.treeFont, look.treeColour, look.box1, 4 * treeW, 0};

    // Rows start half a line down, which LineAt undoes when mapping y back to a row.
    int y = halfLine;
    // Stays -1 when the current moves line is not among the drawn rows.
    currentRow_ = -1;
    for (int row = 0; row < visible_ && topLine_ + row < count; ++row, y += lineHeight_) {
        const SPreviewLine& line = *lines[std::size_t(topLine_ + row)];
        if (isCurrent(&line))
            keepCurrentInView_ = true; // the pane follows the current move again once it is seen
        if (&line == currentMoves)
            currentRow_ = row;
        const std::string_view body = PaneLineBody(line);
        const int x = 0;
        switch (line.kind) {
        case PreviewLineKind::Marker: {
            const std::vector<QString> labels = line.node ? MarkerLabels(game, line.node) : std::vector<QString>{};
            // The shadow offset is a sixth of the line height, rounded, e.g. 3 for lines of 18.
            const int d = (lineHeight_ * 16 + 48) / 96;
            int boxX = w;
            painter.setFont(look.treeFont);
            for (const QString& label : labels) {
                // Box widths are estimated from the average character width, not measured from the
                // label.
                const int width = (int(label.size()) + 2) * w;
                const QRect box(boxX, y - d, width, lineHeight_ + 2 * d);
                painter.fillRect(box.translated(d, d), look.movesColour);
                painter.fillRect(box, look.box1);
                painter.setPen(look.movesColour);
                painter.drawLine(box.topLeft(), box.topRight());
                painter.drawLine(box.topLeft(), box.bottomLeft());
                painter.setPen(isCurrent(&line) ? look.highMoveColour : look.movesColour);
                painter.drawText(boxX + w, y + QFontMetrics(look.treeFont).ascent(), label);
                boxX += width + w;
            }
            break;
        }
        case PreviewLineKind::Moves:
        case PreviewLineKind::Result: {
            const PaneTextStyle& normal = line.kind == PreviewLineKind::Moves ? movesStyle : resultStyle;
            std::string text(body);
            if (isCurrent(&line) && line.kind == PreviewLineKind::Moves) {
                // The highlighted move: the first after the leading tabs when the line's
                // node is current, else the one after the second tab.
                std::size_t start = 0;
                // When a line has no second tab, start stays npos and nothing is highlighted.
                if (line.node == current) {
                    start = text.find_first_not_of('\t');
                } else {
                    const std::size_t first = text.find('\t');
                    const std::size_t second = first == std::string::npos ? first : text.find('\t', first + 1);
                    start = second == std::string::npos ? std::string::npos : second + 1;
                }
                // The bookmarks box shows the move itself, not the blanks that pad it.
                if (mode_ == PreviewBookmark && start != std::string::npos) {
                    const std::size_t end = text.find('\t', start);
                    const std::size_t shown = text.find_first_not_of(' ', start);
                    if (shown != std::string::npos && (end == std::string::npos || shown < end))
                        start = shown;
                }
                if (start != std::string::npos && start <= text.size()) {
                    std::size_t end = text.find('\t', start);
                    if (end == std::string::npos)
                        end = text.size();
                    // The end mark goes in first, so start's index still points at the move; the
                    // other order would shift the end by one.
                    text.insert(end, 1, PaneToggle);
                    text.insert(start, 1, PaneToggle);
                }
            }
            bool highlighted = false;
            int at = x;
            std::size_t from = 0;
            // The pieces between toggles alternate between the normal and highlighted styles. Each
            // one starts where the last ended, and all measure tab stops from x.
            for (std::size_t i = 0; i <= text.size(); ++i) {
                if (i == text.size() || text[i] == PaneToggle) {
                    at = DrawPaneTabbed(painter, highlighted ? highStyle : normal, x, at, y, lineHeight_,
                                    look.text.ToQt(std::string_view(text).substr(from, i - from)));
                    highlighted = !highlighted;
                    from = i + 1;
                }
            }
            break;
        }
        case PreviewLineKind::Alternatives: {
            const std::size_t split = PaneAlternativeStart(body);
            const int after =
                DrawPaneTabbed(painter, branchStyle, x, x, y, lineHeight_, look.text.ToQt(body.substr(0, split)));
            PaneTextStyle alternative = branchStyle;
            alternative.background = look.box2;
            DrawPaneTabbed(painter, alternative, x, after, y, lineHeight_, look.text.ToQt(body.substr(split)));
            break;
        }
        case PreviewLineKind::Comment: {
            // The comment is cut at charsPerLine_ characters, counted after conversion, and no
            // mark shows the cut.
            DrawPaneTabbed(painter, textStyle, w / 2 + w, w / 2 + w, y, lineHeight_,
                           FirstCharacters(look.text.ToQt(body), charsPerLine_));
            break;
        }
        default:
            break;
        }
    }
    if (mode_ != PreviewBookmark) {
        painter.setPen(look.movesColour);
        painter.drawRect(0, 0, rect.Width() - 1, rect.Height() - 1);
    }
    (void)model;
}

void SBox::OnVScroll(Scroll request)
{
    keepCurrentInView_ = false;
    const int lines = preview_.LineCount();
    // Example: 30 lines and 20 visible rows give a limit of 15, so the last view shows 15 lines
    // and 5 blank rows. With few lines the limit goes negative, and the final check turns the top
    // to 0.
    const int limit = lines - visible_ + 5;
    switch (request) {
    case Scroll::LineUp: topLine_ -= 1; break;
    case Scroll::LineDown:
        if (topLine_ + 1 <= limit)
            topLine_ += 1;
        break;
    case Scroll::PageUp: topLine_ -= visible_; break;
    case Scroll::PageDown:
        // A page down that starts beyond the limit leaves the top where it is.
        if (topLine_ <= limit)
            topLine_ = std::min(topLine_ + visible_, limit);
        break;
    case Scroll::Top: topLine_ = 0; break;
    case Scroll::Bottom: topLine_ = limit; break;
    }
    if (topLine_ < 0)
        topLine_ = 0;
}

void SBox::ScrollTo(int line)
{
    keepCurrentInView_ = false;
    topLine_ = std::clamp(line, 0, std::max(0, ScrollLimit()));
}

// Same limit as OnVScroll, but floored at 0.
int SBox::ScrollLimit() const { return std::max(0, preview_.LineCount() - visible_ + 5); }

// The labels always appear in this order, padded with blanks that also widen their boxes. A
// negative slot means the node has no stored position.
std::vector<QString> SBox::MarkerLabels(const SGridFrame& game, SMoveNode* node)
{
    std::vector<QString> labels;
    if (game.Primary() == node)
        labels.push_back(" primary ");
    if (game.GetBookmarkNumber(node))
        labels.push_back(" BMarked ");
    if (const int slot = game.StoredPositionSlot(node); slot >= 0)
        labels.push_back(QString(" store %1 ").arg(slot));
    if (node->marks & MarkPrintDiagram)
        labels.push_back(" diagram ");
    if (node->marks & MarkComposition)
        labels.push_back(" compose ");
    return labels;
}

const SPreviewLine* SBox::LineAt(int, int y) const
{
    // The band above the first row's middle truncates to row 0, as the row arithmetic gives.
    if (lineHeight_ <= 0 || y < 0)
        return nullptr;
    // Example: with lines of 16, y from 8 to 23 is row 0 and y 24 is row 1. The x coordinate is
    // not used.
    const int row = (y - lineHeight_ / 2) / lineHeight_;
    if (row >= visible_)
        return nullptr;
    const std::size_t index = std::size_t(topLine_ + row);
    return index < preview_.Lines().size() ? &preview_.Lines()[index] : nullptr;
}

SMoveNode* SBox::NodeAt(const SPreviewLine* line, int x) const
{
    if (!line)
        return nullptr;
    const int w = movesAverageWidth_;
    auto nearestNode = [&]() -> SMoveNode* {
        // Walks back from the line's number, used as its index in the lines, to the nearest line
        // that has a node.
        for (std::int32_t at = line->number; at >= 0; --at)
            if (SMoveNode* node = preview_.Lines()[std::size_t(at)].node)
                return node;
        return nullptr;
    };
    switch (line->kind) {
    case PreviewLineKind::Comment: return line->node;
    case PreviewLineKind::Result: return 2 * w < x && x <= 15 * w ? nearestNode() : nullptr;
    case PreviewLineKind::Marker: return 2 * w < x && x <= 38 * w ? nearestNode() : nullptr;
    case PreviewLineKind::Moves:
    case PreviewLineKind::Alternatives: {
        int column = 0;
        // Only two bands of the moves font's average width count as columns; a point outside both
        // hits nothing.
        if (8 * w < x && x <= 17 * w)
            column = 1;
        else if (21 * w < x && x <= 30 * w)
            column = 2;
        else
            return nullptr;
        const std::string_view text = line->text;
        SMoveNode* node = line->node;
        int tabs = 0;
        // Column n is the field after the n-th tab. Each earlier tab followed by text advances the
        // node with Next(), so an empty field takes no node. The walk stops at a line break.
        for (std::size_t i = 0; i < text.size() && text[i] != '\r' && text[i] != '\n'; ++i) {
            if (text[i] != '\t')
                continue;
            ++tabs;
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            if (tabs == column)
                return next != '\t' && next != '\r' && next != '\0' ? node : nullptr;
            if (next != '\t' && node)
                node = node->Next();
        }
        return nullptr;
    }
    default: return nullptr;
    }
}
