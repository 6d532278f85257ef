#pragma once

#include <QString>

// The user manual is kept as Markdown text beside the sources and set as a PDF
// document with Qt's own PDF writer when the programs are built: A4 pages with
// the page number at the foot of each.
struct ManualPdfOutcome {
    bool written = false;
    int pages = 0;
    QString error; // why nothing was written
};

// Needs a QGuiApplication (the fonts). The file is written whole or not at all.
ManualPdfOutcome WriteManualPdf(const QString& markdown, const QString& title, const QString& pdfPath);
