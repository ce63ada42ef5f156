/*
 * Reads a PDF with poppler, either its text or its page count. Both functions open the document
 * through one helper and take a null document as unreadable.
 */
#include "pdftext.h"

#include <QFile>

#include <poppler-document.h>
#include <poppler-page.h>

#include <memory>

namespace {

std::unique_ptr<poppler::document> openPdf(const QString &path)
{
    return std::unique_ptr<poppler::document>(
        poppler::document::load_from_file(QFile::encodeName(path).toStdString()));
}

} // namespace

QString pdfText(const QString &path)
{
    const std::unique_ptr<poppler::document> document = openPdf(path);
    // A file that wants a password still loads, but as a locked document.
    if (!document || document->is_locked())
        return QString();
    QByteArray text;
    for (int index = 0; index < document->pages(); ++index) {
        const std::unique_ptr<poppler::page> page(document->create_page(index));
        // One unreadable page discards the text gathered so far, so no caller mistakes a part for
        // the whole.
        if (!page)
            return QString();
        // An empty rectangle stands for the whole page.
        const poppler::byte_array bytes =
            page->text(poppler::rectf(), poppler::page::physical_layout).to_utf8();
        text.append(bytes.data(), qsizetype(bytes.size()));
    }
    return QString::fromUtf8(text);
}

int pdfPageCount(const QString &path)
{
    const std::unique_ptr<poppler::document> document = openPdf(path);
    return document ? document->pages() : 0;
}
