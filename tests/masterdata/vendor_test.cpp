/*
 * Checks how a seller record is stored, read back, compared and turned into mail settings. Sellers
 * come from VendorBuilder, go through save together with the state read earlier (an empty Vendor
 * for a new one), and are then loaded again or looked up by SQL. Refusals are checked by their
 * message number as well as by what the tables hold afterwards. The VendorRecord tests need no
 * database, while VendorTest stores the bank accounts before its sellers.
 */
#include "masterdatafixture.h"
#include "vendorbuilder.h"

#include <frame/mailservicesenderdata.h>

namespace {

QImage picture(int width, int height, QRgb color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    // One odd pixel in the corner makes the picture asymmetric, so a copy that came back flipped
    // would not be equal.
    image.setPixel(0, 0, qRgb(1, 2, 3));
    return image;
}

} // namespace

class VendorTest : public MasterDataTest
{
protected:
    void SetUp() override
    {
        // Sellers from the builder carry both accounts, so these are stored first. save is called
        // on a copy because the loop's elements are const. A failed assertion here keeps the test
        // body from running.
        MasterDataTest::SetUp();
        for (const Bank &bank : {VendorBuilder().mainBank, VendorBuilder().foreignBank}) {
            Bank stored = bank;
            ASSERT_TRUE(stored.save(Bank(), context()));
        }
    }
};

TEST_F(VendorTest, roundTripKeepsEveryFieldAndThePicturesByteForByte)
{
    VendorBuilder builder;
    builder.logo = picture(40, 20, qRgb(200, 10, 10));
    builder.signature = picture(13, 7, qRgb(0, 0, 255));
    Vendor *vendor = builder.build();
    ASSERT_FALSE(vendor->getLogo().isEmpty());
    // A bitmap file starts with the bytes BM, so this shows the picture is already encoded as one
    // before it is saved.
    ASSERT_TRUE(vendor->getLogo().startsWith("BM"));
    ASSERT_TRUE(vendor->save(2, Vendor(), context()));

    Vendor loaded;
    ASSERT_TRUE(loaded.load(QStringLiteral("FIRMA"), true, context()));
    // differs takes no account of the logo, as the VendorRecord test shows, so the picture bytes
    // are compared on their own.
    EXPECT_EQ(vendor->differs(loaded), 0);
    EXPECT_EQ(loaded.getLogo(), vendor->getLogo());
    EXPECT_EQ(loaded.getSignature(), vendor->getSignature());
    // The column holds a number, which drops the leading zero: 01234567890 is stored as
    // 1234567890, and load has to pad it to eleven digits again.
    EXPECT_EQ(loaded.getPesel(), QStringLiteral("01234567890"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PESEL FROM SPRZEDAWCY")).toLongLong(), 1234567890LL);
    EXPECT_TRUE(loaded.getMainBank()->equals(builder.mainBank));
    EXPECT_TRUE(loaded.getForeignBank()->equals(builder.foreignBank));
    EXPECT_EQ(loaded.getAddress()->getVoivodeship(), QStringLiteral("mazowieckie"));
    EXPECT_EQ(loaded.getAddress()->getAlternativeTown(), QStringLiteral("Wawa"));
    EXPECT_EQ(loaded.getMailText4(), QStringLiteral("Treść 4"));
    EXPECT_EQ(loaded.getSmtpPort(), 465);
    EXPECT_TRUE(loaded.isBackgroundPrinted());
    EXPECT_TRUE(loaded.getLoadedIdent().isEmpty());
    // build() hands over a new object, and the test gives it back through release().
    vendor->release();
}

TEST_F(VendorTest, emptyPeselAndPicturesAreStoredAsNull)
{
    VendorBuilder builder;
    builder.pesel.clear();
    Vendor *vendor = builder.build();
    ASSERT_TRUE(vendor->save(2, Vendor(), context()));
    vendor->release();
    // The builder's logo is a null image unless a test sets one, so LOGO is NULL here just like
    // the cleared PESEL.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT PESEL FROM SPRZEDAWCY")).isNull());
    EXPECT_TRUE(scalar(QStringLiteral("SELECT LOGO FROM SPRZEDAWCY")).isNull());

    Vendor loaded;
    ASSERT_TRUE(loaded.load(QStringLiteral("FIRMA"), false, context()));
    EXPECT_EQ(loaded.getPesel(), QString());
    EXPECT_TRUE(loaded.getLogo().isEmpty());

    // A PESEL that is no number is refused by the write, not stored half.
    builder.ident = QStringLiteral("ZLY");
    builder.pesel = QStringLiteral("abc");
    // The builder keeps its values between builds, so this seller differs from the first one in
    // identifier and PESEL only.
    Vendor *bad = builder.build();
    EXPECT_FALSE(bad->save(2, Vendor(), context()));
    EXPECT_TRUE(messageShown(71));
    EXPECT_FALSE(Vendor::exists(QStringLiteral("ZLY"), false, context()));
    bad->release();
}

TEST_F(VendorTest, saveChecksAndRename)
{
    VendorBuilder builder;
    builder.ident.clear();
    Vendor *noIdent = builder.build();
    // An empty identifier is reported by message 44, without message 52 being added.
    EXPECT_FALSE(noIdent->save(2, Vendor(), context()));
    EXPECT_TRUE(messageShown(44));
    EXPECT_FALSE(messageShown(52));
    noIdent->release();

    // A row with WIDOCZNY 0 still occupies its identifier, so saving a new seller under it is
    // refused with message 77.
    ASSERT_TRUE(run(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, WIDOCZNY) "
                                   "VALUES ('FIRMA2017-01-31 14:05:09', 0)")));
    builder.ident = QStringLiteral("FIRMA2017-01-31 14:05:09");
    Vendor *hidden = builder.build();
    EXPECT_FALSE(hidden->save(2, Vendor(), context()));
    EXPECT_TRUE(messageShown(77));
    hidden->release();

    builder.ident = QStringLiteral("FIRMA");
    Vendor *first = builder.build();
    ASSERT_TRUE(first->save(2, Vendor(), context()));
    first->release();
    // For a rename loadedIdent carries the old identifier and ident the new one. read is loaded
    // before the save, while FIRMA still exists; afterwards the row is found under NOWA alone.
    builder.ident = QStringLiteral("NOWA");
    builder.loadedIdent = QStringLiteral("FIRMA");
    Vendor *renamed = builder.build();
    Vendor read;
    ASSERT_TRUE(read.load(QStringLiteral("FIRMA"), true, context()));
    ASSERT_TRUE(renamed->save(2, read, context()));
    renamed->release();
    EXPECT_FALSE(Vendor::exists(QStringLiteral("FIRMA"), false, context()));
    EXPECT_TRUE(Vendor::exists(QStringLiteral("NOWA"), false, context()));

    // Boxes from the earlier steps are dropped first, so the count of 0 speaks for this call: an
    // empty identifier is answered with false and no box, even with true as second argument.
    forgetBoxes();
    EXPECT_FALSE(Vendor::exists(QString(), true, context()));
    EXPECT_EQ(boxCount(), 0);
    Vendor nobody;
    EXPECT_FALSE(nobody.load(QStringLiteral("NIKT"), true, context()));
    EXPECT_TRUE(messageShown(74));

    // A scheme that is not there (removed at another desk) is not named: told.
    Vendor beforeScheme;
    ASSERT_TRUE(beforeScheme.load(QStringLiteral("NOWA"), true, context()));
    forgetBoxes();
    // The refused call leaves the row on standard, so the same beforeScheme still matches it and
    // can be used again once roczna exists.
    EXPECT_FALSE(Vendor::setNumeration(beforeScheme, QStringLiteral("roczna"), context()));
    EXPECT_TRUE(messageShown(90));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID_NUMERACJI FROM SPRZEDAWCY WHERE IDENT = 'NOWA'")),
              QStringLiteral("standard"));
    // The scheme, as the numbering window (of a later layer) stores it.
    ASSERT_TRUE(run(QStringLiteral(
            "INSERT INTO NUMERACJE (ID_NUMERACJI, FORMAT, NRFAKTURYEXPO, NRFAKTURYWEW, "
            "NRFAKTURYZAL, NRFAKTURYPR, NRFAKTURYKOR, NRNOTYKOR, NR_NK, AKTUALNY_NUMER, "
            "NR_RRFUN) VALUES ('roczna', '#N/#YYYY', 1, 1, 1, 1, 1, 1, 1, 1, 1)")));
    ASSERT_TRUE(Vendor::setNumeration(beforeScheme, QStringLiteral("roczna"), context()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID_NUMERACJI FROM SPRZEDAWCY WHERE IDENT = 'NOWA'")),
              QStringLiteral("roczna"));
    // The second argument names the picture column: LOGO is accepted, while FIRMA is refused.
    ASSERT_TRUE(Vendor::clearImage(QStringLiteral("NOWA"), QStringLiteral("LOGO"), context()));
    EXPECT_FALSE(Vendor::clearImage(QStringLiteral("NOWA"), QStringLiteral("FIRMA"), context()));
}

TEST(VendorRecord, differsRanksPrintedFieldsAboveTheRest)
{
    VendorBuilder builder;
    Vendor *base = builder.build();
    // The builder comes in by value and the comparison is made in both directions, so a result
    // that depended on the order of the two sellers would fail.
    const auto compare = [&](VendorBuilder changed) {
        Vendor *other = changed.build();
        const int result = base->differs(*other);
        EXPECT_EQ(result, other->differs(*base));
        other->release();
        return result;
    };
    EXPECT_EQ(compare(builder), 0);
    // b is set back to builder before each change, so one field differs at a time. The result is 0
    // for equal, 2 for a difference in fields such as note or port, and 1 for one in fields such
    // as the foreign account.
    VendorBuilder b = builder;
    b.alternativeTown = true;
    EXPECT_EQ(compare(b), 2);
    b = builder;
    b.note = QStringLiteral("inna");
    EXPECT_EQ(compare(b), 2);
    b = builder;
    b.port = 587;
    EXPECT_EQ(compare(b), 2);
    b = builder;
    b.logoPrinted = false;
    EXPECT_EQ(compare(b), 1);
    b = builder;
    b.foreignBank.setNumber(QStringLiteral("1"));
    EXPECT_EQ(compare(b), 1);
    b = builder;
    // Blanks around the company name do not count as a difference.
    b.company = QStringLiteral("  Firma Sp. z o.o. ");
    EXPECT_EQ(compare(b), 0);
    b = builder;
    // A changed logo gives 0 as well, so a caller that must notice new pictures cannot rely on
    // differs alone.
    b.logo = picture(2, 2, qRgb(0, 0, 0));
    EXPECT_EQ(compare(b), 0);
    base->release();
}

TEST(VendorRecord, mailSenderDataAndRequiredData)
{
    Vendor *vendor = VendorBuilder().build();
    MailServiceSenderData data;
    // The number counts from 0: 2 picks the third pair, Temat 3 and Treść 3.
    vendor->fillMailSenderData(data, 2);
    EXPECT_EQ(data.senderEmail, QStringLiteral("biuro@firma.pl"));
    EXPECT_EQ(data.senderName, QStringLiteral("Biuro Firmy"));
    EXPECT_EQ(data.smtpServer, QStringLiteral("smtp.firma.pl"));
    EXPECT_EQ(data.port, 465);
    EXPECT_EQ(data.subject, QStringLiteral("Temat 3"));
    EXPECT_EQ(data.text, QStringLiteral("Treść 3"));
    // Four pairs make 0 to 3 valid. Outside that range subject and text are emptied, not left from
    // the call before, since data is reused here, and the server is still filled in.
    for (int number : {4, -1}) {
        vendor->fillMailSenderData(data, number);
        EXPECT_EQ(data.subject, QString());
        EXPECT_EQ(data.text, QString());
        EXPECT_EQ(data.smtpServer, QStringLiteral("smtp.firma.pl"));
    }
    EXPECT_TRUE(vendor->hasRequiredData());
    vendor->release();
}

TEST_F(VendorTest, aMissingStandardSchemeIsStoredWithTheSellerOrNotAtAll)
{
    const QString schemeCount =
            QStringLiteral("SELECT COUNT(*) FROM NUMERACJE WHERE ID_NUMERACJI = 'standard'");
    ASSERT_TRUE(run(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, WIDOCZNY) "
                                   "VALUES ('ZAJETY', 1)")));
    VendorBuilder builder;
    builder.ident = QStringLiteral("ZAJETY");
    Vendor *refused = builder.build();
    // The identifier is taken, so the save fails; the count of 0 shows that it leaves no scheme
    // behind either.
    EXPECT_FALSE(refused->save(2, Vendor(), context()));
    refused->release();
    EXPECT_TRUE(messageShown(77));
    EXPECT_EQ(scalar(schemeCount).toInt(), 0);

    builder.ident = QStringLiteral("FIRMA");
    Vendor *first = builder.build();
    // The same builder under a free identifier succeeds, and the scheme appears with the seller,
    // in the default format.
    ASSERT_TRUE(first->save(2, Vendor(), context()));
    first->release();
    EXPECT_EQ(scalar(schemeCount).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FORMAT FROM NUMERACJE "
                                    "WHERE ID_NUMERACJI = 'standard'"))
                      .toString(),
              QStringLiteral("#N/#MM/#YYYY"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID_NUMERACJI FROM SPRZEDAWCY WHERE IDENT = 'FIRMA'"))
                      .toString(),
              QStringLiteral("standard"));
}
