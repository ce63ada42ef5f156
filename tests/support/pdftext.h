#pragma once

#include <QString>

// Text of a PDF as pdftotext -layout reads it (the same library, read in this process
// rather than by a program started for each file), pages in order; empty when the file
// cannot be read.
QString pdfText(const QString &path);

// Number of pages of a PDF; 0 when the file cannot be read.
int pdfPageCount(const QString &path);
