#pragma once

#include "currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// Far more rates than any bank publishes in one table (the 90-day file holds about
// two thousand); a table past it is refused rather than filling the currency list.
constexpr int kMaxRateLines = 50000;

// What reading one bank's published rate table gave.
struct RateTableRead
{
    enum Outcome {
        Read,      // the table is whole and every value checked
        NotLoaded, // not a well-formed XML document (a cut-off download, say)
        NotValid,  // well formed, but not a rate table or a value is wrong
        NoRates,   // the 90-day file holds no rates of the asked-for day
    };

    Outcome outcome = NotLoaded;
    QString error;
    // A wrong value in the user's words ("kurs EUR „0” nie jest liczbą większą od
    // zera"); empty where the file is no rate table at all.
    QString reason;
    QString tableNo;   // central bank only: "020/A/NBP/2017"
    QString tableDate; // central bank only: "2017-01-31"
    // PLN first, then EUR and USD, then the others in the file's order.
    QList<currency> rates;
};

// The central bank's table A ("tabela_kursow" with "numer_tabeli",
// "data_publikacji" and one "pozycja" per currency). The PLN entry that heads
// the result is dated today; a currency listed again keeps its first rate.
RateTableRead readNbpTable(const QByteArray &xml, const QDate &today);

// The European Central Bank's daily file, or its 90-day file with date
// ("yyyy-mm-dd") naming the day to take. Rates per euro become PLN per unit
// through the file's own PLN rate, rounded to four places; a table in which
// that leaves a rate of zero is refused.
RateTableRead readEcbTable(const QByteArray &xml, const QString &date, const QDate &today);
