/*
 * Saves pro forma bills and purchase invoices into a test database and checks what the save leaves
 * behind: header row, lines, counter and stock. A pro forma moves its own counter and no stock,
 * while a new purchase invoice adds its quantities to stock. Saving under an existing number
 * replaces the document without moving counter or stock again, and a failed save leaves no rows.
 * Drafts supply the parts of a document, and answers to questions are queued in the message
 * presenter before the save that asks them.
 */
#include "documentstore.h"

#include <documents/currency.h>
#include <documents/documentheader.h>
#include <documents/documentitems.h>
#include <documents/fakturaproforma.h>
#include <documents/fakturazak.h>
#include <documents/iitem.h>
#include <documents/numeration.h>
#include <documents/signature.h>
#include <frame/messages.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <support/texts.h>

#include <QDir>
#include <QImage>

namespace {

// A document of one kind with the parts the issuing tab would hand over.
struct Draft
{
    documentItems items;
    // The draft owns these four objects and gives them up in its destructor. It must not be
    // copied, since a copy would release the same pointers a second time.
    Vendor *seller = new Vendor();
    Purchaser *buyer = new Purchaser();
    signature *sign = new signature();
    documentHeader *header = nullptr;

    // Loads seller S1 and buyer K1, so both have to be in the register before a draft is made. The
    // dates are fixed to 31 January 2017, with payment due seven days later, which keeps the
    // results independent of the day of the run.
    Draft(int kind, bool proForma, const QString &registration = QString())
    {
        seller->load(QStringLiteral("S1"), false);
        buyer->load(QStringLiteral("K1"), false);
        const QDateTime at(QDate(2017, 1, 31), QTime(12, 0));
        header = new documentHeader(u("Kraków"), u("przelewem"), u("7 Dni"), at, at.addDays(7),
                                    at, u("ZAM/1"), QString(), u("zakup towaru"), u("10"),
                                    registration);
        items.getCurrency().setCode(QStringLiteral("PLN"));
        items.types().kind = qint16(kind);
        items.types().proForma = proForma;
    }
    ~Draft()
    {
        seller->release();
        buyer->release();
        sign->release();
        header->release();
    }
    // Adds one line at 23% VAT and returns the draft itself, so that calls can be chained.
    Draft &line(const QString &ident, const QString &name, double quantity, double netUnit,
                const QString &unit = QStringLiteral("szt."))
    {
        Iitem *item = items.newLine();
        item->setIdent(ident);
        item->setNazwa(name);
        item->setOpis(name + QStringLiteral(" - opis"));
        item->setJm(unit);
        item->setIlosc(quantity);
        item->setNettoJedn(netUnit);
        item->setVat(QStringLiteral("23"));
        items.addLine(item);
        // Rates and the remaining amount are worked out again after each line, in this order, so
        // the draft can be saved after any number of calls. The whole gross total is left as
        // remaining.
        items.buildVatRates(false);
        items.setRemaining(items.grossTotal(false));
        return *this;
    }
    bool saveProForma(const QString &number, bool ask, const QString &waga = QString(),
                      const QString &warunki = QString())
    {
        // The document lives for this one save and borrows the draft's parts. The same draft can
        // therefore be saved again under another number.
        fakturaProForma document(number, &items, seller, buyer, sign, header, nullptr, waga,
                                 warunki);
        return document.save(ask);
    }
    bool savePurchase(const QString &number, bool ask)
    {
        // A purchase invoice is built without a signature, weight or terms; the rest works as for
        // a pro forma.
        fakturaZak document(number, &items, seller, buyer, header);
        return document.save(ask);
    }
};

class StorageDocuments : public DocumentStore
{
protected:
    void SetUp() override
    {
        DocumentStore::SetUp();
        // Gives the purchase counter a known start, so that one saved invoice must bring it to 2.
        exec(QStringLiteral("UPDATE NUMERACJE SET NR_ZAK = 1"));
    }
};

const QString proNumber = QStringLiteral("1/01/2017/pro");

} // namespace

TEST_F(StorageDocuments, AProFormaBillIsStoredApartWithItsOwnCounterAndNoStockChange)
{
    Draft draft(4, true);
    draft.line(QStringLiteral("T1"), QStringLiteral("Kabel"), 3, 10.00)
        .line(QStringLiteral("T2"), QStringLiteral("Wtyk"), 2, 5.00);
    // Weight and terms are passed on purpose although kind 4 is not an export bill; the checks
    // below expect both columns to stay NULL.
    ASSERT_TRUE(draft.saveProForma(proNumber, true, u("5 kg"), u("EXW")));

    QSqlQuery row(db());
    ASSERT_TRUE(row.exec(QStringLiteral(
        "SELECT RODZAJ, BRUTTO, NETTO, WALUTA, ZAPLACONA, TERMIN_PL, ID_KONTRAHENTA, WAGA, "
        "WARUNKI, UWAGI, ID_SPRZEDAWCY2, LICZOD FROM FAKTURY_PROFORMA WHERE "
        "NR_F_PROFORMA = '1/01/2017/pro'")));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 4);
    // Net is 3 x 10 + 2 x 5 = 40.00, and 23% VAT brings the gross to 49.20.
    EXPECT_DOUBLE_EQ(row.value(1).toDouble(), 49.20);
    EXPECT_DOUBLE_EQ(row.value(2).toDouble(), 40.00);
    // The currency code PLN is stored as its sign, and the term "7 Dni" further down in lower
    // case.
    EXPECT_EQ(row.value(3).toString(), u("zł"));
    EXPECT_EQ(row.value(4).toInt(), 1);
    EXPECT_EQ(row.value(5).toString(), u("7 dni"));
    EXPECT_EQ(row.value(6).toString(), u("K1"));
    // Weight and terms belong to export pro formas only.
    EXPECT_TRUE(row.value(7).isNull());
    EXPECT_TRUE(row.value(8).isNull());
    EXPECT_EQ(row.value(9).toString(), QString());
    EXPECT_TRUE(row.value(10).isNull());
    EXPECT_EQ(row.value(11).toString(), u("netto"));

    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE_PROFORMA WHERE NR_F_PROFORMA = ?"),
                   {proNumber}),
              2);
    // The invoice tables and the invoice counter must stay untouched, and the stock keeps its
    // starting values of 10 and 5 although the lines name stocked goods.
    EXPECT_EQ(rows(QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT NR_FAKTURY FROM WYST_POZYCJE")), 0);
    EXPECT_EQ(counter(CounterFamily::ProForma), 2);
    EXPECT_EQ(counter(CounterFamily::Invoice), 1);
    EXPECT_DOUBLE_EQ(stock("T1"), 10);
    EXPECT_DOUBLE_EQ(stock("T2"), 5);
    EXPECT_TRUE(fakturaProForma::locate(proNumber, false));
    // The lookups are separate too: a pro forma number is not found among the invoices.
    EXPECT_FALSE(IFaktura::locate(proNumber, false));

    // Printing goes through the bill's printout: the storage class prints nothing.
    fakturaProForma document(proNumber, &draft.items, draft.seller, draft.buyer, draft.sign,
                             draft.header, nullptr, QString(), QString());
    for (int mode = 0; mode <= 3; ++mode)
        EXPECT_EQ(document.print(mode), std::make_pair(false, QString())) << mode;
}

TEST_F(StorageDocuments, OverwritingAProFormaAsksReplacesItsLinesAndKeepsTheCounter)
{
    {
        // The first draft lives in its own block, so it is gone before the second one is made and
        // the overwrite can rely on stored data alone.
        Draft draft(4, true);
        draft.line(QStringLiteral("T1"), QStringLiteral("Kabel"), 3, 10.00)
            .line(QStringLiteral("T2"), QStringLiteral("Wtyk"), 2, 5.00);
        ASSERT_TRUE(draft.saveProForma(proNumber, true));
    }
    Draft changed(4, true);
    changed.line(QStringLiteral("T1"), QStringLiteral("Kabel"), 1, 50.00);

    // The answer has to be queued before the save that asks. No makes save return false and leaves
    // the two old lines in place.
    m_world.env.presenter().queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(changed.saveProForma(proNumber, true));
    EXPECT_TRUE(m_world.env.presenter().last().text.startsWith(u("Faktura o podanym numerze")));
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE_PROFORMA")), 2);

    // Clearing the presenter lets the count of 0 below prove that a save with ask set to false
    // overwrites without a question.
    m_world.env.presenter().clear();
    EXPECT_TRUE(changed.saveProForma(proNumber, false));
    EXPECT_EQ(m_world.env.presenter().count(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE_PROFORMA")), 1);
    // The header is replaced along with the lines: 50.00 net gives 61.50 gross. The counter stays
    // at 2, where the first save put it.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BRUTTO FROM FAKTURY_PROFORMA")).toDouble(),
                     61.50);
    EXPECT_EQ(counter(CounterFamily::ProForma), 2);
    EXPECT_DOUBLE_EQ(stock("T1"), 10);
}

TEST_F(StorageDocuments, AnExportProFormaKeepsWeightTermsAndItsRemarksPicture)
{
    // Kind 12 is the export bill, for which weight and terms are stored. The line has no ident, so
    // it refers to no stock item.
    Draft draft(12, true);
    draft.line(QString(), QStringLiteral("Maszyna"), 1, 1000.00);
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    draft.sign->setRemarksPicture(&logo);
    draft.sign->remarksMode = signature::RemarksPicture;
    ASSERT_TRUE(draft.saveProForma(QStringLiteral("1/01/2017/pro"), true, u("120 kg"),
                                   u("DAP Berlin")));
    // logo is declared after the draft and is destroyed before it, so the picture is taken out of
    // the signature while the image still exists.
    draft.sign->setRemarksPicture(nullptr);

    QSqlQuery row(db());
    ASSERT_TRUE(row.exec(QStringLiteral(
        "SELECT RODZAJ, WAGA, WARUNKI, UWAGI, UWAGI_OBRAZ FROM FAKTURY_PROFORMA")));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 12);
    EXPECT_EQ(row.value(1).toString(), u("120 kg"));
    EXPECT_EQ(row.value(2).toString(), u("DAP Berlin"));
    // In picture mode the remarks column holds a fixed text, and the image goes into UWAGI_OBRAZ
    // as bytes that QImage can load again.
    EXPECT_EQ(row.value(3).toString(), u("Wczytano logo"));
    QImage stored;
    EXPECT_TRUE(stored.loadFromData(row.value(4).toByteArray()));
    EXPECT_EQ(stored.size(), QSize(8, 4));
}

TEST_F(StorageDocuments, OnlyTheServiceEditionsStoreTheRegistrationOfAProForma)
{
    for (int edition : {1, 2, 3}) {
        // The edition is set before the draft is built and saved. It also becomes the first part
        // of the number, so the three bills do not overwrite one another.
        m_world.setEdition(edition);
        Draft draft(0, true, QStringLiteral("KR 12345"));
        draft.line(QString(), QStringLiteral("Przegląd"), 1, 100.00);
        const QString number = QStringLiteral("%1/01/2017/pro").arg(edition);
        ASSERT_TRUE(draft.saveProForma(number, true)) << edition;
        // The registration is stored in SP_WYSYLKI. Edition 1 leaves that column without a value,
        // and editions 2 and 3 keep "KR 12345".
        EXPECT_EQ(scalar(QStringLiteral("SELECT SP_WYSYLKI FROM FAKTURY_PROFORMA WHERE "
                                        "NR_F_PROFORMA = ?"),
                         {number})
                      .toString(),
                  edition == 1 ? QString() : QStringLiteral("KR 12345"))
            << edition;
    }
}

TEST_F(StorageDocuments, AProFormaThatCannotBeWrittenLeavesNothingAndSaysSo)
{
    Draft draft(4, true);
    // JM holds 10 characters: the second line cannot be written.
    draft.line(QStringLiteral("T1"), QStringLiteral("Kabel"), 3, 10.00)
        .line(QStringLiteral("T2"), QStringLiteral("Wtyk"), 2, 5.00,
              QStringLiteral("opakowanie zbiorcze"));
    // The first line is valid and the second is not, so a save that stopped halfway would leave a
    // header or one line behind. Both tables must be empty and the counter still at 1.
    EXPECT_FALSE(draft.saveProForma(proNumber, true));
    EXPECT_TRUE(shownTexts().contains(messageOf(62).text));
    EXPECT_EQ(rows(QStringLiteral("SELECT NR_F_PROFORMA FROM FAKTURY_PROFORMA")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE_PROFORMA")), 0);
    EXPECT_EQ(counter(CounterFamily::ProForma), 1);
}

TEST_F(StorageDocuments, ANewPurchaseInvoiceAddsStockAndAnOverwriteChangesNone)
{
    // A purchase invoice carries a number given by the caller, while the purchase counter still
    // advances with the save.
    const QString number = QStringLiteral("FV 17/2017");
    {
        Draft draft(11, false);
        draft.line(QStringLiteral("T1"), QStringLiteral("Kabel"), 3, 10.00)
            .line(QStringLiteral("T2"), QStringLiteral("Wtyk"), 2, 5.00);
        ASSERT_TRUE(draft.savePurchase(number, true));
    }
    QSqlQuery row(db());
    ASSERT_TRUE(row.exec(QStringLiteral(
        "SELECT RODZAJ, BRUTTO, WALUTA, ZDARZENIE, KOL, ZAMOWIENIE, ID_SPRZEDAWCY, "
        "ID_KONTRAHENTA FROM ZAKUPOWE")));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 11);
    EXPECT_DOUBLE_EQ(row.value(1).toDouble(), 49.20);
    EXPECT_EQ(row.value(2).toString(), u("zł"));
    EXPECT_EQ(row.value(3).toString(), u("zakup towaru"));
    EXPECT_EQ(row.value(4).toString(), u("10"));
    EXPECT_EQ(row.value(5).toString(), u("ZAM/1"));
    EXPECT_EQ(row.value(6).toString(), u("S1"));
    EXPECT_EQ(row.value(7).toString(), u("K1"));
    // Purchase lines keep neither descriptions nor the issue mark.
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM POZYCJE_ZAK WHERE NR_FAKTURY = ? AND "
                                  "OPIS IS NULL AND WYDANO IS NULL"),
                   {number}),
              2);
    // Purchased goods come in: 10 + 3 = 13 and 5 + 2 = 7.
    EXPECT_DOUBLE_EQ(stock("T1"), 13);
    EXPECT_DOUBLE_EQ(stock("T2"), 7);
    EXPECT_EQ(counter(CounterFamily::Purchase), 2);
    EXPECT_TRUE(IReversedInvoice::locate(number, false));

    // Fills the second seller and buyer ids by hand, so that the last check can show that an
    // overwrite clears them.
    exec(QStringLiteral("UPDATE ZAKUPOWE SET ID_SPRZEDAWCY2 = 'S0', ID_KONTRAHENTA2 = 'K0'"));
    Draft changed(11, false);
    changed.line(QStringLiteral("T1"), QStringLiteral("Kabel"), 5, 10.00);
    m_world.env.presenter().queueAnswer(MessageAnswer::Yes);
    ASSERT_TRUE(changed.savePurchase(number, true));
    EXPECT_TRUE(m_world.env.presenter().last().text.startsWith(u("Faktura o podanym numerze")));
    // The new version has 5 pieces of T1 and no T2, yet the stock stays at 13 and 7: an overwrite
    // neither adds the new quantities nor takes back the old ones.
    EXPECT_DOUBLE_EQ(stock("T1"), 13);
    EXPECT_DOUBLE_EQ(stock("T2"), 7);
    EXPECT_EQ(counter(CounterFamily::Purchase), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM POZYCJE_ZAK WHERE NR_FAKTURY = ?"), {number}),
              1);
    EXPECT_EQ(rows(QStringLiteral("SELECT NR_FAKTURY FROM ZAKUPOWE WHERE "
                                  "ID_SPRZEDAWCY2 IS NULL AND ID_KONTRAHENTA2 IS NULL")),
              1);
}

TEST_F(StorageDocuments, APurchaseInvoiceWritesNoFileAndNeedsItsSupplier)
{
    Draft draft(11, false);
    draft.line(QStringLiteral("T1"), QStringLiteral("Kabel"), 3, 10.00);
    fakturaZak document(QStringLiteral("FV 1"), &draft.items, draft.seller, draft.buyer,
                        draft.header);
    // The file list is taken before the print calls, so the comparison does not depend on what the
    // test environment put there.
    const QStringList before = QDir(m_world.env.root()).entryList(QDir::Files);
    for (int mode = 0; mode <= 3; ++mode)
        EXPECT_EQ(document.print(mode), std::make_pair(false, QString())) << mode;
    EXPECT_EQ(QDir(m_world.env.root()).entryList(QDir::Files), before);

    // The supplier was removed from the register meanwhile.
    exec(QStringLiteral("DELETE FROM KONTRAHENCI"));
    Draft &unknown = draft;
    EXPECT_FALSE(unknown.savePurchase(QStringLiteral("FV 2"), true));
    EXPECT_TRUE(shownTexts().contains(messageOf(78).text));
    EXPECT_EQ(rows(QStringLiteral("SELECT NR_FAKTURY FROM ZAKUPOWE")), 0);
    // The refused save must not have added the 3 pieces, so T1 is still at its starting 10.
    EXPECT_DOUBLE_EQ(stock("T1"), 10);
}
