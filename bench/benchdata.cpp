/*
 * Fills an empty main database with made-up but repeatable purchasers, goods, bills, corrections
 * and purchases, through prepared INSERT statements run with positional values. fillBenchDatabase
 * owns the transaction: it stores purchasers and goods, then the bills in date order with their
 * lines and corrections, committing in batches, and last calls the two purchase fillers, which
 * neither commit nor roll back. One seeded generator serves the purchasers, goods and bills, and
 * each purchase filler has its own. A document's lines go in before its header, because the
 * header's totals are summed from the rounded lines. A failure puts its text into *error and comes
 * back as false, while batches committed earlier stay in the database.
 */
#include "benchdata.h"

#include <database/mainschema.h>

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <random>

// The sizes and the seed go into the key as they are, but the generator's rules are told apart
// only by the fixed text mix5. A change to the rows made below needs another text there, or data
// of the old rules would share its key with the new.
QString BenchDataSize::key() const
{
    // Made over the fresh schema of this version, by this mix of the generator.
    QString key = QStringLiteral("v%1-mix5-b%2-p%3-g%4-s%5")
        .arg(MainSchema::currentVersion)
        .arg(bills)
        .arg(purchasers)
        .arg(goods)
        .arg(seed);
    // With the default span the key carries no days, so a change of those defaults needs a new mix
    // text too. A span of January 2017 appends -d20170101-20170131.
    if (firstDay != BenchDataSize().firstDay || lastDay != BenchDataSize().lastDay)
        key += QStringLiteral("-d%1-%2").arg(firstDay.toString(QStringLiteral("yyyyMMdd")),
                                             lastDay.toString(QStringLiteral("yyyyMMdd")));
    return key;
}

namespace {

const char *const s_streets[] = {"Polna", "Lipowa", "Leśna", "Słoneczna", "Krótka",
                                 "Szkolna", "Ogrodowa", "Długa", "Kwiatowa", "Parkowa"};
const char *const s_towns[] = {"Warszawa", "Kraków", "Łódź", "Wrocław", "Poznań",
                               "Gdańsk", "Szczecin", "Lublin", "Katowice", "Białystok"};
const char *const s_surnames[] = {"Nowak", "Kowalski", "Wiśniewski", "Wójcik", "Kowalczyk",
                                  "Kamiński", "Lewandowski", "Zieliński", "Szymański",
                                  "Woźniak"};
const char *const s_services[] = {"Usługa księgowa", "Doradztwo podatkowe", "Szkolenie BHP",
                                  "Naprawa urządzenia", "Transport", "Montaż instalacji",
                                  "Projekt graficzny", "Tłumaczenie", "Przegląd techniczny",
                                  "Wynajem sprzętu"};
// The generator indexes these lists with fixed counts, pick(5) here and pick(10) for the four
// above, so a list that is shortened needs its counts lowered too, and an added entry is not drawn
// until they are raised.
const char *const s_units[] = {"szt.", "godz.", "usł.", "kg", "m"};

// The error text starts with the statement, since several are prepared in a row and the driver's
// message alone may not say which one failed. error must not be null.
bool prepare(QSqlQuery &query, const QString &sql, QString *error)
{
    if (query.prepare(sql))
        return true;
    *error = sql + QStringLiteral(": ") + query.lastError().text();
    return false;
}

// Values are bound by position, so their order and number must follow the column list of the
// statement the query was prepared with; nothing here compares the two.
bool exec(QSqlQuery &query, const QVariantList &values, QString *error)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (query.exec())
        return true;
    // The bound values are joined with bars into the message, so that a rejected row can be found
    // among thousands. A null value shows as an empty piece.
    QStringList shown;
    for (const QVariant &value : values)
        shown << value.toString();
    *error = query.lastQuery() + QStringLiteral(" [") + shown.join(QStringLiteral("|"))
        + QStringLiteral("]: ") + query.lastError().text();
    return false;
}

// Builds the placeholders for VALUES: marks(3) gives "?,?,?". The count passed in has to equal the
// number of columns named in the same statement.
QString marks(int count)
{
    return QStringList(count, QStringLiteral("?")).join(QLatin1Char(','));
}

// Rounds to hundredths with halves going away from zero: 0.125 becomes 0.13 and -0.125 becomes
// -0.13, so an amount and its negative round alike.
double round2(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// What sets one bill apart: its kind, VAT procedure, currency and basis.
// Most are plain Polish bills on the net; some are simplified invoices, VAT
// RR invoices, gross-price or cash-method ones, some in euro.
struct BillMix
{
    int kind = 0;
    int procedure = 0;
    bool grossBased = false;
    QString currency = QStringLiteral("PLN");
    double rate = 1.0;
    // Stays null for a bill in PLN. The writers test it with isNull() to leave both KURS_WALUTY
    // and PRZELICZNIK null, whereas rate is 1.0 then and can be multiplied by without a test.
    QVariant quote;
};

// Takes three draws whatever their outcome, so the choice of one bill's kind does not shift the
// numbers that follow it.
template <typename Pick>
BillMix billMix(Pick &pick)
{
    BillMix mix;
    const int kind = pick(100);
    // The thresholds split 0 to 99 into shares: 0-84 gives kind 0 (85 %), 85-92 gives 14 (8 %),
    // 93-96 gives 4 (4 %) and 97-99 gives 5 (3 %).
    mix.kind = kind < 85 ? 0 : kind < 93 ? 14 : kind < 97 ? 4 : 5;
    const int procedure = pick(100);
    // Draws 0-7 give procedure 2, which also switches the bill to gross prices, and 8-11 give
    // procedure 8 on the net. The remaining 88 in a hundred keep procedure 0.
    if (procedure < 8) {
        mix.procedure = 2;
        mix.grossBased = true;
    } else if (procedure < 12) {
        mix.procedure = 8;
    }
    if (pick(20) == 0) {
        mix.currency = QStringLiteral("EUR");
        mix.rate = 4.3123;
        mix.quote = 4.3123;
    }
    return mix;
}

// One line of a bill: rates 23 / 8 / 5 / 0 / exempt as a month's sales mix
// them, amounts rounded as the program rounds them.
struct LineAmounts
{
    QString rate;
    double quantity = 0;
    double price = 0;
    double net = 0;
    double vat = 0;
    double gross = 0;
};

// Used for bills and purchase invoices alike, each with its own generator. The draws come in the
// order rate, quantity, price; swapping them would change the rows made from a given seed.
template <typename Pick>
LineAmounts lineAmounts(Pick &pick, bool grossBased)
{
    // One entry is picked evenly out of twenty, so the repeats are the weights: nine of 23, four
    // of 8, two of 5, two of 0 and three of "zw.". The pick(20) below must match the length.
    static const char *const rates[] = {"23", "23", "23", "23", "23", "23", "23", "23", "23",
                                        "8",  "8",  "8",  "8",  "5",  "5",  "0",  "0",  "zw.",
                                        "zw.", "zw."};
    LineAmounts line;
    line.rate = QLatin1String(rates[pick(20)]);
    // toInt() gives 0 for "zw.", so an exempt line is counted like one at 0 % and differs only in
    // the text stored as its rate.
    const int percent = line.rate.toInt();
    line.quantity = 1 + pick(10);
    // The draw is in hundredths, 100 to 50099, which makes prices from 1.00 to 500.99 and rules
    // out a line worth nothing.
    line.price = round2((pick(50000) + 100) / 100.0);
    // The price is taken as gross or as net, and the third amount comes from the two already
    // rounded, so net plus VAT meets the gross. For 3 at 10.00 and 23 %, the gross basis gives
    // 30.00, VAT 5.61 and net 24.39; the net basis gives 30.00, VAT 6.90 and gross 36.90.
    if (grossBased) {
        line.gross = round2(line.quantity * line.price);
        line.vat = round2(line.gross * percent / (100 + percent));
        line.net = round2(line.gross - line.vat);
    } else {
        line.net = round2(line.quantity * line.price);
        line.vat = round2(line.net * percent / 100);
        line.gross = round2(line.net + line.vat);
    }
    return line;
}

// The VAT RR purchases from farmers, one for every hundred bills on the
// same days, each of one to three lines at the flat-rate refund of 7 %; one
// in three is corrected twice, each correction made from the one before (a
// price lowered by a tenth, then by another tenth). Drawn from a generator
// of their own, so the bills are the same rows with or without them. The
// farmer is one of the purchasers.
bool fillRrPurchases(QSqlDatabase db, const BenchDataSize &size, const QString &farmer,
                     QString *error)
{
    // The shifted seed keeps this sequence apart from that of the bills and from seed + 2 of the
    // purchase invoices, so draws added here leave the other rows as they were.
    std::mt19937 random(size.seed + 1);
    auto pick = [&random](int count) {
        return int(std::uniform_int_distribution<int>(0, count - 1)(random));
    };
    QSqlQuery purchase(db);
    QSqlQuery line(db);
    QSqlQuery correction(db);
    QSqlQuery correctionLine(db);
    if (!prepare(purchase,
                 QStringLiteral("INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_SPRZEDAWCY, "
                                "ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, BRUTTO, DATA_WYST, "
                                "DATA_PL, DATA_SP, FORMA_PL, ZAPLACONA, WALUTA, KURS, LICZOD, "
                                "KURS_WALUTY, PRZELICZNIK, ZDARZENIE, KOL) VALUES (%1)")
                     .arg(marks(19)),
                 error)
        || !prepare(line,
                    QStringLiteral("INSERT INTO POZYCJE_ZAK (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, "
                                   "JM, NETTO, NETTO_JEDN, KWOTAVAT, BRUTTO) VALUES (%1)")
                        .arg(marks(10)),
                    error)
        || !prepare(correction,
                    QStringLiteral("INSERT INTO FAKTURY_KORYG_RR (NR_F_KORYG, NR_FAKTURY, "
                                   "DATA_WYST, DATA_PL, DATA_SP, FORMA_PL, NETTO, WARTOSCVAT, "
                                   "BRUTTO, PRZYCZ_KOR, LICZOD, WALUTA, KURS, KURS_WALUTY, "
                                   "PRZELICZNIK, NR_KOREKTY_POPRZ) VALUES (%1)")
                        .arg(marks(16)),
                    error)
        || !prepare(correctionLine,
                    QStringLiteral("INSERT INTO WYST_POZYCJE_KORYG_RR (NR_F_KORYG, LP, NAZWA, "
                                   "ILOSC, VAT, JM, NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO) "
                                   "VALUES (%1)")
                        .arg(marks(10)),
                    error))
        return false;
    // Whole-number division: 250 bills give two purchases, and fewer than 100 give none.
    const int purchases = size.bills / 100;
    const int days = int(size.firstDay.daysTo(size.lastDay));
    for (int i = 0; i < purchases; ++i) {
        // The product is widened to 64 bits before the division, as the index times the days could
        // outgrow an int. The fraction is cut off, so with ten purchases over 1125 days the last
        // falls on day 1012, short of lastDay.
        const QDate issued = size.firstDay.addDays(qint64(i) * days / qMax(1, purchases));
        const QString number = QStringLiteral("RR/%1/%2").arg(i + 1).arg(issued.year());
        const int lines = 1 + pick(3);
        QList<std::pair<double, double>> goods; // quantity, price
        for (int lp = 0; lp < lines; ++lp)
            goods.append({double(1 + pick(20)), round2((pick(20000) + 100) / 100.0)});
        // The lines at a share of their price (1 for the purchase, 0.9 and
        // 0.81 after its corrections), stored under a number; the totals.
        auto store = [&](QSqlQuery &query, const QString &key, double share, double *net,
                         double *vat) {
            *net = 0;
            *vat = 0;
            for (int lp = 0; lp < lines; ++lp) {
                const double price = round2(goods.at(lp).second * share);
                const double lineNet = round2(goods.at(lp).first * price);
                const double lineVat = round2(lineNet * 7 / 100);
                *net += lineNet;
                *vat += lineVat;
                // The two line tables name their columns in a different order, net before unit
                // price in POZYCJE_ZAK and unit price before net in WYST_POZYCJE_KORYG_RR. The
                // address of the query tells which list fits, so this lambda works for these two
                // queries only.
                const QVariantList values =
                    &query == &line
                    ? QVariantList{key, lp + 1, QStringLiteral("Zboże"), goods.at(lp).first,
                                   QStringLiteral("7"), QStringLiteral("kg"), lineNet, price,
                                   lineVat, round2(lineNet + lineVat)}
                    : QVariantList{key, lp + 1, QStringLiteral("Zboże"), goods.at(lp).first,
                                   QStringLiteral("7"), QStringLiteral("kg"), price, lineNet,
                                   lineVat, round2(lineNet + lineVat)};
                if (!exec(query, values, error))
                    return false;
            }
            return true;
        };
        double net = 0;
        double vat = 0;
        // The lines must go first, since store() is what fills net and vat for the header. On a
        // false return the rows already written are left for the caller's rollback.
        if (!store(line, number, 1.0, &net, &vat)
            || !exec(purchase,
                     {number, QStringLiteral("FIRMA"), farmer, 32, round2(net),
                      round2(vat), round2(net + vat), issued, issued, issued,
                      QStringLiteral("przelewem"), 0, QStringLiteral("PLN"), 1.0,
                      QStringLiteral("netto"), 1.0, 1, QStringLiteral("Zakup towarów"),
                      QStringLiteral("10")},
                     error))
            return false;
        if (pick(3) != 0)
            continue;
        // A null of string type: the first correction has none before it, so NR_KOREKTY_POPRZ gets
        // NULL. The second gets the number of the first, such as KRR/1/RR/1/2014.
        QVariant previous(QMetaType(QMetaType::QString));
        double netBefore = net;
        double vatBefore = vat;
        for (int step = 1; step <= 2; ++step) {
            const QString key = QStringLiteral("KRR/%1/%2").arg(step).arg(number);
            const QDate day = issued.addDays(5 * step);
            // The lines hold the state after the correction, the header only the change from the
            // state before it. Continuing ten at 20.00, the nets go 200.00, 180.00, 162.00, so the
            // headers hold -20.00 and then -18.00.
            if (!store(correctionLine, key, std::pow(0.9, step), &net, &vat)
                || !exec(correction,
                         {key, number, day, day, day, QStringLiteral("przelewem"),
                          round2(net - netBefore), round2(vat - vatBefore),
                          round2(net + vat - netBefore - vatBefore),
                          QStringLiteral("Obniżka ceny"), QStringLiteral("netto"),
                          QStringLiteral("PLN"), 1.0, 1.0, 1, previous},
                         error))
                return false;
            previous = key;
            // Moves the base on to this step; otherwise the second correction would again be
            // measured from the purchase and count the first lowering twice.
            netBefore = net;
            vatBefore = vat;
        }
    }
    return true;
}

// The purchase invoices of the firm, one for every ten bills on the same
// days, each of one to four lines at the rates of a month's purchases, one in
// twenty in euro and one in ten on the gross; the supplier one of the
// purchasers. Drawn from a generator of their own, so the bills and the RR
// purchases are the same rows with or without them.
bool fillPurchases(QSqlDatabase db, const BenchDataSize &size, const QStringList &suppliers,
                   QString *error)
{
    // Its own shifted seed, different from the one of the RR purchases, so that the two sets of
    // purchases do not follow the same draws.
    std::mt19937 random(size.seed + 2);
    auto pick = [&random](int count) {
        return int(std::uniform_int_distribution<int>(0, count - 1)(random));
    };
    QSqlQuery purchase(db);
    QSqlQuery line(db);
    if (!prepare(purchase,
                 QStringLiteral("INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_SPRZEDAWCY, "
                                "ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, BRUTTO, DATA_WYST, "
                                "DATA_PL, DATA_SP, FORMA_PL, ZAPLACONA, WPLACONO, POZOSTALO, "
                                "WALUTA, KURS, LICZOD, KURS_WALUTY, PRZELICZNIK, ZDARZENIE, KOL) "
                                "VALUES (%1)")
                     .arg(marks(21)),
                 error)
        || !prepare(line,
                    QStringLiteral("INSERT INTO POZYCJE_ZAK (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, "
                                   "JM, NETTO, NETTO_JEDN, KWOTAVAT, BRUTTO) VALUES (%1)")
                        .arg(marks(10)),
                    error))
        return false;
    // Also cut to a whole number, so fewer than ten bills leave the firm without purchase
    // invoices.
    const int purchases = size.bills / 10;
    const int days = int(size.firstDay.daysTo(size.lastDay));
    for (int i = 0; i < purchases; ++i) {
        const QDate issued = size.firstDay.addDays(qint64(i) * days / qMax(1, purchases));
        const QString number = QStringLiteral("FZ/%1/%2").arg(i + 1).arg(issued.year());
        // Basis and currency are drawn once for the invoice and hold for all its lines. The basis
        // has to be known before the loop, because lineAmounts() works from it.
        const bool grossBased = pick(10) == 0;
        const bool euro = pick(20) == 0;
        const int lines = 1 + pick(4);
        double net = 0;
        double vat = 0;
        double gross = 0;
        for (int lp = 1; lp <= lines; ++lp) {
            // The amounts of a euro invoice are drawn like the others and stay in its own
            // currency; the header's KURS carries the rate for those who convert.
            const LineAmounts amounts = lineAmounts(pick, grossBased);
            net += amounts.net;
            vat += amounts.vat;
            gross += amounts.gross;
            if (!exec(line,
                      {number, lp, QString::fromUtf8(s_services[pick(10)]), amounts.quantity,
                       amounts.rate, QString::fromUtf8(s_units[pick(5)]), amounts.net,
                       amounts.price, amounts.vat, amounts.gross},
                      error))
                return false;
        }
        // One in four is unpaid: the whole gross then stands in POZOSTALO and WPLACONO is 0. For a
        // paid one it is the other way round, so the two add up to the gross in both cases.
        const bool unpaid = pick(4) == 0;
        const bool goods = pick(2) == 0;
        if (!exec(purchase,
                  {number, QStringLiteral("FIRMA"),
                   suppliers.isEmpty() ? QStringLiteral("ACME")
                                       : suppliers.at(pick(int(suppliers.size()))),
                   11, round2(net), round2(vat), round2(gross), issued, issued.addDays(14),
                   issued, QStringLiteral("przelewem"), unpaid ? 0 : 1,
                   unpaid ? 0.0 : round2(gross), unpaid ? round2(gross) : 0.0,
                   euro ? QStringLiteral("EUR") : QStringLiteral("PLN"), euro ? 4.3123 : 1.0,
                   grossBased ? QStringLiteral("brutto") : QStringLiteral("netto"),
                   euro ? QVariant(4.3123) : QVariant(), euro ? QVariant(1) : QVariant(),
                   goods ? QStringLiteral("Zakup towarów handlowych i materiałów")
                         : QStringLiteral("Pozostałe wydatki"),
                   goods ? QStringLiteral("10") : QStringLiteral("13")},
                  error))
            return false;
    }
    return true;
}

} // namespace

// db needs an open connection with transaction support, and no transaction may be running on it,
// since one is begun here. error is written to without a test, so it must not be null.
bool fillBenchDatabase(QSqlDatabase db, const BenchDataSize &size, QString *error)
{
    // Purchasers, goods and bills draw from this one sequence in turn, so another number of
    // purchasers or goods also changes the bills, not just their parties.
    std::mt19937 random(size.seed);
    // count must be at least 1. The standard fixes the numbers of mt19937 but not how
    // uniform_int_distribution maps them, so the rows repeat for a given standard library and may
    // differ under another.
    auto pick = [&random](int count) {
        return int(std::uniform_int_distribution<int>(0, count - 1)(random));
    };
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery purchaser(db);
    QSqlQuery goods(db);
    QSqlQuery bill(db);
    QSqlQuery line(db);
    QSqlQuery correctionHeader(db);
    QSqlQuery correctionLine(db);
    // The chain stops at the first statement that fails, which keeps that statement's message in
    // *error.
    const bool prepared =
        prepare(purchaser,
                QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, NR, NAZWISKO, FIRMA, ULICA, "
                               "MIEJSCOWOSC, KOD, NIP, EMAIL, COUNTRY_CODE, USUNIETY, WIDOCZNY) "
                               "VALUES (%1)")
                    .arg(marks(12)),
                error)
        && prepare(goods,
                   QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA, NETTO, VAT, BRUTTO, JM, "
                                  "KOD, MAGAZYN, ZESTAW, USUNIETY) VALUES (%1)")
                       .arg(marks(10)),
                   error)
        && prepare(bill,
                   QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, "
                                  "ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, BRUTTO, DATA_WYST, "
                                  "DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, ZAPLACONA, WPLACONO, "
                                  "POZOSTALO, WALUTA, KURS, LICZOD, ITYP, JEZYK, "
                                  "WPLACONO_KP, KURS_WALUTY, PRZELICZNIK) VALUES (%1)")
                       .arg(marks(23)),
                   error)
        && prepare(line,
                   QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, "
                                  "JM, NETTO, NETTO_JEDN, KWOTAVAT, BRUTTO, PKWIU, KLASA, "
                                  "RABATPR, OPIS, WYDANO) VALUES (%1)")
                       .arg(marks(15)),
                   error)
        && prepare(correctionHeader,
                   QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, DATA_WYST, DATA_PL, "
                                  "FORMA_PL, NETTO, WARTOSCVAT, BRUTTO, RODZAJ_KOR, PRZYCZ_KOR, "
                                  "NR_FAKTURY, LICZOD, WALUTA, KURS, ITYP, DATA_SP, "
                                  "KURS_WALUTY, PRZELICZNIK) VALUES (%1)")
                       .arg(marks(17)),
                   error)
        && prepare(correctionLine,
                   QStringLiteral("INSERT INTO WYST_POZYCJE_KORYG (NR_F_KORYG, LP, NAZWA, ILOSC, "
                                  "VAT, JM, NETTO, NETTO_JEDN, KWOTAVAT, BRUTTO, PKWIU, KLASA, "
                                  "OPIS) VALUES (%1)")
                       .arg(marks(13)),
                   error);
    if (!prepared) {
        db.rollback();
        return false;
    }

    QStringList purchaserIdents;
    for (int i = 0; i < size.purchasers; ++i) {
        const QString surname = QString::fromUtf8(s_surnames[pick(10)]);
        // The running number, padded to six digits, makes the identifier unique although only ten
        // surnames are drawn: "Nowak 000001", "Polna"-style values need no such care. The bills
        // and purchases refer to purchasers by this text.
        const QString ident = QStringLiteral("%1 %2").arg(surname).arg(i + 1, 6, 10,
                                                                       QLatin1Char('0'));
        purchaserIdents << ident;
        // Multiplication and remainder come before the sum, so the result stays between 1000000000
        // and 9999999998, ten digits whatever i is. The first ones are 1000000000, 1000007919 and
        // 1000015838.
        const QString nip = QStringLiteral("%1").arg(1000000000LL + qint64(i) * 7919 % 8999999999LL);
        if (!exec(purchaser,
                  {ident, i + 1, surname,
                   QStringLiteral("%1 i Wspólnicy Sp. z o.o.").arg(surname),
                   QStringLiteral("%1 %2").arg(QString::fromUtf8(s_streets[pick(10)])).arg(pick(150) + 1),
                   QString::fromUtf8(s_towns[pick(10)]),
                   QStringLiteral("%1-%2").arg(pick(90) + 10).arg(pick(900) + 100), nip,
                   QStringLiteral("biuro%1@example.pl").arg(i + 1), QStringLiteral("PL"), 0, 1},
                  error)) {
            db.rollback();
            return false;
        }
    }
    for (int i = 0; i < size.goods; ++i) {
        const double net = round2((pick(100000) + 100) / 100.0);
        // The rate is 0, so the same figure serves as net and gross. Identifier and name draw
        // their service separately and may differ in it; the bill lines take their names from the
        // list, not from these rows.
        if (!exec(goods,
                  {QStringLiteral("%1 %2").arg(QString::fromUtf8(s_services[pick(10)])).arg(i + 1, 6, 10,
                                                                              QLatin1Char('0')),
                   QStringLiteral("%1 nr %2").arg(QString::fromUtf8(s_services[pick(10)])).arg(i + 1),
                   net, QStringLiteral("0"), net, QString::fromUtf8(s_units[pick(5)]),
                   QStringLiteral("K%1").arg(i + 1), pick(50), 0, 0},
                  error)) {
            db.rollback();
            return false;
        }
    }
    // Numbers of the default scheme, counted per month as the program does.
    const QDate first = size.firstDay;
    const int days = int(first.daysTo(size.lastDay));
    QList<QDate> dates;
    // The dates never go backwards, and the numbering below relies on it: a month that came up a
    // second time would start again at 1 and repeat its numbers.
    for (int i = 0; i < size.bills; ++i)
        dates << first.addDays(qint64(i) * days / qMax(1, size.bills));
    int counter = 0;
    int corrections = 0;
    QDate month;
    // The bills are committed a few thousand at a time, as the program's own
    // saves commit them: the stored figures of each transaction's documents
    // are worked out at its commit.
    auto commitBatch = [&]() {
        QList<QSqlQuery *> queries = {&purchaser, &goods, &bill, &line, &correctionHeader,
                                      &correctionLine};
        QStringList statements;
        // The texts are taken from the queries themselves, so a statement added above must join
        // this list as well to be finished and prepared again with the rest.
        for (QSqlQuery *query : queries) {
            statements << query->lastQuery();
            query->finish();
        }
        if (!db.commit() || !db.transaction()) {
            *error = db.lastError().text();
            return false;
        }
        for (int q = 0; q < queries.size(); ++q) {
            if (!prepare(*queries.at(q), statements.at(q), error))
                return false;
        }
        return true;
    };
    for (int i = 0; i < size.bills; ++i) {
        // The commit comes before the bill's first row, so a bill and its correction never fall
        // into two transactions. With 5,000 bills it happens at 2000 and 4000; the purchasers and
        // goods go in with the first batch.
        if (i > 0 && i % 2000 == 0 && !commitBatch()) {
            db.rollback();
            return false;
        }
        const QDate issued = dates.at(i);
        // An invalid date marks the start, so the first bill also counts from 1. The year is
        // compared too, or a span leaping from one January to the next would run on.
        if (!month.isValid() || issued.month() != month.month() || issued.year() != month.year()) {
            month = issued;
            counter = 0;
        }
        ++counter;
        const QString number = QStringLiteral("%1/%2/%3")
                                   .arg(counter)
                                   .arg(issued.month(), 2, 10, QLatin1Char('0'))
                                   .arg(issued.year());
        const BillMix mix = billMix(pick);
        const int lines = 1 + pick(6);
        double net = 0;
        double vat = 0;
        double gross = 0;
        // Keeps the rows as bound, for the correction below, which reads them by position: 2 name,
        // 3 quantity, 4 rate, 5 unit, 6 net, 7 price, 8 VAT, 9 gross. A column added ahead of
        // these moves them all.
        QList<QVariantList> stored;
        for (int lp = 1; lp <= lines; ++lp) {
            const LineAmounts amounts = lineAmounts(pick, mix.grossBased);
            net += amounts.net;
            vat += amounts.vat;
            gross += amounts.gross;
            stored << QVariantList{number, lp, QString::fromUtf8(s_services[pick(10)]),
                                   amounts.quantity, amounts.rate,
                                   QString::fromUtf8(s_units[pick(5)]), amounts.net,
                                   amounts.price, amounts.vat, amounts.gross, QString(),
                                   QString(), 0.0, QString(), 0};
            if (!exec(line, stored.last(), error)) {
                db.rollback();
                return false;
            }
        }
        const bool unpaid = pick(5) == 0;
        // With no purchasers made, the bills carry a fixed identifier and the draw is skipped,
        // because its range would be empty.
        const QVariant purchaserIdent = purchaserIdents.isEmpty()
            ? QVariant(QStringLiteral("ACME"))
            : QVariant(purchaserIdents.at(pick(int(purchaserIdents.size()))));
        if (!exec(bill,
                  {number, QStringLiteral("FIRMA"), purchaserIdent, mix.kind, round2(net),
                   round2(vat), round2(gross), issued, issued.addDays(14), issued,
                   QStringLiteral("14 dni"), QStringLiteral("przelewem"), unpaid ? 1 : 0,
                   unpaid ? 0.0 : round2(gross), unpaid ? round2(gross) : 0.0, mix.currency,
                   mix.rate, mix.grossBased ? QStringLiteral("brutto") : QStringLiteral("netto"),
                   mix.procedure, 0, 0.0, mix.quote, mix.quote.isNull() ? QVariant() : 1},
                  error)) {
            db.rollback();
            return false;
        }
        // About one bill in fifty is corrected a few days later: its first
        // line's quantity lowered by one. As the program stores a correction,
        // its lines are the bill's lines after it (every line, in the program's
        // row shape) and its header holds the change of the totals.
        if (pick(50) != 0)
            continue;
        // Corrections are counted through the whole fill and not per month. The bill's number is
        // part of theirs: the first one, if made to bill 7/01/2014, is K1/7/01/2014.
        const QString correction = QStringLiteral("K%1/%2").arg(++corrections).arg(number);
        double changeNet = 0;
        double changeVat = 0;
        double changeGross = 0;
        bool written = true;
        for (int lp = 0; lp < stored.size() && written; ++lp) {
            const QVariantList &before = stored.at(lp);
            double quantity = before.at(3).toDouble();
            double lineNet = before.at(6).toDouble();
            double lineVat = before.at(8).toDouble();
            double lineGross = before.at(9).toDouble();
            // Only the first line changes, the others are copied as they were. Three at 10.00 net
            // and 23 % go from 30.00, 6.90 and 36.90 to 20.00, 4.60 and 24.60, a change of -10.00,
            // -2.30 and -12.30. A quantity of 1 drops to 0, which takes off the whole line.
            if (lp == 0) {
                quantity -= 1;
                const double price = before.at(7).toDouble();
                const int percent = before.at(4).toString().toInt();
                // The same rounding steps as in lineAmounts(), which must be kept alike; otherwise
                // the change would hold a rounding difference besides the returned piece.
                if (mix.grossBased) {
                    lineGross = round2(quantity * price);
                    lineVat = round2(lineGross * percent / (100 + percent));
                    lineNet = round2(lineGross - lineVat);
                } else {
                    lineNet = round2(quantity * price);
                    lineVat = round2(lineNet * percent / 100);
                    lineGross = round2(lineNet + lineVat);
                }
                changeNet = lineNet - before.at(6).toDouble();
                changeVat = lineVat - before.at(8).toDouble();
                changeGross = lineGross - before.at(9).toDouble();
            }
            written = exec(correctionLine,
                           {correction, lp + 1, before.at(2), quantity, before.at(4),
                            before.at(5), lineNet, before.at(7), lineVat, lineGross, QString(),
                            QString(), QString()},
                           error);
        }
        // The header is tried only when all lines went in, so a failed line's message is not
        // written over.
        if (!written
            || !exec(correctionHeader,
                     {correction, issued.addDays(3), issued.addDays(17),
                      QStringLiteral("przelewem"), round2(changeNet), round2(changeVat),
                      round2(changeGross),
                      QStringLiteral("False"), QStringLiteral("Zwrot towaru"), number,
                      mix.grossBased ? QStringLiteral("brutto") : QStringLiteral("netto"),
                      mix.currency, mix.rate, mix.procedure, issued.addDays(3), mix.quote,
                      mix.quote.isNull() ? QVariant() : 1},
                     error)) {
            db.rollback();
            return false;
        }
    }
    // Both run inside the transaction the bill loop left open, so they are committed together with
    // the last batch of bills, and a failure here takes that batch back with them.
    if (!fillRrPurchases(db, size,
                         purchaserIdents.isEmpty() ? QStringLiteral("ACME")
                                                   : purchaserIdents.first(),
                         error)
        || !fillPurchases(db, size, purchaserIdents, error)) {
        db.rollback();
        return false;
    }
    // The queries are closed before the commit, as in commitBatch(), so that no statement is still
    // active on the connection when the transaction ends.
    purchaser.finish();
    goods.finish();
    bill.finish();
    line.finish();
    correctionHeader.finish();
    correctionLine.finish();
    if (!db.commit()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}
