/*
 * Shows prepared pages in Qt's modal print preview and asks for a PDF file name, which is empty
 * when the user cancels.
 */
#include "reportpreview.h"

#include "reportoutput.h"

#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

void showReportPreview(const PreparedPages &pages, const QString &printerName,
                       const QString &title)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(title);
    // The signal can come repeatedly; the captured reference holds because exec() returns before
    // this function does.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&pages](QPrinter *target) { printReportPages(pages, *target); });
    dialog.exec();
}

QString askPdfFileName(const QString &suggestedPath)
{
    return QFileDialog::getSaveFileName(nullptr, QString(), suggestedPath,
                                        QStringLiteral("PDF (*.pdf *.PDF)"));
}
