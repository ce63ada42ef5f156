#include "reportpreview.h"

#include "reportpreviewwindow.h"

#include <QFileDialog>

void showReportPreview(const PreparedPages &pages, const QString &printerName,
                       const QString &title)
{
    ReportPreviewWindow window(pages, printerName, title);
    window.exec();
}

QString askPdfFileName(const QString &suggestedPath)
{
    return QFileDialog::getSaveFileName(nullptr, QString(), suggestedPath,
                                        QStringLiteral("PDF (*.pdf *.PDF)"));
}
