// A worksheet as a PDF a teacher can print: Markdown laid out by Qt's own
// text document on A4 pages, written in one piece so that a failed write
// leaves the old file as it was.
#pragma once

#include <QByteArray>
#include <QString>

// The PDF bytes of Markdown (GitHub dialect: headings, tables, code) on A4
// pages with 15 mm margins; Title becomes the document's title.
QByteArray WorksheetPdfBytes(const QString& Markdown, const QString& Title);

// Writes WorksheetPdfBytes to Path, replacing a file there only when the
// whole document is written. Throws EFCreateError on a failed write.
void SaveWorksheetPdf(const QString& Path, const QString& Markdown, const QString& Title);
