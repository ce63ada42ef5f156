#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// What the data generator puts into a main database. Every run with the same
// sizes and seed writes the same rows.
struct BenchDataSize
{
    int bills = 0;
    int purchasers = 0;
    int goods = 0;
    quint32 seed = 20170131;
    // The bills' issue days are spread evenly from firstDay to lastDay.
    QDate firstDay{2014, 1, 1};
    QDate lastDay{2017, 1, 30};

    // A file name that tells the sizes apart.
    QString key() const;
};

// Fills an empty main database (fresh schema, one seller "FIRMA" already
// stored) with purchasers, goods and bills with their lines through plain SQL
// a few thousand bills to a transaction: bills of seller FIRMA from 2014 to January 2017, one to
// six lines each at VAT 23, 8, 5, 0 and exempt, about a fifth unpaid, a few
// simplified and VAT RR invoices, gross-price and cash-method ones, one in
// twenty in euro, and one in fifty corrected; and a VAT RR purchase from a
// farmer for every hundred bills, one in three of them corrected twice; and a
// purchase invoice for every ten bills, one in twenty in euro. False
// with *error on a failure.
bool fillBenchDatabase(QSqlDatabase db, const BenchDataSize &size, QString *error);
