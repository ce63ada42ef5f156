#include "jpkfixture.h"

#include <auxdocs/rejestr.h>
#include <documents/advancedocumentitems.h>
#include <documents/currency.h>
#include <documents/documentheader.h>
#include <documents/documentitems.h>
#include <documents/documenttypes.h>
#include <documents/fakturazal.h>
#include <documents/iamendingdocument.h>
#include <documents/ifaktura.h>
#include <documents/iitem.h>
#include <documents/ireversedinvoice.h>
#include <documents/isalesamendingdocument.h>
#include <documents/signature.h>
#include <jpk/jpkfa.h>
#include <jpk/jpkvat.h>
#include <registers/documentdelete.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>

#include <cmath>
#include <functional>
#include <vector>

// Every kind of corrected document, in złoty and in two foreign currencies,
// with the rate kept or changed between corrections, chains of one to three
// corrections, each chain as stored or with its last correction deleted
// from its register. Every view and file that books a correction must give
// it one change in złoty whose gross is its net plus its VAT, and a
// document with its corrections must add up to the state after the last
// one: each state at its own document's rate.

namespace {

enum class Kind { Invoice, Bill, Rr, Advance, Final };
enum class Action { None, LastDeleted };

struct Money
{
    const char *code;
    int units;
    // The quote of the document and of its first, second and third correction.
    double quotes[4];
};

const Money s_zloty = {"PLN", 1, {1, 1, 1, 1}};
const Money s_euroKept = {"EUR", 1, {4.0, 4.0, 4.0, 4.0}};
const Money s_euroChanged = {"EUR", 1, {4.0, 4.2, 4.2, 4.5}};
const Money s_forintKept = {"HUF", 100, {1.3885, 1.3885, 1.3885, 1.3885}};
const Money s_forintChanged = {"HUF", 100, {1.3885, 1.4012, 1.4012, 1.4321}};

struct Case
{
    Kind kind;
    const Money *money;
    int chain;
    Action action;
};

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Invoice: return "invoice";
    case Kind::Bill: return "bill";
    case Kind::Rr: return "RR";
    case Kind::Advance: return "advance";
    case Kind::Final: return "final";
    }
    return "?";
}

QString describe(const Case &c)
{
    return QStringLiteral("%1 %2 %3 chain %4%5")
            .arg(QLatin1String(kindName(c.kind)), QLatin1String(c.money->code),
                 c.money->quotes[3] == c.money->quotes[0] ? QStringLiteral("rate kept")
                                                           : QStringLiteral("rate changed"))
            .arg(c.chain)
            .arg(c.action == Action::LastDeleted ? QStringLiteral(", last deleted") : QString());
}

// Every kind in złoty, in euro and in forints, the foreign ones at a rate
// that changes between corrections, each with a chain length and an action
// of its own, so that every length and every action meets every kind and
// currency across the table. (The whole cross product stores more than one
// test can in its time.) A new action is one more entry of `actions`.
std::vector<Case> generatedCases()
{
    const std::vector<Action> actions = {Action::None, Action::LastDeleted};
    const Money *const monies[] = {&s_zloty, &s_euroChanged, &s_forintChanged};
    const Kind kinds[] = {Kind::Invoice, Kind::Bill, Kind::Rr, Kind::Advance, Kind::Final};
    std::vector<Case> cases;
    for (int k = 0; k < 5; ++k) {
        for (int m = 0; m < 3; ++m)
            cases.push_back({kinds[k], monies[m], 1 + (k + m) % 3,
                             actions[size_t(k + m) % actions.size()]});
    }
    // The rate kept, in both foreign currencies.
    cases.push_back({Kind::Invoice, &s_euroKept, 3, Action::None});
    cases.push_back({Kind::Final, &s_forintKept, 2, Action::LastDeleted});
    return cases;
}

// The rate of each kind's single line, and the net of the document and of
// its three corrections in the document's currency (forints a hundredfold).
// The advance invoices are paid whole, so their register row is the order.
QString rateOf(Kind kind)
{
    switch (kind) {
    case Kind::Bill: return QStringLiteral("zw.");
    case Kind::Rr: return QStringLiteral("7");
    case Kind::Final: return QStringLiteral("8");
    default: return QStringLiteral("23");
    }
}

double netOf(const Case &c, int state)
{
    static const double withGrosze[] = {1000.37, 900.11, 700.55, 400.03};
    static const double whole[] = {1000, 900, 700, 400};
    const bool advance = c.kind == Kind::Advance || c.kind == Kind::Final;
    return (advance ? whole[state] : withGrosze[state]) * (c.money->units == 100 ? 100 : 1);
}

qint64 cents(double value)
{
    return std::llround(value * 100);
}

// Half away from zero, as the engine casts to fewer places.
qint64 roundAway(__int128 n, int places)
{
    __int128 divisor = 1;
    for (int i = 0; i < places; ++i)
        divisor *= 10;
    const __int128 half = divisor / 2;
    return qint64(n >= 0 ? (n + half) / divisor : -((-n + half) / divisor));
}

// In grosze: the amount at the quote over its units, to four places, then to two.
qint64 zloty(double amount, double quote, int units)
{
    const __int128 product = __int128(std::llround(amount * 1e4)) * std::llround(quote * 1e4);
    return roundAway(roundAway(product / units, 4), 2);
}

// The VAT of a net amount at a rate text, in the currency's grosze (none
// for an exempt line).
qint64 vatOf(double net, const QString &rate)
{
    return roundAway(__int128(std::llround(net * 100)) * rate.toInt(), 2);
}

struct Amounts
{
    qint64 net = 0;
    qint64 vat = 0;
    qint64 gross = 0;

    Amounts &operator+=(const Amounts &other)
    {
        net += other.net;
        vat += other.vat;
        gross += other.gross;
        return *this;
    }
};

std::ostream &operator<<(std::ostream &out, const Amounts &a)
{
    return out << "net " << a.net << " vat " << a.vat << " gross " << a.gross;
}

bool operator==(const Amounts &a, const Amounts &b)
{
    return a.net == b.net && a.vat == b.vat && a.gross == b.gross;
}

class StoredInvoice : public IFaktura
{
public:
    using IFaktura::IFaktura;
    std::pair<bool, QString> print(int) override { return {false, QString()}; }
};

class StoredCorrection : public ISalesAmendingDocument
{
public:
    using ISalesAmendingDocument::ISalesAmendingDocument;
    std::pair<bool, QString> print(int) override { return {false, QString()}; }
};

class StoredRrInvoice : public IReversedInvoice
{
public:
    using IReversedInvoice::IReversedInvoice;
    std::pair<bool, QString> print(int) override { return {false, QString()}; }
};

// The RR correction as the issuing tab's RR correction stores it.
class StoredRrCorrection : public IAmendingDocument
{
public:
    using IAmendingDocument::IAmendingDocument;
    bool save(bool ask) override
    {
        return IAmendingDocument::save(QStringLiteral("FAKTURY_KORYG_RR"),
                                       QStringLiteral("WYST_POZYCJE_KORYG_RR"), ask);
    }
    bool read(const QString &, bool) override { return false; }
    std::pair<bool, QString> print(int) override { return {false, QString()}; }
};

// The parts the issuing tab hands to a document: FIRMA's, for a party, on a day.
struct Parts
{
    Vendor *seller = new Vendor();
    Purchaser *buyer = new Purchaser();
    signature *sign = new signature();
    documentHeader *header = nullptr;

    Parts(const QString &party, const QDate &issued)
    {
        seller->load(QStringLiteral("FIRMA"), false);
        buyer->load(party, false);
        const QDateTime at(issued, QTime(12, 0));
        header = new documentHeader(QStringLiteral("Kraków"), QStringLiteral("przelewem"),
                                    QStringLiteral("7 dni"), at, at.addDays(7), at, QString(),
                                    QString(),
                                    QStringLiteral("Zakup towarów handlowych i materiałów"),
                                    QStringLiteral("10"), QString());
    }
    ~Parts()
    {
        seller->release();
        buyer->release();
        sign->release();
        header->release();
    }
};

// One line of `net` at the case's rate, in the case's currency at a state's quote.
void fill(documentItems &items, const Case &c, int state, int kind)
{
    items.types().kind = qint16(kind);
    currency &money = items.getCurrency();
    money.setCode(QLatin1String(c.money->code));
    money.setRate(c.money->quotes[state]);
    money.setMultiplier(c.money->units);
    Iitem *item = items.newLine();
    item->setNazwa(QStringLiteral("Towar"));
    item->setJm(QStringLiteral("szt."));
    item->setIlosc(1);
    item->setNettoJedn(netOf(c, state));
    item->setVat(rateOf(c.kind));
    items.addLine(item);
    items.buildVatRates(false);
}

// Where a document of a case is found: its number, its key in the register
// (an RR correction is listed under its invoice's number) and its day.
struct Entry
{
    QString number;
    QString registerKey;
    QDate issued;
};

class CorrectionLedgerTest : public JpkTest
{
protected:
    void SetUp() override
    {
        JpkTest::SetUp();
        addPurchaser(QStringLiteral("ROLNIK"), QStringLiteral("779-000-11-22"), QString(),
                     QStringLiteral("Jan Rolnik"));
    }

    QString partyOf(Kind kind) const
    {
        return kind == Kind::Rr ? QStringLiteral("ROLNIK") : QStringLiteral("ACME");
    }

    // The document of a case, on the 2nd of January.
    bool storeDocument(const Case &c, const QString &number)
    {
        Parts parts(partyOf(c.kind), QDate(2017, 1, 2));
        documentItems items;
        switch (c.kind) {
        case Kind::Invoice:
        case Kind::Bill: {
            fill(items, c, 0, c.kind == Kind::Bill ? 4 : 0);
            items.setRemaining(items.grossTotal(false));
            StoredInvoice document(number, &items, parts.seller, parts.buyer, parts.sign,
                                   parts.header, nullptr, false);
            return document.save(false);
        }
        case Kind::Rr: {
            fill(items, c, 0, 32);
            items.setRemaining(items.grossTotal(false));
            StoredRrInvoice document(number, &items, parts.seller, parts.buyer, parts.header);
            return document.save(false);
        }
        case Kind::Advance:
        case Kind::Final: {
            fill(items, c, 0, 6);
            const bool final = c.kind == Kind::Final;
            items.types().advanceStage = final ? 2 : 0;
            items.setPaid(final ? 0 : items.grossTotal(false));
            items.setRemaining(final ? items.grossTotal(false) : 0);
            advanceDocumentItems holder(&items, 0);
            fakturaZal document(number, &holder, parts.seller, parts.buyer, parts.sign,
                                parts.header, nullptr, QString());
            return document.save(false);
        }
        }
        return false;
    }

    // Correction `state` (1 to 3) of the document, made from the state
    // before it: the previous correction's lines after, or the document's.
    bool storeCorrection(const Case &c, const QString &document, const QString &number,
                         int state)
    {
        Parts parts(partyOf(c.kind), QDate(2017, 1, 2 + 5 * state));
        documentItems after;
        documentItems before;
        const int target = c.kind == Kind::Rr ? 3
                : (c.kind == Kind::Advance || c.kind == Kind::Final) ? 2
                                                                   : 1;
        const int kind = c.kind == Kind::Bill ? 4 : c.kind == Kind::Rr ? 32 : 0;
        fill(after, c, state, kind);
        fill(before, c, state - 1, kind);
        for (documentItems *items : {&after, &before})
            items->types().correctionTarget = qint16(target);
        if (c.kind == Kind::Rr) {
            StoredRrCorrection correction(number, document, &after, &before, parts.header,
                                          parts.seller, parts.buyer, nullptr, parts.sign,
                                          QStringLiteral("Zmiana ceny"));
            return correction.save(false);
        }
        StoredCorrection correction(number, document, &after, &before, parts.header,
                                    parts.seller, parts.buyer, nullptr, parts.sign,
                                    QStringLiteral("Zmiana ceny"));
        return correction.save(false);
    }

    // Deletes the correction as its register deletes a selected row.
    void deleteFromRegister(const Case &c, const QString &number)
    {
        const bool rr = c.kind == Kind::Rr;
        DocumentDeleteRules rules;
        rules.table = rr ? QStringLiteral("FAKTURY_KORYG_RR") : QStringLiteral("FAKTURY_KORYG");
        rules.numberColumn = QStringLiteral("NR_F_KORYG");
        rules.itemsTable = rr ? QStringLiteral("WYST_POZYCJE_KORYG_RR")
                              : QStringLiteral("WYST_POZYCJE_KORYG");
        rules.itemsColumn = QStringLiteral("NR_F_KORYG");
        if (!rr)
            rules.fixedKinds = {254};
        else
            rules.fixedFamilies = {CounterFamily::RrCorrection};
        RegisterModel model(data.module()->mainDatabase());
        model.setColumns({{QStringLiteral("NR_F_KORYG"), QStringLiteral("Numer"), 80}});
        model.setUpdateRule({rules.table, QStringLiteral("NR_F_KORYG"), {}});
        model.setStatement(QStringLiteral("SELECT NR_F_KORYG FROM %1 WHERE NR_F_KORYG = ?")
                                   .arg(rules.table),
                           {number});
        ASSERT_TRUE(model.open()) << model.errorText().toStdString();
        GridSelection grid(&model);
        grid.select(0);
        env.presenter().queueAnswer(MessageAnswer::Yes);
        const DocumentDeleteResult result = deleteDocuments(grid, rules, "test");
        ASSERT_EQ(result.deleted, QStringList{number});
    }

    // Stores every case: its document and its corrections, and deletes the
    // last one where the case says so. Answers, per case, the document and
    // the corrections that stay.
    std::vector<std::vector<Entry>> storeCases(const std::vector<Case> &cases)
    {
        std::vector<std::vector<Entry>> stored;
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case &c = cases[i];
            const QString number = QStringLiteral("D%1/2017").arg(i);
            std::vector<Entry> entries = {{number, number, QDate(2017, 1, 2)}};
            EXPECT_TRUE(storeDocument(c, number)) << describe(c).toStdString();
            for (int state = 1; state <= c.chain; ++state) {
                const QString correction = QStringLiteral("K%1/%2/2017").arg(state).arg(i);
                EXPECT_TRUE(storeCorrection(c, number, correction, state))
                        << describe(c).toStdString();
                entries.push_back({correction, c.kind == Kind::Rr ? number : correction,
                                   QDate(2017, 1, 2 + 5 * state)});
            }
            if (c.action == Action::LastDeleted) {
                deleteFromRegister(c, entries.back().number);
                entries.pop_back();
            }
            stored.push_back(entries);
        }
        return stored;
    }

    // Every row of a statement keyed by its number and day.
    static QString key(const QString &number, const QDate &issued)
    {
        return number.trimmed() + QLatin1Char('@') + issued.toString(Qt::ISODate);
    }

    QMap<QString, Amounts> rowsOf(const QString &sql, const QVariantList &values,
                                  const std::function<Amounts(const QVariantMap &)> &amounts,
                                  const char *numberColumn = "NR_FAKTURY")
    {
        QMap<QString, Amounts> rows;
        QSqlQuery q(data.module()->mainDatabase());
        EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        while (q.next()) {
            QVariantMap row;
            for (int i = 0; i < q.record().count(); ++i)
                row.insert(q.record().fieldName(i), q.value(i));
            const QString k = key(row.value(QLatin1String(numberColumn)).toString(),
                                  row.value(row.contains(QStringLiteral("DATA_WYST"))
                                                    ? QStringLiteral("DATA_WYST")
                                                    : QStringLiteral("DATA_WYSTAWIENIA"))
                                          .toDate());
            rows[k] += amounts(row);
        }
        return rows;
    }

    static Amounts ofBuckets(const QVariantMap &row)
    {
        Amounts a;
        for (const char *column : {"KWOTA_NETTO_STAWKA_23", "KWOTA_NETTO_STAWKA_8",
                                   "KWOTA_NETTO_STAWKA_5", "KWOTA_NETTO_STAWKA_0",
                                   "KWOTA_NETTO_ZWOLNIENIE", "KWOTA_NETTO_NIEDOTYCZY",
                                   "KWOTA_NETTO_STAWKA_X"})
            a.net += cents(row.value(QLatin1String(column)).toDouble());
        for (const char *column : {"KWOTA_VAT_STAWKA_23", "KWOTA_VAT_STAWKA_8",
                                   "KWOTA_VAT_STAWKA_5", "KWOTA_VAT_STAWKA_X"})
            a.vat += cents(row.value(QLatin1String(column)).toDouble());
        a.gross = cents(row.value(QStringLiteral("KWOTA_BRUTTO")).toDouble());
        return a;
    }
    static Amounts ofTotals(const QVariantMap &row)
    {
        return {cents(row.value(QStringLiteral("KWOTA_NETTO")).toDouble()),
                cents(row.value(QStringLiteral("KWOTA_VAT")).toDouble()),
                cents(row.value(QStringLiteral("KWOTA_BRUTTO")).toDouble())};
    }

    // A printout's rows (the VAT register of sales, kind 0, or of purchases, 1).
    QMap<QString, Amounts> printedRegister(int kind)
    {
        rejestr printout(kind, QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("FIRMA"),
                         QString());
        return rowsOf(printout.statement(), printout.values(), &ofBuckets);
    }

    // The audit file's rows by document number: net and VAT of its K_ fields.
    QMap<QString, Amounts> vatFileRows()
    {
        JpkVat writer;
        const QString path = env.path(QStringLiteral("jpk_vat.xml"));
        EXPECT_TRUE(writeMonth(writer, path, QStringLiteral("PLN")));
        EXPECT_EQ(validate(path, QStringLiteral("Schemat_JPK_VAT(2)_v1-0.xsd")).toStdString(),
                  "");
        QMap<QString, Amounts> rows;
        for (const JpkFileElement &e : readFile(path)) {
            const bool sale = e.name == QLatin1String("SprzedazWiersz");
            if (!sale && e.name != QLatin1String("ZakupWiersz"))
                continue;
            Amounts a;
            for (auto it = e.leaves.constBegin(); it != e.leaves.constEnd(); ++it) {
                if (!it.key().startsWith(QLatin1String("K_")))
                    continue;
                const bool vat = sale ? QStringList{"K_16", "K_18", "K_20"}.contains(it.key())
                                      : QStringList{"K_44", "K_46"}.contains(it.key());
                (vat ? a.vat : a.net) += cents(it.value().toDouble());
            }
            a.gross = a.net + a.vat;
            rows[e.leaves.value(sale ? QStringLiteral("DowodSprzedazy")
                                     : QStringLiteral("DowodZakupu"))] += a;
        }
        return rows;
    }

    // The invoice file of one currency, by number: its net and VAT fields
    // and its gross (P_15), in that currency.
    QMap<QString, Amounts> invoiceFileRows(const QString &code)
    {
        JpkFa writer;
        const QString path = env.path(QStringLiteral("jpk_fa_%1.xml").arg(code));
        EXPECT_TRUE(writeMonth(writer, path, code));
        EXPECT_EQ(validate(path, QStringLiteral("Schemat_JPK_FA(1)_v1-0.xsd")).toStdString(), "");
        QMap<QString, Amounts> rows;
        for (const JpkFileElement &e : readFile(path)) {
            if (e.name != QLatin1String("Faktura"))
                continue;
            Amounts a;
            for (auto it = e.leaves.constBegin(); it != e.leaves.constEnd(); ++it) {
                if (it.key().startsWith(QLatin1String("P_13_")))
                    a.net += cents(it.value().toDouble());
                else if (it.key().startsWith(QLatin1String("P_14_")))
                    a.vat += cents(it.value().toDouble());
            }
            a.gross = cents(e.leaves.value(QStringLiteral("P_15")).toDouble());
            rows[e.leaves.value(QStringLiteral("P_2A"))] += a;
        }
        return rows;
    }

    static bool writeMonth(IJpkDocument &writer, const QString &path, const QString &code)
    {
        writer.generateHeader(QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("1471"),
                              code);
        Vendor seller;
        if (!seller.load(QStringLiteral("FIRMA"), true) || !writer.generateSubject(seller))
            return false;
        return writer.generateContent(QStringLiteral("FIRMA")) && writer.save(path);
    }
};

// The state a case's chain ends in, in złoty: its last remaining state at
// that state's own quote, each amount converted apart.
Amounts finalState(const Case &c, int lastState)
{
    const double net = netOf(c, lastState);
    const double vat = double(vatOf(net, rateOf(c.kind))) / 100;
    const double quote = c.money->quotes[lastState];
    Amounts a;
    a.net = zloty(net, quote, c.money->units);
    a.vat = zloty(vat, quote, c.money->units);
    a.gross = a.net + a.vat;
    return a;
}

// The same state in the document's own currency.
Amounts finalStateAsIssued(const Case &c, int lastState)
{
    Amounts a;
    a.net = cents(netOf(c, lastState));
    a.vat = vatOf(netOf(c, lastState), rateOf(c.kind));
    a.gross = a.net + a.vat;
    return a;
}

} // namespace

TEST_F(CorrectionLedgerTest, everyViewAndFileBooksEachCorrectionAlikeAndChainsAddUpToTheirLastState)
{
    const std::vector<Case> cases = generatedCases();
    const std::vector<std::vector<Entry>> stored = storeCases(cases);
    ASSERT_FALSE(HasFailure());

    const QVariantList month = {QStringLiteral("FIRMA"), QDate(2017, 1, 1), QDate(2017, 1, 31)};
    const QString period = QStringLiteral(" WHERE ID_SPRZEDAWCY = ? AND DATA_WYST BETWEEN ? AND ?");
    const QMap<QString, Amounts> salesRegister = rowsOf(
            QStringLiteral("SELECT * FROM V_REJESTR_FAKTUR_ALL_SUMAN") + period, month,
            &ofBuckets);
    const QMap<QString, Amounts> purchaseRegister = rowsOf(
            QStringLiteral("SELECT * FROM V_REJESTR_FAKTUR_ZAK_ALL") + period, month, &ofBuckets,
            "IDENT");
    const QMap<QString, Amounts> salesPrintout = printedRegister(0);
    const QMap<QString, Amounts> purchasePrintout = printedRegister(1);
    const QMap<QString, Amounts> salesStatement = rowsOf(
            QStringLiteral("SELECT * FROM V_ZESTAWIENIE_FAKTUR_ALL") + period, month, &ofTotals);
    const QMap<QString, Amounts> purchaseStatement = rowsOf(
            QStringLiteral("SELECT * FROM V_ZESTAWIENIE_FAKTUR_ZAK") + period, month, &ofTotals);
    const QMap<QString, Amounts> taxBook = rowsOf(
            QStringLiteral("SELECT * FROM V_PKPIR WHERE IDENT_SPRZEDAWCY = ? AND "
                           "DATA_WYSTAWIENIA BETWEEN ? AND ?"),
            month, [](const QVariantMap &row) {
                return Amounts{cents(row.value(QStringLiteral("KWOTA_NETTO")).toDouble()), 0, 0};
            });
    const QMap<QString, Amounts> vatFile = vatFileRows();
    QMap<QString, QMap<QString, Amounts>> invoiceFiles;
    for (const Case &c : cases) {
        const QString code = QLatin1String(c.money->code);
        if (!invoiceFiles.contains(code))
            invoiceFiles.insert(code, invoiceFileRows(code));
    }

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        const std::vector<Entry> &entries = stored[i];
        SCOPED_TRACE(describe(c).toStdString());
        const bool rr = c.kind == Kind::Rr;
        const bool advance = c.kind == Kind::Advance || c.kind == Kind::Final;
        const QMap<QString, Amounts> &reg = rr ? purchaseRegister : salesRegister;
        const QMap<QString, Amounts> &printed = rr ? purchasePrintout : salesPrintout;
        const QMap<QString, Amounts> &statement = rr ? purchaseStatement : salesStatement;
        const bool inStatement = !advance;
        const bool inTaxBook = c.kind != Kind::Advance;
        const bool inInvoiceFile = !rr;
        const QMap<QString, Amounts> &invoiceFile =
                invoiceFiles[QLatin1String(c.money->code)];

        Amounts registerSum, printedSum, statementSum, taxBookSum, vatFileSum, invoiceFileSum;
        for (size_t e = 0; e < entries.size(); ++e) {
            const Entry &entry = entries[e];
            SCOPED_TRACE(entry.number.toStdString());
            const QString at = key(entry.registerKey, entry.issued);
            const QString byNumber = key(entry.number, entry.issued);
            EXPECT_TRUE(reg.contains(at));
            const Amounts change = reg.value(at);
            registerSum += change;
            printedSum += printed.value(at);
            vatFileSum += vatFile.value(entry.number);
            if (inStatement)
                statementSum += statement.value(byNumber);
            if (inTaxBook)
                taxBookSum += taxBook.value(byNumber);
            if (inInvoiceFile)
                invoiceFileSum += invoiceFile.value(entry.number);
            if (e == 0)
                continue;
            // The correction: one change in złoty everywhere, gross = net + VAT.
            EXPECT_EQ(change.gross, change.net + change.vat);
            EXPECT_EQ(printed.value(at), change);
            EXPECT_EQ(vatFile.value(entry.number).net, change.net);
            EXPECT_EQ(vatFile.value(entry.number).vat, change.vat);
            if (inStatement) {
                EXPECT_EQ(statement.value(byNumber), change);
            }
            if (inTaxBook) {
                EXPECT_EQ(taxBook.value(byNumber).net, change.net);
            }
            if (inInvoiceFile) {
                const Amounts filed = invoiceFile.value(entry.number);
                EXPECT_EQ(filed.gross, filed.net + filed.vat);
                if (c.money == &s_zloty) {
                    EXPECT_EQ(filed, change);
                }
            }
        }
        const int last = int(entries.size()) - 1;
        const Amounts expected = finalState(c, last);
        EXPECT_EQ(registerSum.net, expected.net);
        EXPECT_EQ(registerSum.vat, expected.vat);
        EXPECT_EQ(printedSum.net, expected.net);
        EXPECT_EQ(printedSum.vat, expected.vat);
        EXPECT_EQ(vatFileSum.net, expected.net);
        EXPECT_EQ(vatFileSum.vat, expected.vat);
        if (inStatement) {
            EXPECT_EQ(statementSum, expected);
        }
        if (inTaxBook) {
            EXPECT_EQ(taxBookSum.net, expected.net);
        }
        if (inInvoiceFile) {
            const Amounts asIssued = finalStateAsIssued(c, last);
            EXPECT_EQ(invoiceFileSum, asIssued);
        }
    }
}
