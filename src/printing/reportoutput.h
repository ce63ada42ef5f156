#pragma once

#include "preparedpage.h"

#include <QString>

class QPrinter;

// Outputs of prepared pages.

// A plain-text dump for tests: a "--- page N ---" line per page, then one line
// per item in print order: kind letter, name, geometry in whole units, text.
QString reportTextDump(const PreparedPages &pages);

// Writes a PDF titled `title`. The file appears only once it is complete
// (written to a temporary file in the same folder and renamed); false with
// *error otherwise.
bool writeReportPdf(const PreparedPages &pages, const QString &path, QString *error = nullptr,
                    const QString &title = QString());

// Paints the pages on a printer that is already set up (name, copies, output
// format). When the printer cannot make copies itself, the pages are repeated.
bool printReportPages(const PreparedPages &pages, QPrinter &printer);
