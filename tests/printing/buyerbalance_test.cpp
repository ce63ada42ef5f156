#include "printoutworld.h"
#include "../masterdata/vendorbuilder.h"

#include <scaffolding/temporarydatamodule.h>
#include <documents/currency.h>
#include <documents/documentheader.h>
#include <documents/documentitems.h>
#include <documents/documenttypes.h>
#include <documents/ifaktura.h>
#include <documents/iitem.h>
#include <documents/printsettings.h>
#include <documents/signature.h>
#include <frame/amounts.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <printing/faktura.h>
#include <printing/report.h>
#include <printing/reportoutput.h>

#include <QSqlQuery>

#include <functional>

#include <gtest/gtest.h>

// The buyer's balance printed on an invoice ("drukuj aktualne saldo na
// fakturach VAT") over invoices in forints quoted per 100 and in złoty.

namespace {

class StoredInvoice : public IFaktura
{
public:
    using IFaktura::IFaktura;
    std::pair<bool, QString> print(int) override { return {false, QString()}; }
};

// faktura with the report it fills, for reading the prepared pages.
class BalanceFaktura : public faktura
{
public:
    using faktura::faktura;

    std::unique_ptr<Report> prepared()
    {
        auto report = getFormReports()->getReport(0);
        setColumns(report.get(), columnFlags(data().items->types().vatProcedure,
                                             *getPrintSettings()));
        setVariables(*report);
        fillDatasets(*getFormReports());
        getFormReports()->outputReport(ReportPrepareOnly, report.get(), QStringLiteral("x"));
        report->prepare();
        return report;
    }
};

class BuyerBalanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid()) << data.error().toStdString();
        ASSERT_TRUE(storeSellers({"FIRMA"}));
        Purchaser *buyer = new Purchaser(
            QStringLiteral("ACME"), QStringLiteral("526-000-12-46"),
            Address(QStringLiteral("Polna"), QStringLiteral("5"), QString(),
                    QStringLiteral("00-950"), QStringLiteral("Warszawa"),
                    QStringLiteral("Polska"), QStringLiteral("PL")),
            IdentityCard(), QString(), QStringLiteral("ACME Sp. z o.o."), QString(), QString(),
            QString(), QString(), QString(), QString(), 0, QString(), QString(), QString(),
            QString(), QString(), QString(), QString(), QString(), QString(), QString(),
            QString(), QString(), QString(), QString(), QString());
        ASSERT_TRUE(buyer->insert());
        buyer->release();
    }

    // An unpaid exempt invoice of one line for ACME, saved with or without the
    // balance; `units` 100 with the forints' quote.
    bool store(const QString &number, const char *code, double quote, int units, double amount,
               bool showBalance)
    {
        documentItems items;
        items.types().kind = 0;
        currency &money = items.getCurrency();
        money.setCode(QString::fromUtf8(code));
        money.setRate(quote);
        money.setMultiplier(units);
        Iitem *line = items.newLine();
        line->setNazwa(QStringLiteral("Szkolenie"));
        line->setJm(QStringLiteral("szt."));
        line->setIlosc(1);
        line->setNettoJedn(amount);
        line->setVat(QStringLiteral("zw."));
        items.addLine(line);
        items.buildVatRates(false);
        items.setRemaining(items.grossTotal(false));
        return withInvoice(number, items, showBalance, [](StoredInvoice &invoice) {
                   return invoice.save(false) ? 1.0 : 0.0;
               }) != 0;
    }

    // What `use` answers of an invoice of ACME of 1 March with the items.
    double withInvoice(const QString &number, documentItems &items, bool showBalance,
                       const std::function<double(StoredInvoice &)> &use)
    {
        Vendor *seller = new Vendor();
        Purchaser *buyer = new Purchaser();
        signature *sign = new signature();
        seller->load(QStringLiteral("FIRMA"), false);
        buyer->load(QStringLiteral("ACME"), false);
        const QDateTime at(QDate(2017, 3, 1), QTime(12, 0));
        documentHeader *header = new documentHeader(
            QStringLiteral("Łódź"), QStringLiteral("przelew"), QStringLiteral("14 dni"), at,
            at.addDays(14), at, QString(), QString(), QString(), QString(), QString());
        StoredInvoice invoice(number, &items, seller, buyer, sign, header, nullptr, showBalance);
        const double result = use(invoice);
        seller->release();
        buyer->release();
        sign->release();
        header->release();
        return result;
    }

    double storedBalance(const QString &number)
    {
        QSqlQuery q(data.module()->mainDatabase());
        q.prepare(QStringLiteral("SELECT SALDO FROM FAKTURY WHERE NR_FAKTURY = ?"));
        q.addBindValue(number);
        return q.exec() && q.next() ? q.value(0).toDouble() : -1;
    }

    // The balance line of the invoice's printout, with the balance the
    // stored invoice gives its printout.
    QString printedLine(const QString &number)
    {
        documentItems items;
        items.getCurrency().setCode(QStringLiteral("HUF"));
        const double balance = withInvoice(number, items, true, [](StoredInvoice &invoice) {
            return invoice.buyerBalance();
        });
        PrintoutData printout = world.data(number, QStringLiteral("ACME Sp. z o.o."));
        printout.showBalance = true;
        printout.balance = balance;
        auto report = BalanceFaktura(printout).prepared();
        for (const QString &line : reportTextDump(report->pages()).split(QLatin1Char('\n'))) {
            const int at = line.indexOf(QStringLiteral("Saldo na dzień"));
            if (at >= 0)
                return line.mid(at).section(QLatin1Char('|'), 0, 0);
        }
        return QString();
    }

    PrintoutWorld world;
    TemporaryDataModule data;
};

} // namespace

TEST_F(BuyerBalanceTest, balanceConvertsEachInvoiceAtItsQuoteOverItsUnitsAndPrintsTheStoredSumInZloty)
{
    // 1 238 850 HUF at 1,3885 zł per 100 HUF: 17 201,43 zł (at the unit rate
    // rounded to 0,0139 it would be 17 220,02); 250,00 zł; and the invoice
    // itself, 12 345,67 HUF: 171,42 zł.
    ASSERT_TRUE(store(QStringLiteral("1/03/2017"), "HUF", 1.3885, 100, 1238850, false));
    ASSERT_TRUE(store(QStringLiteral("2/03/2017"), "zł", 1, 1, 250, false));
    ASSERT_TRUE(store(QStringLiteral("3/03/2017"), "HUF", 1.3885, 100, 12345.67, true));
    const double byHand = 17201.43 + 250.00 + 171.42;
    EXPECT_DOUBLE_EQ(storedBalance(QStringLiteral("3/03/2017")), byHand);
    EXPECT_EQ(printedLine(QStringLiteral("3/03/2017")),
              QStringLiteral("Saldo na dzień 01.03.2017 wynosi 17 622,85 zł"));

    // A later invoice leaves the printed balance of the stored one as it was saved.
    ASSERT_TRUE(store(QStringLiteral("4/03/2017"), "zł", 1, 1, 1000, true));
    EXPECT_DOUBLE_EQ(storedBalance(QStringLiteral("4/03/2017")), byHand + 1000);
    EXPECT_EQ(printedLine(QStringLiteral("3/03/2017")),
              QStringLiteral("Saldo na dzień 01.03.2017 wynosi 17 622,85 zł"));
}

// Each invoice enters the balance converted once, half away from zero: 100,01 EUR at
// 4,4950 is 449,544950 zł, 449,54 (not 449,55 by way of 449,5450), for the stored invoice
// and for the invoice being saved alike.
TEST_F(BuyerBalanceTest, eachInvoiceIsConvertedIntoTheBalanceRoundedOnce)
{
    ASSERT_TRUE(store(QStringLiteral("1/03/2017"), "EUR", 4.495, 1, 100.01, false));
    ASSERT_TRUE(store(QStringLiteral("2/03/2017"), "EUR", 4.495, 1, 100.01, true));
    EXPECT_EQ(formatAmount(storedBalance(QStringLiteral("2/03/2017")), 2).toStdString(),
              "899,08");
}
