#pragma once

// The rows of a register as a reader gets them: a register view, or the
// statement its printout runs, read row by row into the eleven rate columns
// (net at 23, 8, 5 and 0 %, exempt, not subject, other rates; VAT at 23, 8,
// 5 % and other rates), the gross and the VAT, each in grosze, keyed by the
// document's number and day. Rows of one number and day add up.

#include <gtest/gtest.h>

#include <QDate>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <array>
#include <cmath>
#include <vector>

struct RegisterRow
{
    static constexpr int Columns = 11;

    std::array<long long, Columns> buckets{};
    long long gross = 0;
    long long vat = 0;
};

// A row's key: the number, trimmed, and the day it is booked on.
inline QString registerKey(const QString &number, const QDate &day)
{
    return number.trimmed() + QLatin1Char('@') + day.toString(Qt::ISODate);
}

inline QMap<QString, RegisterRow> readRegisterRows(const QSqlDatabase &db, const QString &sql,
                                                   const QVariantList &values,
                                                   const char *numberColumn)
{
    static const char *const columns[RegisterRow::Columns] = {
            "KWOTA_NETTO_STAWKA_23", "KWOTA_NETTO_STAWKA_8",   "KWOTA_NETTO_STAWKA_5",
            "KWOTA_NETTO_STAWKA_0",  "KWOTA_NETTO_ZWOLNIENIE", "KWOTA_NETTO_NIEDOTYCZY",
            "KWOTA_NETTO_STAWKA_X",  "KWOTA_VAT_STAWKA_23",    "KWOTA_VAT_STAWKA_8",
            "KWOTA_VAT_STAWKA_5",    "KWOTA_VAT_STAWKA_X"};
    const auto grosze = [](const QVariant &value) { return std::llround(value.toDouble() * 100); };
    QMap<QString, RegisterRow> rows;
    QSqlQuery q(db);
    EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString() << ' ' << sql.toStdString();
    for (const QVariant &v : values)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << ' ' << sql.toStdString();
    const QSqlRecord record = q.record();
    std::vector<int> at;
    for (const char *column : columns) {
        at.push_back(record.indexOf(QLatin1String(column)));
        EXPECT_GE(at.back(), 0) << column << " not read by " << sql.toStdString();
    }
    const int number = record.indexOf(QLatin1String(numberColumn));
    const int date = record.indexOf(QStringLiteral("DATA_WYST"));
    const int gross = record.indexOf(QStringLiteral("KWOTA_BRUTTO"));
    const int vat = record.indexOf(QStringLiteral("KWOTA_VAT"));
    EXPECT_TRUE(number >= 0 && date >= 0 && gross >= 0 && vat >= 0) << sql.toStdString();
    while (q.next()) {
        RegisterRow &row = rows[registerKey(q.value(number).toString(), q.value(date).toDate())];
        for (int i = 0; i < RegisterRow::Columns; ++i)
            row.buckets[size_t(i)] += grosze(q.value(at[size_t(i)]));
        row.gross += grosze(q.value(gross));
        row.vat += grosze(q.value(vat));
    }
    return rows;
}
