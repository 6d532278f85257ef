#include "graphics/manual_pdf.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int ManualDotsPerInch = 300;
constexpr double ManualMarginMillimetres = 20;

// What Markdown leaves open: room in the table cells and the face of code.
constexpr const char* ManualStyleSheet = "table { border-collapse: collapse; } "
                                         "th, td { padding: 2px 6px; } "
                                         "code { font-family: 'DejaVu Sans Mono', monospace; }";

// Qt draws a paragraph that runs on over a page break from the last line of the
// page before: that line is set once more at the head of the next page, clipped
// away there but still in the PDF's text (search, copy, text extraction). So a
// paragraph is cut in two where its page ends, moving no line: each page then
// holds whole paragraphs, and every line is set once.
void CutParagraphsAtPageBreaks(QTextDocument& document)
{
    const double pageHeight = document.pageSize().height();
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    const auto pageOf = [pageHeight](double y) { return int(std::floor(y / pageHeight)); };
    // The cuts move no line, so a second round finds none; each further round
    // could only come from a page that ran over again.
    for (int round = 0; round <= document.pageCount(); ++round) {
        // Where the next page begins in each paragraph that runs over one.
        std::vector<std::pair<QTextBlock, int>> cuts;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QTextLayout* lines = block.layout();
            const double top = layout->blockBoundingRect(block).top();
            for (int i = 1; i < lines->lineCount(); ++i) {
                if (pageOf(top + lines->lineAt(i).y()) != pageOf(top + lines->lineAt(0).y())) {
                    cuts.emplace_back(block, block.position() + lines->lineAt(i).textStart());
                    break;
                }
            }
        }
        if (cuts.empty())
            return;
        // From the end, so that the positions still ahead stay where they are.
        for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
            const QTextBlock& block = cut->first;
            const QTextBlockFormat format = block.blockFormat();
            // The two parts keep the paragraph's spacing around them and none between them;
            // the second part of a list item stands under its text, without a bullet of its own.
            QTextBlockFormat head = format, rest = format;
            head.setBottomMargin(0);
            rest.setTopMargin(0);
            if (const QTextList* list = block.textList()) {
                rest.setObjectIndex(-1);
                rest.setIndent(format.indent() + list->format().indent());
            }
            QTextCursor cursor(&document);
            cursor.setPosition(cut->second);
            cursor.insertBlock(rest);
            QTextCursor(block).setBlockFormat(head);
        }
    }
}

} // namespace

ManualPdfOutcome WriteManualPdf(const QString& markdown, const QString& title, const QString& pdfPath)
{
    ManualPdfOutcome outcome;
    // Written beside its place and renamed in, so that a failed run leaves no half manual.
    QSaveFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly)) {
        outcome.error = file.errorString();
        return outcome;
    }
    QPdfWriter writer(&file);
    writer.setResolution(ManualDotsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(ManualMarginMillimetres, ManualMarginMillimetres,
                                               ManualMarginMillimetres, ManualMarginMillimetres),
                                     QPageLayout::Millimeter));
    writer.setTitle(title);
    writer.setCreator(title);

    QTextDocument document;
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPointSizeF(10);
    document.setDefaultFont(body);
    document.setDefaultStyleSheet(QString::fromLatin1(ManualStyleSheet));
    document.documentLayout()->setPaintDevice(&writer);
    document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);

    // The foot line with the page number is kept out of the text's room.
    const QRectF page = writer.pageLayout().paintRectPixels(ManualDotsPerInch);
    QFont footFont(body);
    footFont.setPointSizeF(8);
    const double footHeight = 2.5 * QFontMetricsF(footFont, &writer).height();
    const QSizeF textRoom(page.width(), page.height() - footHeight);
    document.setPageSize(textRoom);
    CutParagraphsAtPageBreaks(document);
    outcome.pages = document.pageCount();

    QPainter painter;
    if (!painter.begin(&writer)) {
        outcome.error = QStringLiteral("The PDF writer could not start a page.");
        file.cancelWriting();
        return outcome;
    }
    for (int index = 0; index < outcome.pages; ++index) {
        if (index > 0)
            writer.newPage();
        painter.save();
        const QRectF shown(0, index * textRoom.height(), textRoom.width(), textRoom.height());
        painter.translate(0, -shown.top());
        document.drawContents(&painter, shown);
        painter.restore();
        painter.setFont(footFont);
        painter.drawText(QRectF(0, page.height() - footHeight / 2, page.width(), footHeight / 2),
                         Qt::AlignHCenter | Qt::AlignBottom, QString::number(index + 1));
    }
    painter.end();
    if (!file.commit()) {
        outcome.error = file.errorString();
        return outcome;
    }
    outcome.written = true;
    return outcome;
}
