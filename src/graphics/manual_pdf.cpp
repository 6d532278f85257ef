#include "graphics/manual_pdf.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace {

constexpr int ManualDotsPerInch = 300;
constexpr double ManualMarginMillimetres = 20;

// What Markdown leaves open: room in the table cells and the face of code.
constexpr const char* ManualStyleSheet = "table { border-collapse: collapse; } "
                                         "th, td { padding: 2px 6px; } "
                                         "code { font-family: 'DejaVu Sans Mono', monospace; }";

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
