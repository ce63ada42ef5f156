#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <utility>

class Report;

// What the summaries over the report query share. The statement runs on the
// data module's report query; its rows go into the report dataset
// "ReportData" (each passed through `row` when given), the variables are set
// once the query opened, and the template is output as `fileName`. A missing
// template or a failing statement shows nothing; a failing output writes the
// error line `errorSource` and shows notice `failureNotice`. The query is
// closed again in every case.
struct SummaryOutput
{
    int templateIndex = -1;
    QString fileName;
    QString errorSource; // "BrindelCode\reports\Rep... class::prepare"
    QString sql;
    QVariantList values;
    // Set as soon as the template is there, before the statement runs.
    std::function<void(Report &)> beforeQuery;
    std::function<void(Report &)> variables;
    // sTitle, set with the variables when not empty.
    QString title;
    std::function<void(QVariantMap &)> row;
    int failureNotice = 29; // "Błąd podczas generowania zestawienia."

    std::pair<bool, QString> run(int mode) const;
};

struct sortConfig;

// What both invoice summaries share: their order (by date, shorter numbers
// first), their title from the filter's period, and the amount left to pay,
// which is that of the unpaid documents only (field DO_ZAPLATY; ZAPLACONA
// of a row written without the flag becomes 1).
QString invoiceSummaryOrder();
QString invoiceSummaryTitle(const sortConfig &filter);
void invoiceLeftToPay(QVariantMap &row);

// The party's address as one line: "street house/flat, post code town", or
// only "post code town" without a street; kept in the row's field ADRES.
void addressLine(QVariantMap &row);
