#pragma once

#include "preparedpage.h"

#include <QList>
#include <QString>
#include <QStringList>

// The preview's exports of prepared pages into files other programs read.
enum class ReportExportFormat { Csv, Html, Rtf, XmlSpreadsheet, Xlsx };

// The text items of the pages as rows of cells: items whose top edges lie within a
// few units of each other form a row, ordered by their left edge; the rows of a page
// follow its paper from top to bottom, and an empty row separates pages.
QList<QStringList> reportRows(const PreparedPages &pages);

// "CSV (*.csv *.CSV)" and the like, for the file dialog.
QString reportExportFilter(ReportExportFormat format);
// "csv", "html", "rtf", "xml", "xlsx".
QString reportExportSuffix(ReportExportFormat format);

// Writes the pages in the format. The file appears only once it is complete; false with
// *error otherwise.
//  CSV: the rows, cells separated by ";", UTF-8.
//  HTML: each page as its paper, every text and picture where it is printed.
//  RTF: the rows, cells separated by tabs, a page break between pages.
//  XML spreadsheet and XLSX: the rows in one sheet; a cell holding an amount as the
//  printouts write it ("1 234,50") becomes a number.
bool writeReportExport(const PreparedPages &pages, ReportExportFormat format,
                       const QString &path, QString *error = nullptr);
