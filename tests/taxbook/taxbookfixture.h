#pragma once

#include "../auxdocs/auxdocsfixture.h"

#include <documents/numeration.h>

#include <QSqlQuery>

// A fresh main database with the sellers FIRMA and INNA on the "standard" scheme and the
// buyers ACME and BETA; documents and entries stored by SQL.
class TaxBookTest : public AuxDocsTest
{
protected:
    // A sales (FAKTURY) or purchase (ZAKUPOWE) invoice, an advance invoice (FAKTURY_ZAL,
    // with its final flag) of seller FIRMA and buyer ACME.
    void document(const char *table, const QString &number, const QDate &date, double net,
                  const QString &column = QStringLiteral("07"),
                  const QString &seller = QStringLiteral("FIRMA"), int final = 1)
    {
        const QString name = QLatin1String(table);
        const QString key = name == QLatin1String("FAKTURY_ZAL") ? QStringLiteral("NR_F_ZAL")
                                                                 : QStringLiteral("NR_FAKTURY");
        const bool advance = name == QLatin1String("FAKTURY_ZAL");
        QString sql = QStringLiteral("INSERT INTO %1 (%2, ID_SPRZEDAWCY, ID_KONTRAHENTA, NETTO, "
                                     "WARTOSCVAT, BRUTTO, DATA_WYST, ZDARZENIE, KOL, WALUTA, "
                                     "KURS%3) VALUES (?, ?, 'ACME', ?, 0, ?, ?, 'Sprzedaż', ?, "
                                     "'PLN', 1%4)")
                              .arg(name, key, advance ? QStringLiteral(", KONCOWA") : QString(),
                                   advance ? QStringLiteral(", ?") : QString());
        QVariantList values{number, seller, net, net, date, column};
        if (advance)
            values << final;
        exec(sql, values);
    }
    // A correction of a stored document in FAKTURY_KORYG or FAKTURY_KORYG_RR.
    void correction(const char *table, const QString &number, const QString &corrected,
                    const QDate &date, double net)
    {
        exec(QStringLiteral("INSERT INTO %1 (NR_F_KORYG, NR_FAKTURY, DATA_WYST, NETTO) "
                            "VALUES (?, ?, ?, ?)")
                     .arg(QLatin1String(table)),
             {number, corrected, date, net});
    }
    int counter(CounterFamily family)
    {
        Numeration scheme;
        return scheme.load(QStringLiteral("standard")) ? scheme.counter(family) : -1;
    }
    Numeration standardScheme()
    {
        Numeration scheme;
        EXPECT_TRUE(scheme.load(QStringLiteral("standard")));
        return scheme;
    }
};
