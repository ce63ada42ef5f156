#pragma once

#include <QString>

class Report;

// Steps the template hooks of several templates take alike.

// Shows or hides the named object, if the template has it.
void setVisible(Report &report, const char *name, bool visible);

// The heading line (the duplicate caption, then "ORYGINAŁ/KOPIA" when asked)
// as the plain variable sLiniaNaglowka; answers it.
QString setHeadingLine(Report &report);

// The VAT rate of a dataset row as printed: "23" -> "23%", "zw." stays; empty
// past the rows.
// With a print language (1 English ... 5 Slovak) an exempt rate prints as that
// language's word.
void setRateVariable(Report &report, const char *variable, const char *dataset, int row,
                     int language = 0);

// The name cell keeps to the top of its row when descriptions print under it.
void alignNameCell(Report &report);
