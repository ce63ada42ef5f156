/*
 * Checks the texts that a document header and a signature block produce from their own values and
 * the shared print settings. A header is built with three different dates and then asked for its
 * payment term, sale date and payment form, whose wording depends on the settings or on a language
 * number. The header tests create a DocumentsWorld before they touch the settings or the current
 * time. The signature tests need no world, because the object's own fields decide what its getters
 * return.
 */
#include "documentsworld.h"

#include <documents/documentheader.h>
#include <documents/printsettings.h>
#include <documents/signature.h>
#include <support/texts.h>

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The caller owns the returned header and ends its use with release(). The issue, payment and sale
// dates all differ, so an expected text shows which of them was used.
documentHeader *headerWith(const QString &term, const QString &form = u("przelewem"))
{
    const QDateTime issue(QDate(2017, 3, 5), QTime(10, 0));
    const QDateTime payment(QDate(2017, 3, 12), QTime(10, 0));
    const QDateTime sale(QDate(2017, 9, 4), QTime(10, 0));
    return new documentHeader(u("Kraków"), form, term, issue, payment, sale, u("Z/1"),
                              QString(), QString(), QString(), QString());
}

} // namespace

TEST(DocumentHeader, PaymentTermForStorageAndPrint)
{
    DocumentsWorld world;
    struct Case
    {
        const char *term;
        int language;
        bool flag20;
        const char *expected;
    };
    // A day count gets the payment date in brackets when the flag is on, and so does a term
    // without a translation. Delivery and contract terms get no date. "dzisiaj" and "W dniu
    // wystawienia" give way to the payment date, 12.03.2017, not the issue date of 05.03.2017, and
    // the latter does so even with the flag off.
    const Case cases[] = {
        {"7 dni", 1, true, "7 days (12.03.2017)"},
        {"7 dni", 1, false, "7 days"},
        {"7 dni", 0, true, "7 dni (12.03.2017)"},
        {"w dniu dostawy", 3, true, "v den dodání"},
        {"Zgodnie Z Umową", 0, true, "zgodnie z umową"},
        {"dzisiaj", 2, true, "12.03.2017"},
        {"W dniu wystawienia", 0, false, "12.03.2017"},
        {"przy odbiorze", 4, true, "przy odbiorze (12.03.2017)"},
    };
    for (const Case &c : cases) {
        getPrintSettings()->terminPlatnosci = c.flag20;
        documentHeader *header = headerWith(u(c.term));
        EXPECT_EQ(header->paymentTermText(true, c.language), u(c.expected)) << c.term;
        header->release();
    }

    documentHeader *header = headerWith(u("Zgodnie Z Umową"));
    EXPECT_EQ(header->paymentTermText(false, 0), u("zgodnie z umową"));
    header->release();
}

TEST(DocumentHeader, SaleDateAndPaymentForm)
{
    DocumentsWorld world;
    documentHeader *header = headerWith(u("7 dni"));
    EXPECT_EQ(header->saleDateText(), u("04.09.2017"));
    // The same header now answers with month and year, so the setting is read at each call and not
    // stored when the header is built.
    getPrintSettings()->miesiacDostawy = true;
    EXPECT_EQ(header->saleDateText(), u("Wrzesień 2017"));

    EXPECT_EQ(header->paymentFormText(2), u("przelewem - Überweisung"));
    EXPECT_EQ(header->paymentFormText(0), u("przelewem"));
    header->release();

    header = headerWith(u("7 dni"), u("barter"));
    EXPECT_EQ(header->paymentFormText(1), u("barter"));
    header->release();
}

TEST(DocumentHeader, AnEmptyHeaderIsDatedNow)
{
    DocumentsWorld world;
    documentHeader header;
    // The expected moment is a constant, which works only while the clock read by the header
    // stands still at this time.
    const QDateTime now(QDate(2017, 1, 31), QTime(14, 5, 9));
    EXPECT_EQ(header.getIssueDate(), now);
    EXPECT_EQ(header.getPaymentDate(), now);
    EXPECT_EQ(header.getSaleDate(), now);
    EXPECT_TRUE(header.getPlaceOfIssue().isEmpty());
}

TEST(Signature, BuyerPersonAndRemarks)
{
    signature sign;
    EXPECT_EQ(sign.getInNab(), QString());
    sign.buyerSignature = true;
    // With the buyer signature wanted but no person named, the result is a single space, which
    // keeps it distinct from the empty string for no signature.
    EXPECT_EQ(sign.getInNab(), u(" "));
    sign.buyerPerson = u("Jan Nowak");
    EXPECT_EQ(sign.getInNab(), u("Jan Nowak"));

    sign.remarksText = u("Dziękujemy");
    EXPECT_EQ(sign.getUwagi(0), QString());
    sign.remarksMode = signature::RemarksText;
    EXPECT_EQ(sign.getUwagi(0), u("Dziękujemy"));
    EXPECT_EQ(sign.getUwagi(1), u("Uwagi (remarks):Dziękujemy  "));
    sign.remarksMode = signature::RemarksPicture;
    EXPECT_EQ(sign.getUwagi(1), QString());
}

TEST(Signature, RemarksPictureGoesIntoTheBlobOnlyWhenHandedOver)
{
    signature sign;
    QByteArray blob("old");
    // Without a picture the call returns false and leaves the caller's old bytes in place.
    EXPECT_FALSE(sign.saveUwagiPicture(blob));
    EXPECT_EQ(blob, QByteArray("old"));

    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    sign.setRemarksPicture(&picture);
    EXPECT_TRUE(sign.saveUwagiPicture(blob));
    // "BM" is the signature that opens a BMP file, so the old content was replaced and not
    // appended to.
    EXPECT_TRUE(blob.startsWith("BM"));
    EXPECT_EQ(QImage::fromData(blob).size(), QSize(4, 3));
}
