// A document's own figures — its tab, its stored rows, its printout, its mail — each VAT
// and each line value rounded once, half away from zero, from the exact amounts, and a
// stored document read back as it was stored.
#include "issuingwindowfixture.h"
#include "storedrows.h"
#include "loopbackmailaccount.h"
#include "whenmodal.h"
#include "../printing/pdftext.h"

#include <frame/amounts.h>
#include <frame/ui/tformmailserviceconfig.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlRecord>

namespace {

// The invoicing edition's window; a mail account on a loopback server for the mailing
// road.
class DocumentFiguresTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        prepareData();
        ASSERT_TRUE(account.start());
        mailService = &account.service;
        openWindow(0);
    }
    void pickBasis(const QString &basis)
    {
        auto *box = find<QComboBox>("Liczod");
        const int index = box->findText(basis, Qt::MatchFixedString);
        ASSERT_GE(index, 0) << basis.toStdString();
        box->setCurrentIndex(index);
        emit box->textActivated(box->itemText(index));
        ASSERT_EQ(form->issuingTab()->calculationBasisText(), basis);
    }
    // A line typed into the grid: the unit price into the basis' price cell.
    void typeLine(const QString &name, const char *quantity, const char *price, const char *rate)
    {
        find<QToolButton>("btnDodajPoz")->click();
        const int row = page->positionsGrid()->model()->rowCount() - 1;
        typeIntoCell(row, "NAZWA", name);
        typeIntoCell(row, "ILOSC", QLatin1String(quantity));
        typeIntoVatCell(row, QLatin1String(rate));
        const bool gross = form->issuingTab()->calculationBasisText() == QLatin1String("brutto");
        typeIntoCell(row, gross ? "BRUTTO_JEDN" : "NETTO_JEDN", QLatin1String(price));
    }
    void forAcme() { emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME")); }
    // "NETTO WARTOSCVAT BRUTTO" of the stored invoice, two places each.
    QString storedTotals(const QString &number)
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(QStringLiteral(
                "SELECT NETTO, WARTOSCVAT, BRUTTO FROM FAKTURY WHERE NR_FAKTURY = ?"));
        query.addBindValue(number);
        if (!query.exec() || !query.next())
            return QStringLiteral("<none>");
        return QStringLiteral("%1 %2 %3")
                .arg(formatAmount(query.value(0).toDouble(), 2),
                     formatAmount(query.value(1).toDouble(), 2),
                     formatAmount(query.value(2).toDouble(), 2));
    }
    // Every column of the invoices and their lines, for an unchanged save.
    QStringList storedRows()
    {
        return ::storedRows(data.module()->mainDatabase(),
                            {"SELECT * FROM FAKTURY ORDER BY NR_FAKTURY",
                             "SELECT * FROM WYST_POZYCJE ORDER BY NR_FAKTURY, LP"});
    }
    // The text of the only invoice PDF of the number, which is removed afterwards.
    QString takePdf(const QString &number)
    {
        QString prefix = QStringLiteral("Faktura_") + number;
        prefix.replace(QLatin1Char('/'), QLatin1Char('_'));
        const QStringList files =
                QDir(env.root()).entryList({prefix + QStringLiteral("_*.pdf")}, QDir::Files);
        EXPECT_EQ(files.size(), 1) << QDir(env.root()).entryList().join(' ').toStdString();
        if (files.size() != 1)
            return QString();
        const QString text = pdfText(env.path(files.first())).simplified();
        QFile::remove(env.path(files.first()));
        return text;
    }
    static bool paysInZloty(const QString &text, const char *amount)
    {
        return text.contains(QRegularExpression(
                QStringLiteral("Do zapłaty:?\\s*%1\\s*zł").arg(QLatin1String(amount))));
    }
    // "Popraw dokument" on the register's row of the number.
    void loadStored(const QString &number)
    {
        showPage(PageFaktury);
        QTableView *grid = find<QTableView>("dbgrdFaktury0");
        int row = -1;
        for (int i = 0; i < grid->model()->rowCount(); ++i) {
            if (grid->model()->index(i, 0).data().toString() == number)
                row = i;
        }
        ASSERT_GE(row, 0) << number.toStdString();
        clickRow(grid, row);
        clickTool("btnWczytajFakture");
        ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    }

    LoopbackMailAccount account;
};

} // namespace

// 599,09 gross at 23 % holds 112,02496 of VAT: 112,02, not 112,03 (a rounding to four
// places first); the net is 487,07 on the tab, in the header and on the invoice.
TEST_F(DocumentFiguresTest, AGrossBasisVatIsRoundedOnceOnTheTabInTheHeaderAndOnTheInvoice)
{
    pickBasis(QStringLiteral("brutto"));
    forAcme();
    typeLine(QStringLiteral("Serwis"), "1", "599,09", "23");
    EXPECT_EQ(shown("ED_VAT"), QStringLiteral("112,02"));
    EXPECT_EQ(shown("ED_Netto"), QStringLiteral("487,07"));
    const QString number = shown("edtWystawNumerDokumentu");
    press("sbtnDrukujPDF");
    EXPECT_EQ(storedTotals(number), QStringLiteral("487,07 112,02 599,09"));
    const QString text = takePdf(number);
    for (const char *figure : {"487,07", "112,02"})
        EXPECT_TRUE(text.contains(QLatin1String(figure))) << figure << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("112,03"))) << text.toStdString();
    EXPECT_TRUE(paysInZloty(text, "599,09")) << text.toStdString();
}

// On the net basis, 100,23 at 6,5 % is 6,51495 of VAT and 201,37 at 13,5 % 27,18495:
// 6,51 and 27,18, so 33,69 of VAT and 335,29 to pay.
TEST_F(DocumentFiguresTest, ANetBasisVatIsRoundedOnceOnTheInvoice)
{
    forAcme();
    typeLine(QStringLiteral("Książki"), "1", "100,23", "6,5");
    typeLine(QStringLiteral("Usługa"), "1", "201,37", "13,5");
    EXPECT_EQ(shown("ED_VAT"), QStringLiteral("33,69"));
    const QString number = shown("edtWystawNumerDokumentu");
    press("sbtnDrukujPDF");
    EXPECT_EQ(storedTotals(number), QStringLiteral("301,60 33,69 335,29"));
    const QString text = takePdf(number);
    for (const char *figure : {"6,51", "27,18", "33,69"})
        EXPECT_TRUE(text.contains(QLatin1String(figure))) << figure << "\n" << text.toStdString();
    EXPECT_TRUE(paysInZloty(text, "335,29")) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("trzysta trzydzieści pięć zł 29/100")))
            << text.toStdString();
}

// Eight lines on the gross basis whose unit prices have more places than the grid shows
// (3 x 33,3333 is 100,00, 12 x 1,0049 is 12,06): stored at 175,20, loaded back with
// "Popraw dokument", saved unchanged and printed, they stay 175,20. A stored invoice of
// the first four (144,77) is printed and mailed from the register at 144,77.
TEST_F(DocumentFiguresTest, AStoredInvoiceComesBackSavesAndPrintsAsItWasStored)
{
    pickBasis(QStringLiteral("brutto"));
    forAcme();
    const struct
    {
        const char *quantity;
        const char *price;
    } lines[] = {{"3", "10,125"}, {"3", "33,3333"}, {"7", "0,333"}, {"12", "1,0049"},
                 {"2", "10,125"}, {"3", "0,005"},   {"0,001", "33,33"}, {"1", "10,125"}};
    for (int i = 0; i < 8; ++i)
        typeLine(QStringLiteral("Pozycja %1").arg(i + 1), lines[i].quantity, lines[i].price, "23");
    EXPECT_EQ(shown("ED_Brutto"), QStringLiteral("175,20"));
    const QString number = shown("edtWystawNumerDokumentu");
    press("btnZapisz");
    ASSERT_EQ(storedTotals(number).section(QLatin1Char(' '), 2), QStringLiteral("175,20"))
            << env.presenter().last().text.toStdString();
    const QStringList stored = storedRows();

    press("btnNowa");
    loadStored(number);
    EXPECT_EQ(shown("ED_Brutto"), QStringLiteral("175,20"));
    press("btnZapisz");
    EXPECT_EQ(storedRows(), stored);
    // "PDF" saves the loaded invoice first.
    loadStored(number);
    press("sbtnDrukujPDF");
    EXPECT_EQ(storedRows(), stored);
    EXPECT_TRUE(paysInZloty(takePdf(number), "175,20"));

    // A stored invoice of the first four lines, printed and mailed from its register.
    press("btnNowa");
    forAcme();
    for (int i = 0; i < 4; ++i)
        typeLine(QStringLiteral("Pozycja %1").arg(i + 1), lines[i].quantity, lines[i].price, "23");
    const QString four = shown("edtWystawNumerDokumentu");
    press("btnZapisz");
    ASSERT_EQ(storedTotals(four).section(QLatin1Char(' '), 2), QStringLiteral("144,77"));
    press("btnNowa");

    showPage(PageFaktury);
    QTableView *grid = find<QTableView>("dbgrdFaktury0");
    int row = -1;
    for (int i = 0; i < grid->model()->rowCount(); ++i) {
        if (grid->model()->index(i, 0).data().toString() == four)
            row = i;
    }
    ASSERT_GE(row, 0);
    clickRow(grid, row);
    clickTool("btnPDFArchiveDocument");
    const QString printed = takePdf(four);
    EXPECT_TRUE(paysInZloty(printed, "144,77")) << printed.toStdString();

    clickRow(grid, row);
    whenModal<TFormMailServiceConfig>(
            [&](TFormMailServiceConfig *dialog) { account.sendThrough(dialog); });
    clickTool("btnEmailArchiveDocument");
    const QList<QJsonObject> mails = account.server.mails();
    ASSERT_EQ(mails.size(), 1) << env.presenter().last().text.toStdString();
    const QJsonArray attachments = mails.first()[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(attachments.size(), 1);
    const QString mailed =
            pdfText(attachments.first()[QStringLiteral("path")].toString()).simplified();
    EXPECT_TRUE(paysInZloty(mailed, "144,77")) << mailed.toStdString();
    EXPECT_EQ(storedTotals(four).section(QLatin1Char(' '), 2), QStringLiteral("144,77"));
}

// On the gross basis the invoice states each line's gross unit price as the seller typed
// it, a line of no quantity and equal prices on several lines included, in place of the
// net one (net over quantity: 20,00, 10,04, 5,79, 0,00, 81,30 and 8,23 or 8,24): saved
// and printed, and printed again from the stored invoice.
TEST_F(DocumentFiguresTest, TheInvoiceStatesTheGrossUnitPricesTypedOnTheGrossBasis)
{
    pickBasis(QStringLiteral("brutto"));
    forAcme();
    const struct
    {
        const char *name, *quantity, *price, *printed;
    } lines[] = {{"Tusz", "0,001", "33,3333", "33,33"},   {"Wkład", "-2,5", "12,34567", "12,35"},
                 {"Klej", "1,5", "7,12345", "7,12"},      {"Serwis", "0", "1000", "1 000,00"},
                 {"Papier", "1", "100", "100,00"},        {"Zszywki", "1", "10,125", "10,13"},
                 {"Spinacze", "3", "10,125", "10,13"},    {"Gumki", "7", "10,125", "10,13"}};
    for (const auto &line : lines)
        typeLine(QString::fromUtf8(line.name), line.quantity, line.price, "23");
    const QString number = shown("edtWystawNumerDokumentu");
    press("sbtnDrukujPDF");
    const auto expectTypedPrices = [&](const QString &text) {
        EXPECT_TRUE(text.contains(QStringLiteral("Cena brutto"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Cena netto"))) << text.toStdString();
        for (const auto &line : lines) {
            // The line's name, its quantity and unit, then its unit price.
            const QRegularExpression row(QStringLiteral("%1 %2 \\S+ %3 ")
                                                 .arg(QString::fromUtf8(line.name),
                                                      QLatin1String(line.quantity),
                                                      QLatin1String(line.printed)));
            EXPECT_TRUE(text.contains(row)) << line.name << "\n" << text.toStdString();
        }
    };
    expectTypedPrices(takePdf(number));
    press("btnNowa");
    loadStored(number);
    press("sbtnDrukujPDF");
    expectTypedPrices(takePdf(number));
}
