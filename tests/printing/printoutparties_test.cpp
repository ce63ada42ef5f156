/*
 * Checks how a seller record turns into the party texts of a printout, first alone and then on a
 * finished invoice. Each test builds a vendor and derives the seller fields from it for a given
 * currency. The second also derives the payment accounts, puts both into the world's stock data
 * and reads the written PDF back as text.
 */
#include "../masterdata/vendorbuilder.h"
#include "pdftext.h"
#include "printoutworld.h"

#include <printing/faktura.h>
#include <printing/printoutparties.h>

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <masterdata/purchaser.h>

#include <gtest/gtest.h>

#include <memory>

struct ReleaseRecord
{
    // Vendors end with release() instead of delete, so each unique_ptr to one needs this deleter.
    void operator()(ISmartClass *record) const { record->release(); }
};

TEST(PrintoutParties, sellerAccountForTheTransferFormInGroupsOfFour)
{
    VendorBuilder builder;
    builder.foreignAuto = true;
    std::unique_ptr<Vendor, ReleaseRecord> seller(builder.build());
    const PrintoutSeller pln = printoutSeller(*seller, QStringLiteral("zł"));
    EXPECT_EQ(pln.transferAccount, QStringLiteral("12 3456 7890 1234 5678 9012 3456"));
    EXPECT_EQ(pln.company, QStringLiteral("Firma Sp. z o.o."));
    EXPECT_EQ(pln.street, QStringLiteral("Polna 5/12"));
    EXPECT_TRUE(pln.logoPrinted);
    // A foreign currency takes the foreign account when the seller asks for it.
    EXPECT_EQ(printoutSeller(*seller, QStringLiteral("EUR")).transferAccount,
              QStringLiteral("PL61 1090 1014 0000 0712 1981 2874"));
}

TEST(PrintoutParties, kindTenInvoiceFromTheSellerRecord)
{
    PrintoutWorld world;
    world.items->types().kind = 10;
    world.addLine(QStringLiteral("Usługa"), 1, 100, QStringLiteral("23"));
    world.finishLines();
    // 100 net plus 23 % VAT makes 123, all of it still to pay, which the PDF must show in figures
    // and in words.
    world.items->setRemaining(123);
    std::unique_ptr<Vendor, ReleaseRecord> seller(VendorBuilder().build());
    PrintoutData data = world.data(QStringLiteral("5/03/2017"), QStringLiteral("ABC"));
    // Replaces the stock seller, so the account and company counted below come from the vendor
    // record.
    data.seller = printoutSeller(*seller, QStringLiteral("zł"));
    const QPair<QString, QString> accounts =
            printoutAccounts(*seller, Purchaser(), QStringLiteral("zł"), false);
    data.account = accounts.first;
    data.account2 = accounts.second;
    const auto [written, path] = faktura(data).prepare(ReportPdf);
    ASSERT_TRUE(written);
    const QString text = pdfText(path);
    EXPECT_EQ(text.count(QStringLiteral("12 3456 7890 1234 5678 9012 3456")), 3)
            << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Firma Sp. z o.o.")), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("123,00 zł")));
    EXPECT_TRUE(text.contains(QStringLiteral("sto dwadzieścia trzy zł 00/100")));
}
