/*
 * Saves foreign invoices and checks that they go to tables and a counter of their own while
 * drawing on the same stock as domestic ones. A draft is built for a country and variant, takes
 * its lines through chained calls, and is wrapped in a short-lived document for each save. The
 * tests follow a new invoice, the variant column across countries, an overwrite and a save that
 * fails halfway, and read the outcome back by SQL.
 */
#include "documentstore.h"

#include <documents/currency.h>
#include <documents/documentheader.h>
#include <documents/documentitems.h>
#include <documents/iforeigndocument.h>
#include <documents/iitem.h>
#include <documents/numeration.h>
#include <documents/signature.h>
#include <frame/messages.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

#include <QImage>

namespace {

// Supplies the print method that a concrete document needs and takes over the base constructors,
// so that saving can be tested without printing.
class StoredForeignInvoice : public IForeignDocument
{
public:
    using IForeignDocument::IForeignDocument;
    std::pair<bool, QString> print(int) override { return {false, QString()}; }
};

// A foreign invoice of one country as the issuing tab hands it over.
struct ForeignDraft
{
    documentItems items;
    Vendor *seller = new Vendor();
    Purchaser *buyer = new Purchaser();
    signature *sign = new signature();
    documentHeader *header = nullptr;

    // The tests use country 0 for a British, 1 for a German and 2 for an Irish invoice. The
    // variant goes into the field of its own country and the other field gets 0: (2, 1) sets
    // irelandVariant to 1 and vatVariant to 0. For a German invoice it is dropped.
    explicit ForeignDraft(int country, int variant = 0)
    {
        seller->load(QStringLiteral("S1"), false);
        buyer->load(QStringLiteral("K1"), false);
        const QDateTime at(QDate(2017, 1, 31), QTime(12, 0));
        header = new documentHeader(QStringLiteral("Gdynia"), QStringLiteral("przelewem"),
                                    QStringLiteral("14 dni"), at, at.addDays(14), at,
                                    QString(), QStringLiteral("Thank you"), QString(),
                                    QString(), QString());
        items.getCurrency().setCode(QStringLiteral("EUR"));
        items.getCurrency().setTable(QStringLiteral("12/A/NBP/2017"));
        items.getCurrency().setRate(4.3);
        items.types().kind = 31;
        items.types().foreignCountry = qint16(country);
        items.types().vatVariant = qint16(country == 0 ? variant : 0);
        items.types().irelandVariant = qint16(country == 2 ? variant : 0);
    }
    ~ForeignDraft()
    {
        seller->release();
        buyer->release();
        sign->release();
        header->release();
    }
    // Returns the draft so that calls can be chained. The totals are rebuilt after each line, so
    // the draft can be saved after any of them.
    ForeignDraft &line(const QString &ident, double quantity, double netUnit)
    {
        Iitem *item = items.newLine();
        item->setIdent(ident);
        item->setNazwa(ident + QStringLiteral(" goods"));
        item->setJm(QStringLiteral("szt."));
        item->setIlosc(quantity);
        item->setNettoJedn(netUnit);
        item->setVat(QStringLiteral("23"));
        items.addLine(item);
        items.buildVatRates(false);
        items.setRemaining(items.grossTotal(false));
        return *this;
    }
    bool save(const QString &number, bool ask)
    {
        StoredForeignInvoice document(number, &items, seller, buyer, sign, header);
        return document.save(ask);
    }
};

class ForeignDocumentStore : public DocumentStore
{
protected:
    int foreignCounter() { return counter(CounterFamily::Foreign); }
};

// The first test repeats this number inside its SQL text, so the two have to be changed together.
const QString number = QStringLiteral("1/01/2017/ZAG");

} // namespace

TEST_F(ForeignDocumentStore, ANewIrishInvoiceStoresCountryVariantLinesStockAndCounter)
{
    ForeignDraft draft(2, 1);
    // 3 x 10.00 plus 2 x 5.00 makes 40.00 net and 49.20 gross at 23%.
    draft.line(QStringLiteral("T1"), 3, 10.00).line(QStringLiteral("T2"), 2, 5.00);
    // Lines taken over from goods-issue notes still leave stock with the invoice.
    draft.items.setLoadedFromDocuments(true);
    // The mode decides which kind of remark counts, so it is set along with the text.
    draft.sign->remarksMode = signature::RemarksText;
    draft.sign->remarksText = QStringLiteral("Uwagi do faktury");
    draft.sign->sellerPerson = QStringLiteral("Jan Kowalski");
    ASSERT_TRUE(draft.save(number, true));

    QSqlQuery row(db());
    ASSERT_TRUE(row.exec(QStringLiteral(
        "SELECT KRAJ, ITYPGB, BRUTTO, NETTO, WALUTA, KURSZ, KURS, TERMIN_PL, FORMA_PL, "
        "DODATKOWYTEKST, UWAGI, IN_SPRZED, ZAPLACONA, LICZOD, ID_SPRZEDAWCY2, RABAT, "
        "NOTATKA FROM FAKTURY_ZAGR WHERE NR_FAKTURY = '1/01/2017/ZAG'")));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 2);
    EXPECT_EQ(row.value(1).toInt(), 1);
    EXPECT_DOUBLE_EQ(row.value(2).toDouble(), 49.20);
    EXPECT_DOUBLE_EQ(row.value(3).toDouble(), 40.00);
    EXPECT_EQ(row.value(4).toString(), QStringLiteral("EUR"));
    EXPECT_EQ(row.value(5).toString(), QStringLiteral("12/A/NBP/2017"));
    EXPECT_DOUBLE_EQ(row.value(6).toDouble(), 4.3);
    EXPECT_EQ(row.value(7).toString(), QStringLiteral("14 dni"));
    EXPECT_EQ(row.value(8).toString(), QStringLiteral("przelewem"));
    EXPECT_EQ(row.value(9).toString(), QStringLiteral("Thank you"));
    EXPECT_EQ(row.value(10).toString(), QStringLiteral("Uwagi do faktury"));
    EXPECT_EQ(row.value(11).toString(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(row.value(12).toInt(), 1);
    EXPECT_EQ(row.value(13).toString(), QStringLiteral("netto"));
    // Fields the draft does not fill must be stored as NULL, not as zero or empty text; the column
    // index is printed to show which one failed.
    for (int column : {14, 15, 16})
        EXPECT_TRUE(row.value(column).isNull()) << column;

    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE_ZAGR WHERE NR_FAKTURY = ?"),
                   {number}),
              2);
    // The domestic table must stay empty, or the invoice would be entered twice.
    EXPECT_EQ(rows(QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY")), 0);
    // 10 - 3 and 5 - 2. A domestic invoice with the same mark on its items would have left the
    // stock alone.
    EXPECT_DOUBLE_EQ(stock("T1"), 7);
    EXPECT_DOUBLE_EQ(stock("T2"), 3);
    EXPECT_EQ(foreignCounter(), 2);
    EXPECT_TRUE(IForeignDocument::locate(number, false));
    EXPECT_FALSE(IForeignDocument::locate(QStringLiteral("2/01/2017/ZAG"), false));
}

TEST_F(ForeignDocumentStore, AGermanInvoiceLeavesTheVariantAsItWas)
{
    {
        ForeignDraft german(1);
        german.line(QStringLiteral("T1"), 1, 10.00);
        ASSERT_TRUE(german.save(number, true));
    }
    // Saved as new, a German invoice has no variant to store, so the column is NULL and not 0.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT ITYPGB FROM FAKTURY_ZAGR")).isNull());

    {
        // Overwriting with a British invoice of variant 1 puts a value in the column, which the
        // next German save could disturb.
        ForeignDraft british(0, 1);
        british.line(QStringLiteral("T1"), 1, 10.00);
        ASSERT_TRUE(british.save(number, false));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT ITYPGB FROM FAKTURY_ZAGR")).toInt(), 1);

    ForeignDraft german(1);
    german.line(QStringLiteral("T1"), 1, 10.00);
    ASSERT_TRUE(german.save(number, false));
    EXPECT_EQ(scalar(QStringLiteral("SELECT KRAJ FROM FAKTURY_ZAGR")).toInt(), 1);
    // The country has changed but the old variant is still there, so a German save leaves this
    // column out instead of clearing it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ITYPGB FROM FAKTURY_ZAGR")).toInt(), 1);
}

TEST_F(ForeignDocumentStore, OverwritingAsksUnlessToldNotAndKeepsStockAndCounter)
{
    {
        ForeignDraft draft(0, 0);
        draft.line(QStringLiteral("T1"), 3, 10.00).line(QStringLiteral("T2"), 2, 5.00);
        ASSERT_TRUE(draft.save(number, true));
    }
    ForeignDraft changed(0, 0);
    changed.line(QStringLiteral("T1"), 1, 50.00);
    // A remarks picture is never stored with a foreign invoice.
    QImage logo(8, 4, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    logo.fill(Qt::red);
    changed.sign->setRemarksPicture(&logo);
    changed.sign->remarksMode = signature::RemarksPicture;

    m_world.env.presenter().queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(changed.save(number, true));
    // Compares just the start of the question, so the rest of its wording is left open.
    EXPECT_TRUE(m_world.env.presenter().last().text.startsWith(
        QStringLiteral("Faktura o podanym numerze")));
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE_ZAGR")), 2);

    // Removes the question answered above, so the count of 0 proves that saving with false asks
    // nothing.
    m_world.env.presenter().clear();
    EXPECT_TRUE(changed.save(number, false));
    // The image was declared after the draft and is destroyed before it, so the picture is taken
    // out of the signature while both still exist.
    changed.sign->setRemarksPicture(nullptr);
    EXPECT_EQ(m_world.env.presenter().count(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE_ZAGR")), 1);
    // The new version has one line, 1 x 50.00 net, which is 61.50 gross.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BRUTTO FROM FAKTURY_ZAGR")).toDouble(), 61.50);
    EXPECT_EQ(scalar(QStringLiteral("SELECT UWAGI FROM FAKTURY_ZAGR")).toString(), QString());
    EXPECT_TRUE(scalar(QStringLiteral("SELECT UWAGI_OBRAZ FROM FAKTURY_ZAGR")).isNull());
    EXPECT_EQ(foreignCounter(), 2);
    // Both figures still come from the first save, 10 - 3 and 5 - 2; the second version neither
    // takes stock again nor gives any back.
    EXPECT_DOUBLE_EQ(stock("T1"), 7);
    EXPECT_DOUBLE_EQ(stock("T2"), 3);
}

TEST_F(ForeignDocumentStore, AnInvoiceThatCannotBeWrittenLeavesNothing)
{
    ForeignDraft draft(0, 1);
    draft.line(QStringLiteral("T1"), 3, 10.00);
    // NAZWA holds 1000 characters.
    Iitem *tooLong = draft.items.newLine();
    // This line is filled by hand because the draft's own method makes the name from the ident.
    // The valid T1 line comes before it, so the save fails with work already begun.
    tooLong->setNazwa(QString(1200, QLatin1Char('x')));
    tooLong->setIlosc(1);
    tooLong->setNettoJedn(1);
    tooLong->setVat(QStringLiteral("23"));
    draft.items.addLine(tooLong);
    draft.items.buildVatRates(false);
    EXPECT_FALSE(draft.save(number, true));
    EXPECT_TRUE(shownTexts().contains(messageOf(62).text));
    EXPECT_EQ(rows(QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY_ZAGR")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE_ZAGR")), 0);
    // Counter and stock must be undone with the rows: 1 and 10, not 2 and 7.
    EXPECT_EQ(foreignCounter(), 1);
    EXPECT_DOUBLE_EQ(stock("T1"), 10);
}
