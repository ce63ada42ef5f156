/*
 * Checks the goods record: limiting a typed quantity to the stock, moving stock by document lines,
 * saving and finding by ident, and the reference counting beneath it. Records made by goods()
 * start with one reference and are freed by release(), not by delete. Stock is checked and moved
 * only while the static warehouse mode is on, so tests that turn it on must not leave it on. Stock
 * results are read back from the table rather than from a loaded record.
 */
#include "masterdatafixture.h"

#include <masterdata/towar.h>
#include <masterdata/writescope.h>

namespace {

// The caller owns the single reference. A minimum of -1 turns stock control off for the record.
// For a package, zestaw is the number of pieces and ident2 the goods inside; other goods name
// themselves with a count of 1.
towar *goods(const QString &ident, const QString &name, double stock, double minimum,
             int zestaw = 1, const QString &ident2 = QString())
{
    return new towar(ident, name, QString(), QStringLiteral("szt."), QString(), QString(), stock,
                     minimum, 10, 12.3, QStringLiteral("23"), QString(), zestaw,
                     ident2.isEmpty() ? ident : ident2, QString(), false);
}

} // namespace

class TowarTest : public MasterDataTest
{
protected:
    // Runs after a failed ASSERT too, so the static mode cannot leak into the next test.
    void TearDown() override { towar::setWarehouseMode(false); }

    // Takes over the caller's reference. EXPECT rather than ASSERT lets release() run even when
    // the save fails.
    void store(towar *record)
    {
        EXPECT_TRUE(record->save(towar(), context()));
        record->release();
    }
    double stockOf(const QString &ident)
    {
        return scalar(QStringLiteral("SELECT MAGAZYN FROM TOWARY WHERE IDENT = ?"), {ident})
            .toDouble();
    }
};

TEST(TowarStock, checkStockCases)
{
    TestEnvironment environment;
    towar::setWarehouseMode(true);
    towar *kabel = goods(QStringLiteral("K"), QStringLiteral("Kabel"), 5, 0);
    // 7 wanted with 5 in stock: the answer is cut to 5 and a warning is shown.
    EXPECT_EQ(kabel->checkStock(7, false), 5);
    ASSERT_EQ(environment.presenter().count(), 1);
    EXPECT_EQ(environment.presenter().last().caption, QStringLiteral("Uwaga"));
    EXPECT_EQ(environment.presenter().last().icon, MessageIcon::Warning);
    EXPECT_EQ(environment.presenter().last().text,
              QStringLiteral("Brak wystarczającej ilości towaru ( Kabel ) w magazynie !\n"
                             "Stan magazynu: 5"));
    // A negative quantity takes nothing out and passes unchanged while there is stock.
    EXPECT_EQ(kabel->checkStock(-2, false), -2);
    // With true as second argument the same 7 passes uncut, and the box count stays at 1.
    EXPECT_EQ(kabel->checkStock(7, true), 7);
    EXPECT_EQ(environment.presenter().count(), 1);
    kabel->release();

    towar *empty = goods(QStringLiteral("E"), QStringLiteral("Pusty"), 0, 0);
    // With zero stock even -2 comes back as 0, under a different text from the shortage above.
    EXPECT_EQ(empty->checkStock(-2, false), 0);
    EXPECT_EQ(environment.presenter().last().text,
              QStringLiteral("Brak towaru ( Pusty ) w magazynie"));
    empty->release();

    towar *half = goods(QStringLiteral("H"), QStringLiteral("Pół"), 2.5, 0);
    EXPECT_EQ(half->checkStock(3, false), 2.5);
    // The quantity is shown with a decimal comma.
    EXPECT_TRUE(environment.presenter().last().text.endsWith(QStringLiteral("Stan magazynu: 2,5")));
    half->release();

    towar *service = goods(QStringLiteral("S"), QStringLiteral("Usługa"), 0, -1);
    // Minimum -1 skips the check, so 1000 passes with a stock of 0.
    EXPECT_EQ(service->checkStock(1000, false), 1000);
    service->release();

    towar::setWarehouseMode(false);
    towar *off = goods(QStringLiteral("K"), QStringLiteral("Kabel"), 5, 0);
    EXPECT_EQ(off->checkStock(7, false), 7);
    off->release();
}

TEST_F(TowarTest, documentLinesMoveTheStock)
{
    store(goods(QStringLiteral("KABEL"), QStringLiteral("Kabel"), 10, 0));
    store(goods(QStringLiteral("USLUGA"), QStringLiteral("Usługa"), 4, -1));
    // A package of 10 KABEL with a stock of its own and no stock control.
    store(goods(QStringLiteral("PACZKA"), QStringLiteral("Paczka kabli"), 3, -1, 10,
                QStringLiteral("KABEL")));
    const QList<StockLine> lines{{QStringLiteral("KABEL"), QStringLiteral("Kabel"), 3},
                                 {QStringLiteral("USLUGA"), QStringLiteral("Usługa"), 1},
                                 {QStringLiteral("PACZKA"), QStringLiteral("Paczka kabli"), 1},
                                 {QStringLiteral("BRAK"), QStringLiteral("Brak"), 1}};

    // With warehouse mode off the call succeeds and moves nothing.
    ASSERT_TRUE(towar::updateStock(lines, 1, context()));
    EXPECT_EQ(stockOf(QStringLiteral("KABEL")), 10);

    towar::setWarehouseMode(true);
    // Only KABEL moves, 10 - 3 = 7. The package takes none of its 10 pieces from it, and the
    // unknown BRAK does not fail the call.
    ASSERT_TRUE(towar::updateStock(lines, 1, context()));
    EXPECT_EQ(stockOf(QStringLiteral("KABEL")), 7);
    EXPECT_EQ(stockOf(QStringLiteral("USLUGA")), 4);
    EXPECT_EQ(stockOf(QStringLiteral("PACZKA")), 3);

    // The old lines go back and the corrected ones come off: 7 + 3 - 1 = 9.
    ASSERT_TRUE(towar::updateStockAfterCorrection(
        {{QStringLiteral("KABEL"), QString(), 3}}, {{QStringLiteral("KABEL"), QString(), 1}},
        context()));
    EXPECT_EQ(stockOf(QStringLiteral("KABEL")), 9);

    forgetBoxes();
    // 12 from a stock of 9 stops at 0 with a notice and still returns true. Earlier boxes were
    // forgotten so that the notice can only come from here.
    ASSERT_TRUE(towar::updateStock({{QStringLiteral("KABEL"), QString(), 12}}, 1, context()));
    EXPECT_EQ(stockOf(QStringLiteral("KABEL")), 0);
    EXPECT_TRUE(noticeShown(71));
}

TEST_F(TowarTest, stockMovesJoinTheCallersTransaction)
{
    store(goods(QStringLiteral("KABEL"), QStringLiteral("Kabel"), 10, 0));
    towar::setWarehouseMode(true);
    // The flag tells updateStock() that a transaction is already open on this connection, so it
    // must neither begin nor commit one.
    const DbContext inTransaction(m_db.database(), true);
    {
        WriteScope own(context());
        ASSERT_TRUE(own.isActive());
        ASSERT_TRUE(towar::updateStock({{QStringLiteral("KABEL"), QString(), 4}}, 1,
                                       inTransaction));
        // The move, 10 - 4 = 6, is visible inside the open transaction. Had updateStock()
        // committed it, the rollback below could not bring back 10.
        EXPECT_EQ(stockOf(QStringLiteral("KABEL")), 6);
        // The caller's save fails after the stock moved: nothing stays.
        own.rollback();
    }
    EXPECT_EQ(stockOf(QStringLiteral("KABEL")), 10);
}

TEST_F(TowarTest, locateLoadAndSave)
{
    store(goods(QStringLiteral("ABC"), QStringLiteral("Kabel HDMI"), 1, 0));
    towar *lower = goods(QStringLiteral("abc"), QStringLiteral("x"), 0, -1);
    // Idents are compared without regard to case, so "abc" collides with the stored "ABC" and is
    // refused.
    EXPECT_FALSE(lower->save(towar(), context()));
    EXPECT_TRUE(noticeShown(66));
    lower->release();

    towar loaded;
    ASSERT_TRUE(loaded.load(QStringLiteral("abc"), false, context()));
    EXPECT_EQ(loaded.getIdent(), QStringLiteral("ABC"));
    // This overload falls back to the name when the ident finds nothing, again ignoring case.
    ASSERT_TRUE(loaded.load(QStringLiteral("nic"), QStringLiteral("kabel hdmi"), false, context()));
    EXPECT_EQ(loaded.getIdent(), QStringLiteral("ABC"));
    EXPECT_EQ(loaded.getGrossPrice(), 12.3);
    EXPECT_EQ(loaded.getListText(2), QStringLiteral("Kabel HDMI   12,3"));

    forgetBoxes();
    // A failed load does not keep the previous record: the fields return to their defaults,
    // checked below. The true argument asks for the notice.
    EXPECT_FALSE(loaded.load(QStringLiteral("nic"), true, context()));
    EXPECT_TRUE(noticeShown(68));
    EXPECT_EQ(loaded.getVatRate(), QString());
    EXPECT_EQ(loaded.getMinimum(), -1);
    EXPECT_EQ(loaded.getPackageCount(), 1);

    ASSERT_TRUE(loaded.load(QStringLiteral("ABC"), false, context()));
    // Keeps the state as read, because save() needs it to find the row once the ident has changed.
    // The count of 1 below proves an update, not a second row.
    const towar read = loaded;
    loaded.setIdent(QStringLiteral("XYZ"));
    ASSERT_TRUE(loaded.save(read, context()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TOWARY")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT IDENT FROM TOWARY")), QStringLiteral("XYZ"));

    store(goods(QStringLiteral("PACZKA"), QStringLiteral("Paczka"), 0, -1, 5,
                QStringLiteral("XYZ")));
    EXPECT_TRUE(towar::isInPackage(QStringLiteral("XYZ"), context()));
    EXPECT_FALSE(towar::isInPackage(QStringLiteral("PACZKA"), context()));
    // An ident with no record answers true as well, so true alone does not prove that a package
    // exists.
    EXPECT_TRUE(towar::isInPackage(QStringLiteral("NIC"), context()));
}

TEST(SmartClass, lastReleaseDestroys)
{
    // Static because a local struct cannot reach the automatic variables of the function around
    // it.
    static int destroyed = 0;
    struct Counted : ISmartClass
    {
        ~Counted() override { ++destroyed; }
    };
    Counted *record = new Counted;
    // shareRef() returns the same pointer with one more reference, so two release() calls are due
    // and only the second destroys the object.
    Counted *held = shareRef(record);
    EXPECT_EQ(held, record);
    EXPECT_EQ(record->refCount(), 2);
    record->release();
    EXPECT_EQ(destroyed, 0);
    held->release();
    EXPECT_EQ(destroyed, 1);
}
