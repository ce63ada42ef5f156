/*
 * Tests the accounting note notaKsiegowa: saving, overwriting after a question, loading, refusal
 * without a valid purchaser, the printed amounts, and the sort order and amount text of its list.
 * The storage tests build notes from the fixture's seller and buyer and read NOTYKSG and the
 * numbering counter to see what a save really did. The last group calls static functions only and
 * needs no fixture.
 */
#include "auxdocsfixture.h"
#include "../printing/pdftext.h"

#include <auxdocs/notaksiegowa.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <scaffolding/recordingpresenter.h>

namespace {

class NotaKsiegowaTest : public AuxDocsPartiesTest
{
protected:
    int noteCounter()
    {
        // Reads the stored counter anew on each call; -1 means the scheme did not load.
        Numeration scheme;
        return scheme.load(QStringLiteral("standard"))
                ? scheme.counter(CounterFamily::AccountingNote) : -1;
    }
};

TEST_F(NotaKsiegowaTest, OverwriteAfterQuestion4ReplacesTheColumnsAndLeavesTheCounter)
{
    // The first amount becomes uznaje and the second obciaza, as the load further down confirms.
    notaKsiegowa first(QStringLiteral("NK/1/2017"), seller, buyer, 0, 12.5,
                       QStringLiteral("Kara umowna"), QDate(2017, 1, 31));
    ASSERT_TRUE(first.save());
    EXPECT_EQ(noteCounter(), 2);

    // Text, date and both amounts differ from the first note, and the amount changes sides, so a
    // column left out of the overwrite would keep a visible old value.
    notaKsiegowa again(QStringLiteral("NK/1/2017"), seller, buyer, 7.25, 0,
                       QStringLiteral("Zwrot"), QDate(2017, 1, 30));
    env.presenter().queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(again.save());
    // After No the row must still hold the first text.
    EXPECT_EQ(value(QStringLiteral("SELECT TRESC FROM NOTYKSG")), QStringLiteral("Kara umowna"));
    env.presenter().queueAnswer(MessageAnswer::Yes);
    ASSERT_TRUE(again.save());
    EXPECT_EQ(env.presenter().requests().last().text,
              QStringLiteral("Nota o podanym numerze już istnieje. Czy chcesz nadpisać "
                             "istniejący dokument?"));
    EXPECT_EQ(noteCounter(), 2);

    notaKsiegowa loaded;
    ASSERT_TRUE(loaded.load(QStringLiteral("NK/1/2017")));
    EXPECT_EQ(loaded.getText(), QStringLiteral("Zwrot"));
    EXPECT_DOUBLE_EQ(loaded.getUznaje(), 7.25);
    EXPECT_DOUBLE_EQ(loaded.getObciaza(), 0);
    EXPECT_EQ(loaded.getDate(), QDate(2017, 1, 30));
    EXPECT_EQ(loaded.getVendor()->getIdent(), QStringLiteral("FIRMA"));
    EXPECT_EQ(loaded.getPurchaser()->getIdent(), QStringLiteral("ACME"));

    // Clearing first makes sure that the last request comes from the failed load. The number is
    // matched with its case, so "nk/1/2017" does not find NK/1/2017.
    env.presenter().clear();
    EXPECT_FALSE(loaded.load(QStringLiteral("nk/1/2017")));
    EXPECT_EQ(env.presenter().requests().last().text,
              QStringLiteral("Nie znaleziono noty księgowej."));
}

TEST_F(NotaKsiegowaTest, AMissingPurchaserStopsSaveAndPrintout)
{
    auto *stranger = new Purchaser;
    notaKsiegowa note(QStringLiteral("NK/2/2017"), seller, stranger, 0, 1, QString(),
                      QDate(2017, 1, 31));
    // The test gives up its own reference while the note still uses the purchaser below, so the
    // note must hold one itself.
    stranger->release();
    EXPECT_FALSE(note.save());
    EXPECT_FALSE(note.prepare(2).first);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM NOTYKSG")).toInt(), 0);
    // A refused save must not use up a number: the counter stays at 1, where a successful first
    // save gives 2.
    EXPECT_EQ(noteCounter(), 1);
}

// The title has one blank before the number; the amounts print grouped with
// two decimals and the currency.
TEST_F(NotaKsiegowaTest, PrintsTheNumberAndTheAmountsInTheDocumentFormat)
{
    notaKsiegowa note(QStringLiteral("NK/7/2017"), seller, buyer, 120.5, 0,
                      QStringLiteral("Kara umowna"), QDate(2017, 1, 31));
    const auto [ok, path] = note.prepare(2);
    ASSERT_TRUE(ok);
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Nota księgowa nr NK/7/2017"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("120,50 zł")));
    // "120,50 zł" does not contain "0,00 zł", so this match proves that the zero amount is printed
    // too.
    EXPECT_TRUE(text.contains(QStringLiteral("0,00 zł")));
    EXPECT_FALSE(text.contains(QStringLiteral("120,5 zł")));
}

TEST(NotaKsiegowaOrder, ColumnTitlesGiveTheirOrderAndAmountsTheirGroupedText)
{
    // Length before text puts NK/2 (4 characters) ahead of NK/10 (5), which plain text order would
    // reverse.
    EXPECT_EQ(notaKsiegowa::orderFor(QStringLiteral("NR_NK")),
              QStringLiteral("char_length(NR_NK), lower(NR_NK)"));
    EXPECT_EQ(notaKsiegowa::orderFor(QStringLiteral("WYSTAWCA")),
              QStringLiteral("lower(WYSTAWCA)"));
    EXPECT_EQ(notaKsiegowa::orderFor(QStringLiteral("OBCIAZA")), QStringLiteral("OBCIAZA"));
    // An unknown column falls back to the order by number, and nothing of the given text is kept.
    EXPECT_EQ(notaKsiegowa::orderFor(QStringLiteral("x) ; DELETE FROM NOTYKSG")),
              QStringLiteral("char_length(NR_NK), lower(NR_NK)"));
    EXPECT_EQ(notaKsiegowa::amountText(12.5), QStringLiteral("12,50"));
    EXPECT_EQ(notaKsiegowa::amountText(0), QStringLiteral("0,00"));
    EXPECT_EQ(notaKsiegowa::amountText(1234567.05), QStringLiteral("1 234 567,05"));
}

} // namespace
