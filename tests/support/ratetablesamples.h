#pragma once

#include <QByteArray>

// Small files in the forms the two banks publish, for the rate-table tests.
// The central bank's table 020/A/NBP/2017 of 2017-01-31 (ISO-8859-2), its
// year list of table files and its page of the current table A; the European
// Central Bank's daily file and a 90-day file.
namespace RateTableSamples {

// Table A with THB, USD, AUD, EUR, HUF (per 100), CHF, GBP, JPY (per 100),
// CZK, IDR (per 10000) and XDR; EUR 4,3012, USD 4,0081, HUF 1,3885 / 100.
QByteArray nbpTableA();
// The list "dir.txt" of the current year, 2017-01-26 to 2017-02-01.
QByteArray nbpYearList();
// The page of the current table A, linking xml/a020z170131.xml.
QByteArray nbpCurrentPage();
// The daily file of 2017-01-31: PLN 4.3135, USD 1.0789 per euro, and others.
QByteArray ecbDaily();
// Three days, 2017-01-31 first.
QByteArray ecbNinetyDays();

} // namespace RateTableSamples
