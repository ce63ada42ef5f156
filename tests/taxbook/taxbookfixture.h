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
    // with its final flag) of seller FIRMA and buyer ACME, in złoty, with one exempt line
    // of the net: the book reads its net from the figures stored with its lines.
    void document(const char *table, const QString &number, const QDate &date, double net,
                  const QString &column = QStringLiteral("07"),
                  const QString &seller = QStringLiteral("FIRMA"), int final = 1)
    {
        const QString name = QLatin1String(table);
        const bool advance = name == QLatin1String("FAKTURY_ZAL");
        const QString key = advance ? QStringLiteral("NR_F_ZAL") : QStringLiteral("NR_FAKTURY");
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
        const QString lines = name == QLatin1String("FAKTURY") ? QStringLiteral("WYST_POZYCJE")
                              : advance ? QStringLiteral("WYST_POZYCJE_ZAL")
                                        : QStringLiteral("POZYCJE_ZAK");
        line(lines, key, number, net);
    }
    // A correction of a stored document in FAKTURY_KORYG or FAKTURY_KORYG_RR: its state
    // after it is one exempt line of the corrected net plus the change `net`.
    void correction(const char *table, const QString &number, const QString &corrected,
                    const QDate &date, double net, double correctedNet, bool ofAdvance = false)
    {
        const QString name = QLatin1String(table);
        exec(QStringLiteral("INSERT INTO %1 (NR_F_KORYG, NR_FAKTURY, DATA_WYST, NETTO, "
                            "RODZAJ_KOR, WALUTA, KURS) VALUES (?, ?, ?, ?, ?, 'PLN', 1)")
                     .arg(name),
             {number, corrected, date, net,
              ofAdvance ? QStringLiteral("True") : QStringLiteral("False")});
        line(name == QLatin1String("FAKTURY_KORYG") ? QStringLiteral("WYST_POZYCJE_KORYG")
                                                    : QStringLiteral("WYST_POZYCJE_KORYG_RR"),
             QStringLiteral("NR_F_KORYG"), number, correctedNet + net);
    }
    void line(const QString &table, const QString &key, const QString &number, double net)
    {
        exec(QStringLiteral("INSERT INTO %1 (%2, LP, NAZWA, ILOSC, VAT, NETTO_JEDN, NETTO, "
                            "KWOTAVAT, BRUTTO) VALUES (?, 1, 'Usługa', 1, 'zw', ?, ?, 0, ?)")
                     .arg(table, key),
             {number, net, net, net});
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
