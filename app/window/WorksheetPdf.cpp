#include "WorksheetPdf.h"

#include <QBuffer>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextOption>

#include "WholeFile.h"

QByteArray WorksheetPdfBytes(const QString& Markdown, const QString& Title) {
    QByteArray Bytes;
    {
        QBuffer Buffer(&Bytes);
        Buffer.open(QIODevice::WriteOnly);
        QPdfWriter Writer(&Buffer);
        Writer.setTitle(Title);
        Writer.setCreator(QStringLiteral("Vantorel RSA Tool"));
        Writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        QTextDocument Document;
        QFont Font = Document.defaultFont();
        Font.setPointSize(10);
        Document.setDefaultFont(Font);
        // A 4096-bit value is one word of over a thousand digits: break it
        // anywhere rather than run off the page.
        QTextOption Option = Document.defaultTextOption();
        Option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        Document.setDefaultTextOption(Option);
        Document.setMarkdown(Markdown);
        // Laid out on the writer's page, so long values wrap at its width.
        Document.print(&Writer);
    }
    return Bytes;
}

void SaveWorksheetPdf(const QString& Path, const QString& Markdown, const QString& Title) {
    const QByteArray Bytes = WorksheetPdfBytes(Markdown, Title);
    WriteWholeFile(Path, Bytes, ModeForReplacing(Path));
}
