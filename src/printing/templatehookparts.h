#pragma once

#include <QString>
#include <QtGlobal>

class Report;

// Steps the template hooks of several templates take alike.

// Shows or hides the named object, if the template has it.
void setVisible(Report &report, const char *name, bool visible);

// The heading line (the duplicate caption, then "ORYGINAŁ/KOPIA" when asked)
// as the plain variable sLiniaNaglowka; answers it.
QString setHeadingLine(Report &report);

// The VAT rate of a dataset row as printed: "23" -> "23%", "zw." stays; empty
// past the rows.
// With a print language (1 English ... 5 Slovak) an exempt or not-subject rate
// prints as that language's word.
void setRateVariable(Report &report, const char *variable, const char *dataset, int row,
                     int language = 0);

// The width (1/96 inch) a rate column needs so that the words its text object
// `cell` prints for the rates of `dataset` in the print language keep whole at the
// readable size (a word of several takes a line each); 0 when every rate is a number.
qreal rateWordsWidth(Report &report, const char *cell, const char *dataset, int language);

// Widens the column `caption` to rateWordsWidth; the elastic column `elastic` beside
// it gives the room. A column wide enough keeps its width.
void fitRateWords(Report &report, const char *caption, const char *cell, const char *elastic,
                  const char *dataset, int language);

// Widens the cell of that band to `width` to the left; what stands left of it in
// the band moves left with it. A cell wide enough stays.
void widenCellLeftwards(Report &report, const char *band, const char *cell, qreal width);

// The name cell keeps to the top of its row when descriptions print under it.
void alignNameCell(Report &report);
