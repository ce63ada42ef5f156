#pragma once

#include <printing/preparedpage.h>

#include <QString>

// Shows prepared pages in the preview window (modal): printing, PDF and the exports
// start there. Only the window side of the program calls this.
void showReportPreview(const PreparedPages &pages, const QString &printerName,
                       const QString &title);

// Asks where to save a PDF, starting at `suggestedPath`; empty when cancelled.
QString askPdfFileName(const QString &suggestedPath);
