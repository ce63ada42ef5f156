/*
 * Checks how export invoices are stored, overwritten and rejected, by saving them and reading the
 * tables back. ExportDraft owns the parties, header and lines, and builds a fresh document around
 * them for each save, so one draft can be saved repeatedly. ExportDocumentStore adds the export
 * counter and the number proposal to the shared database fixture. The seller and purchaser are
 * loaded from rows that the fixture inserts, so a draft can only be made once SetUp has run.
 */
#include "documentstore.h"

#include <documents/currency.h>
#include <documents/documentheader.h>
#include <documents/documentitems.h>
#include <documents/fakturae.h>
#include <documents/iitem.h>
#include <documents/numeration.h>
#include <documents/signature.h>
#include <frame/messages.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

namespace {

// Only printing is replaced, by a stub that returns false and an empty text; save stays the one of
// fakturaE.
class StoredExportInvoice : public fakturaE
{
public:
    using fakturaE::fakturaE;
    std::pair<bool, QString> print(int) override { return {false, QString()}; }
};

// An export invoice in English as the issuing tab hands it over.
struct ExportDraft
{
    documentItems items;
    Vendor *seller = new Vendor();
    Purchaser *buyer = new Purchaser();
    Purchaser *receiver = new Purchaser();
    signature *sign = new signature();
    // Stays null until the constructor body has the dates to build it from.
    documentHeader *header = nullptr;

    ExportDraft()
    {
        seller->load(QStringLiteral("S1"), false);
        buyer->load(QStringLiteral("K1"), false);
        const QDateTime at(QDate(2017, 3, 10), QTime(12, 0));
        header = new documentHeader(QStringLiteral("Gdynia"), QStringLiteral("przelewem"),
                                    QStringLiteral("14 dni"), at, at.addDays(14), at,
                                    QString(), QString(), QString(), QString(), QString());
        items.getCurrency().setCode(QStringLiteral("USD"));
        items.getCurrency().setRate(3.9);
        // The same kind that proposed() asks a number for, so the document and its number belong
        // to one family.
        items.types().kind = 12;
        items.types().printLanguage = 1;
    }
    // The draft holds one reference to each of these objects and gives it up through release, not
    // delete.
    ~ExportDraft()
    {
        for (auto *party : {buyer, receiver})
            party->release();
        seller->release();
        sign->release();
        header->release();
    }
    // Appends one line at VAT rate 0, so gross equals net, and returns the draft so that calls can
    // be chained.
    ExportDraft &line(const QString &ident, double quantity, double netUnit)
    {
        Iitem *item = items.newLine();
        item->setIdent(ident);
        item->setNazwa(ident + QStringLiteral(" pump"));
        item->setJm(QStringLiteral("szt."));
        item->setIlosc(quantity);
        item->setNettoJedn(netUnit);
        item->setVat(QStringLiteral("0"));
        item->setKodTaryfy(QStringLiteral("8413 70"));
        item->setKraj(QStringLiteral("PL"));
        items.addLine(item);
        // The VAT summary and the remaining amount are redone after every line. With 3 x 100 and
        // then 2 x 50 the amount left to pay goes from 300 to 400, so it always covers the whole
        // invoice.
        items.buildVatRates(false);
        items.setRemaining(items.grossTotal(false));
        return *this;
    }
    // The document lives only for this call and works on the draft's own objects. With ask set, a
    // number already in use raises a question first.
    bool save(const QString &number, bool ask, const QString &weight = QStringLiteral("12 kg"))
    {
        StoredExportInvoice document(number, &items, seller, buyer, sign, header, receiver,
                                     weight, QStringLiteral("FCA Gdynia"));
        return document.save(ask);
    }
};

class ExportDocumentStore : public DocumentStore
{
protected:
    int exportCounter() { return counter(CounterFamily::Export); }
    // Proposes a number for a fixed date, purchaser and seller, so that the result depends only on
    // the scheme and on what is stored. EXPECT is used because ASSERT cannot return from a
    // function with a result.
    QString proposed()
    {
        Numeration scheme;
        EXPECT_TRUE(scheme.load(QStringLiteral("standard")));
        documentTypes types;
        types.kind = 12;
        return scheme.nextNumber(types, QDate(2017, 3, 10), QStringLiteral("K1"),
                                 QStringLiteral("S1"), true);
    }
};

} // namespace

TEST_F(ExportDocumentStore, ANewExportInvoiceIsStoredWithItsOwnFieldsAndAdvancesItsCounter)
{
    const QString number = proposed();
    EXPECT_TRUE(number.endsWith(QStringLiteral("/E"))) << number.toStdString();
    ExportDraft draft;
    draft.line(QStringLiteral("T1"), 3, 100).line(QStringLiteral("T2"), 2, 50);
    draft.sign->sellerPerson = QStringLiteral("Jan Kowalski");
    ASSERT_TRUE(draft.save(number, true));

    // The query names no number, so the single row found here also shows that just one export
    // invoice was written.
    QSqlQuery row(db());
    ASSERT_TRUE(row.exec(QStringLiteral(
        "SELECT WAGA, WARUNKI, JEZYK, WALUTA, KURS, BRUTTO, TERMIN_PL, FORMA_PL, IN_SPRZED, "
        "MIEJSCE_WYST, ID_SPRZEDAWCY2, ID_KONTRAHENTA FROM FAKTURY_EXPO")));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("12 kg"));
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("FCA Gdynia"));
    EXPECT_EQ(row.value(2).toInt(), 1);
    EXPECT_EQ(row.value(3).toString(), QStringLiteral("USD"));
    EXPECT_DOUBLE_EQ(row.value(4).toDouble(), 3.9);
    // 3 x 100 + 2 x 50 = 400, with no VAT on top.
    EXPECT_DOUBLE_EQ(row.value(5).toDouble(), 400);
    EXPECT_EQ(row.value(6).toString(), QStringLiteral("14 dni"));
    EXPECT_EQ(row.value(7).toString(), QStringLiteral("przelewem"));
    EXPECT_EQ(row.value(8).toString(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(row.value(9).toString(), QStringLiteral("Gdynia"));
    EXPECT_TRUE(row.value(10).isNull());
    EXPECT_EQ(row.value(11).toString(), QStringLiteral("K1"));
    EXPECT_FALSE(row.next());
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE_EXPO WHERE NR_F_EXPO = ? AND "
                                  "KODTARYFY = '8413 70' AND KRAJ = 'PL'"),
                   {number}),
              2);
    // An export invoice goes to its own tables and counter: FAKTURY stays empty and the ordinary
    // invoice counter stays at 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY")), 0);
    EXPECT_EQ(exportCounter(), 2);
    EXPECT_EQ(counter(CounterFamily::Invoice), 1);
    // 10 in stock less the 3 sold.
    EXPECT_DOUBLE_EQ(stock("T1"), 7);
    // The next proposal steps on past the stored number.
    EXPECT_NE(proposed(), number);
    EXPECT_TRUE(fakturaE::locate(number, false));
    EXPECT_FALSE(fakturaE::locate(number.toLower() + QStringLiteral("x"), false));
}

TEST_F(ExportDocumentStore, AnOverwriteAsksFirstRewritesTheLinesAndLeavesTheCounter)
{
    const QString number = QStringLiteral("1/03/2017/E");
    {
        // The first draft is released at the end of this block, so what follows meets the invoice
        // only as stored data.
        ExportDraft draft;
        draft.line(QStringLiteral("T1"), 3, 100).line(QStringLiteral("T2"), 2, 50);
        ASSERT_TRUE(draft.save(number, true));
    }
    ASSERT_EQ(exportCounter(), 2);
    ExportDraft changed;
    changed.line(QStringLiteral("T1"), 1, 70);

    // Answering No must leave the header and both lines as they were.
    m_world.env.presenter().queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(changed.save(number, true, QStringLiteral("3 kg")));
    EXPECT_TRUE(m_world.env.presenter().last().text.startsWith(
        QStringLiteral("Faktura o podanym numerze")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT WAGA FROM FAKTURY_EXPO")).toString(),
              QStringLiteral("12 kg"));
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE_EXPO")), 2);

    // With ask off the stored invoice is replaced without a question. Its two lines give way to
    // one, and the gross becomes 1 x 70.
    EXPECT_TRUE(changed.save(number, false, QStringLiteral("3 kg")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT WAGA FROM FAKTURY_EXPO")).toString(),
              QStringLiteral("3 kg"));
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE_EXPO")), 1);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BRUTTO FROM FAKTURY_EXPO")).toDouble(), 70);
    EXPECT_EQ(exportCounter(), 2);
    // Still 10 - 3 from the first save: an overwrite does not book the new quantity of 1, which
    // would have left 9.
    EXPECT_DOUBLE_EQ(stock("T1"), 7);
}

TEST_F(ExportDocumentStore, AWriteThatFailsIsReportedAndLeavesNothing)
{
    ExportDraft draft;
    draft.line(QStringLiteral("T1"), 3, 100);
    // WAGA holds 20 characters.
    EXPECT_FALSE(draft.save(QStringLiteral("1/03/2017/E"), true, QString(30, QLatin1Char('9'))));
    // The header, lines, counter and stock must all be as before the attempt, so a failure in one
    // write undoes the whole save.
    EXPECT_TRUE(shownTexts().contains(messageOf(62).text));
    EXPECT_EQ(rows(QStringLiteral("SELECT NR_F_EXPO FROM FAKTURY_EXPO")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE_EXPO")), 0);
    EXPECT_EQ(exportCounter(), 1);
    EXPECT_DOUBLE_EQ(stock("T1"), 10);
}
