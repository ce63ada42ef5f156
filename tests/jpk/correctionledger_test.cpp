#include "correctionledgerfixture.h"

#include <vector>

// Every kind of corrected document × złoty and two foreign currencies, each
// foreign one with its rate kept and changed between corrections × chains of
// one to three corrections × what then happens to the chain: nothing, its
// middle correction deleted from its register (refused), its middle
// correction loaded with "Popraw dokument" and saved unchanged, or its last
// correction deleted. Every view and file that books a correction must give
// it one change in złoty whose gross is its net plus its VAT, and a document
// with its corrections must add up to the state after the last one: each
// state at its own document's rate. The chains of one kind share a database,
// and each view and file is read once for all of them.

using namespace ledger;

namespace {

const Money s_zloty = {"PLN", 1, {1, 1, 1, 1}};
const Money s_euroKept = {"EUR", 1, {4.0, 4.0, 4.0, 4.0}};
const Money s_euroChanged = {"EUR", 1, {4.0, 4.2, 4.2, 4.5}};
const Money s_forintKept = {"HUF", 100, {1.3885, 1.3885, 1.3885, 1.3885}};
const Money s_forintChanged = {"HUF", 100, {1.3885, 1.4012, 1.4012, 1.4321}};

// The whole table of one kind. Złoty has no rate to change, so it comes
// once; a chain of one correction has no middle one, so it meets only the
// actions that need none.
std::vector<Case> casesOf(Kind kind)
{
    const Money *const monies[] = {&s_zloty, &s_euroKept, &s_euroChanged, &s_forintKept,
                                   &s_forintChanged};
    const Action actions[] = {Action::None, Action::MiddleDeleted, Action::MiddleResaved,
                              Action::LastDeleted};
    std::vector<Case> cases;
    for (const Money *money : monies) {
        for (int chain = 1; chain <= 3; ++chain) {
            for (Action action : actions) {
                const bool middle = action == Action::MiddleDeleted
                        || action == Action::MiddleResaved;
                if (middle && chain < 2)
                    continue;
                cases.push_back({kind, money, chain, action});
            }
        }
    }
    return cases;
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

class CorrectionLedger : public CorrectionLedgerTest, public ::testing::WithParamInterface<Kind>
{
};

TEST_P(CorrectionLedger, everyViewAndFileBooksEachCorrectionAlikeAndChainsAddUpToTheirLastState)
{
    const Kind kind = GetParam();
    openTab(kind);
    const std::vector<Case> cases = casesOf(kind);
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
    // The invoice file holds the sales; RR invoices are purchases.
    for (const Case &c : kind == Kind::Rr ? std::vector<Case>() : cases) {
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
        // The sales statement lists the invoices and bills and their
        // corrections; an advance invoice's correction finds no invoice there.
        const bool inStatement = !advance;
        // The tax book takes a final advance invoice and its corrections, not
        // an advance invoice before the final one.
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
            // A correction of an advance invoice that is not the final one
            // changes the order, not the money received: it books nothing
            // (the invoice file lists it as issued).
            if (c.kind == Kind::Advance) {
                EXPECT_EQ(change, Amounts{});
            }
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
                if (c.money == &s_zloty && c.kind != Kind::Advance) {
                    EXPECT_EQ(filed, change);
                }
            }
        }
        const int last = int(entries.size()) - 1;
        // What the registers book: the state after the last correction; for
        // an advance invoice before its final one, the money it states as
        // received, which its corrections leave as it was.
        const Amounts expected = finalState(c, c.kind == Kind::Advance ? 0 : last);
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

INSTANTIATE_TEST_SUITE_P(Kinds, CorrectionLedger,
                         ::testing::Values(Kind::Invoice, Kind::Bill, Kind::Rr, Kind::Advance,
                                           Kind::Final),
                         [](const ::testing::TestParamInfo<Kind> &info) {
                             const std::string name = kindName(info.param);
                             return name == "RR" ? std::string("Rr") : name;
                         });
