/*
 * Checks the parts of issuing that work on the database: numbering proposals, remarks texts and
 * picture, service terms, and the deletion of merged goods issues. Remarks and service terms share
 * one protocol: a desk keeps the value it last read, and a save is refused with a message if the
 * stored value has changed since, unless it already equals the new one. Two desks are played by
 * two sets of local variables over one database, so the order of loads and saves in a test is what
 * creates the clash.
 */
#include <scaffolding/temporarydatamodule.h>
#include <documents/numeration.h>
#include <issuing/controller/numberproposal.h>
#include <issuing/controller/remarksstore.h>
#include <issuing/controller/serviceterms.h>
#include <issuing/workflows/mergedgoodsissue.h>
#include <support/testenvironment.h>

#include <QColor>
#include <QImage>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

class IssuingStoresTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(data.isValid()) << data.error().toStdString(); }

    bool run(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec();
    }
    // Answers -1 when the statement fails or finds no row, so a broken query cannot pass for a
    // count of 0.
    int count(const QString &sql)
    {
        QSqlQuery query(data.module()->mainDatabase());
        return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
    }

    // Declared before the data module, so it is built first and is still there while the module is
    // torn down.
    TestEnvironment env;
    TemporaryDataModule data;
};

} // namespace

TEST_F(IssuingStoresTest, ProposalFollowsTheCounterAndTheLockKeepsDates)
{
    int counters[Numeration::CounterCount];
    for (int &counter : counters)
        counter = 1;
    // The invoice counter alone differs from 1, so a 5 in the number proves that this family was
    // consulted: #N gives 5, #MM 01 and #YYYY 2017 for 31 January 2017.
    counters[int(CounterFamily::Invoice)] = 5;
    Numeration scheme(QStringLiteral("mój"), QStringLiteral("#N/#MM/#YYYY"), counters,
                      false, false);
    ASSERT_TRUE(scheme.save());

    NumberProposal proposal;
    const QString number = proposal.propose(scheme, documentTypes(4), QDate(2017, 1, 31),
                                            QString(), QStringLiteral("S1"), false);
    EXPECT_EQ(number, QStringLiteral("5/01/2017"));
    EXPECT_EQ(proposal.lastProposedNumber(), number);
    EXPECT_TRUE(proposal.stillProposedAfterLeaving(number));
    // The comparison is exact: one trailing space and the number no longer counts as the proposed
    // one.
    EXPECT_FALSE(proposal.stillProposedAfterLeaving(QStringLiteral("5/01/2017 ")));
    // With the third flag set in all three calls, the answer is true just when the first is set
    // and the second is not.
    EXPECT_FALSE(NumberProposal::reproposes(true, true, true));
    EXPECT_FALSE(NumberProposal::reproposes(false, false, true));
    EXPECT_TRUE(NumberProposal::reproposes(true, false, true));

    QDateTime dates;
    EXPECT_TRUE(proposal.newDocumentDates(&dates));
    EXPECT_EQ(dates.date(), QDate(2017, 1, 31));
    // Unlocked, the date of the last proposal is handed on to new documents; locked, the call
    // answers false.
    proposal.setIssueDateLock(true);
    EXPECT_FALSE(proposal.newDocumentDates(&dates));
}

// Two desks that read the texts at their start, one saving after the other.
TEST_F(IssuingStoresTest, ARemarksTextAnotherDeskStoredMeanwhileIsKeptAndTold)
{
    // All four reads come before the first write, so this desk's copies go stale as soon as the
    // other desk saves.
    RemarksStore::Texts here = RemarksStore::loadTexts();
    QString footerHere = RemarksStore::loadFooter();
    RemarksStore::Texts there = RemarksStore::loadTexts();
    QString footerThere = RemarksStore::loadFooter();
    ASSERT_TRUE(RemarksStore::saveRemarks(QStringLiteral("Zapraszamy ponownie"), there.remarks));
    ASSERT_TRUE(RemarksStore::saveFooter(QStringLiteral("Stopka B"), footerThere));

    // Leaving the fields untouched writes nothing over the other desk's texts.
    EXPECT_TRUE(RemarksStore::saveRemarks(here.remarks, here.remarks));
    // footerHere is stale by now, yet the new and the read text are equal, which counts as no
    // change; comparing the new text with the stored one alone would raise a false clash.
    EXPECT_TRUE(RemarksStore::saveFooter(footerHere, footerHere));
    // Another field than the other desk's: both kept.
    EXPECT_TRUE(RemarksStore::saveAdditional(QStringLiteral("Dodatek A"), here.additional));
    EXPECT_EQ(env.presenter().count(), 0);
    RemarksStore::Texts stored = RemarksStore::loadTexts();
    EXPECT_EQ(stored.remarks, QStringLiteral("Zapraszamy ponownie"));
    EXPECT_EQ(stored.additional, QStringLiteral("Dodatek A"));

    // The same field: the other desk's text stays and this desk is told which.
    EXPECT_FALSE(RemarksStore::saveRemarks(QStringLiteral("Dziękujemy"), here.remarks));
    EXPECT_FALSE(RemarksStore::saveFooter(QStringLiteral("Stopka A"), footerHere));
    ASSERT_EQ(env.presenter().count(), 2);
    EXPECT_TRUE(env.presenter().requests().first().text.startsWith(
            QStringLiteral("Dane ustawień wydruku zostały właśnie zmienione na innym "
                           "stanowisku (pole „Uwagi”) i tej zmiany nie zapisano.")))
            << env.presenter().requests().first().text.toStdString();
    EXPECT_TRUE(env.presenter().last().text.contains(QStringLiteral("(pole „Stopka”)")));
    EXPECT_EQ(RemarksStore::loadTexts().remarks, QStringLiteral("Zapraszamy ponownie"));
    EXPECT_EQ(RemarksStore::loadFooter(), QStringLiteral("Stopka B"));

    // Told once, the desk holds what is stored as its read: its next change is written
    // without a word, and the other desk's next one meets it.
    EXPECT_EQ(here.remarks, QStringLiteral("Zapraszamy ponownie"));
    // The refused saves wrote the stored text back into the variables passed as second argument;
    // without that, the two saves below would be refused again.
    EXPECT_EQ(footerHere, QStringLiteral("Stopka B"));
    EXPECT_TRUE(RemarksStore::saveRemarks(QStringLiteral("Dziękujemy"), here.remarks));
    EXPECT_TRUE(RemarksStore::saveFooter(QStringLiteral("Stopka A"), footerHere));
    EXPECT_EQ(env.presenter().count(), 2);
    EXPECT_EQ(RemarksStore::loadTexts().remarks, QStringLiteral("Dziękujemy"));
    EXPECT_EQ(RemarksStore::loadFooter(), QStringLiteral("Stopka A"));

    // The same text typed at both desks is no clash.
    EXPECT_TRUE(RemarksStore::saveRemarks(QStringLiteral("Dziękujemy"), there.remarks));
    // there.remarks does not hold "Dziękujemy", so that desk's read is out of date, but the stored
    // text already equals the new one.
    EXPECT_EQ(env.presenter().count(), 2);
}

// Two desks of the device-service edition typing the service terms: a paragraph is
// written only over the text it held when this desk began typing.
TEST_F(IssuingStoresTest, AServiceTermsParagraphAnotherDeskStoredMeanwhileIsKeptAndTold)
{
    // Stores a starting text, so that both desks below begin from the same known paragraph.
    ServiceTerms first(3);
    first.setText(QStringLiteral("Naprawa do 14 dni."));
    ASSERT_TRUE(first.store());

    ServiceTerms here(3);
    ServiceTerms there(3);
    here.setText(QStringLiteral("Naprawa do 21 dni."));
    there.setText(QStringLiteral("Naprawa do 7 dni."));
    // Changing the paragraph stores the one being left: store() is not called on this desk, yet
    // the next object already reads its 7 days.
    there.choose(2);
    ServiceTerms elsewhere(3);
    EXPECT_EQ(elsewhere.text(), QStringLiteral("Naprawa do 7 dni."));

    // The same paragraph: the other desk's text stays and this desk is told which.
    EXPECT_FALSE(here.store());
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_TRUE(env.presenter().last().text.startsWith(
            QStringLiteral("Dane warunków serwisu zostały właśnie zmienione na innym "
                           "stanowisku (pole „§1”) i tej zmiany nie zapisano.")))
            << env.presenter().last().text.toStdString();
    EXPECT_EQ(ServiceTerms(3).text(), QStringLiteral("Naprawa do 7 dni."));

    // Another paragraph, and the same text typed at both desks: both kept, nothing told.
    ServiceTerms second(3);
    // A new object starts on §1, so the second paragraph has to be chosen before typing.
    second.choose(2);
    second.setText(QStringLiteral("Gwarancja 3 miesiące."));
    ServiceTerms same(3);
    same.setText(QStringLiteral("Naprawa do 10 dni."));
    // Built and typed into before the 10 days are stored by the other desk, so it still starts
    // from 7 days when it saves 10 over a stored 10.
    ServiceTerms again(3);
    again.setText(QStringLiteral("Naprawa do 10 dni."));
    EXPECT_TRUE(same.store());
    EXPECT_TRUE(second.store());
    EXPECT_TRUE(again.store());
    EXPECT_EQ(env.presenter().count(), 1);
    ServiceTerms shown(3);
    EXPECT_EQ(shown.text(), QStringLiteral("Naprawa do 10 dni."));
    shown.choose(2);
    EXPECT_EQ(shown.text(), QStringLiteral("Gwarancja 3 miesiące."));

    // Another edition stores nothing.
    ServiceTerms bills(1);
    // Edition 1 answers true although nothing is written, so true alone does not prove a store.
    bills.setText(QStringLiteral("Inny tekst"));
    EXPECT_TRUE(bills.store());
    EXPECT_EQ(ServiceTerms(3).text(), QStringLiteral("Naprawa do 10 dni."));
}

// The remarks picture replaces only the picture this desk read: one another desk stored
// meanwhile is kept and this desk told.
TEST_F(IssuingStoresTest, ARemarksPictureAnotherDeskStoredMeanwhileIsKeptAndTold)
{
    // Each array stands for the picture a desk last read: loadPicture fills it, and savePicture
    // checks it against the stored one.
    QByteArray here;
    QByteArray there;
    RemarksStore::loadPicture(&here);
    RemarksStore::loadPicture(&there);
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(RemarksStore::savePicture(red, there));

    EXPECT_FALSE(RemarksStore::savePicture(blue, here));
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_TRUE(env.presenter().last().text.contains(QStringLiteral("(pole „Obraz”)")))
            << env.presenter().last().text.toStdString();
    EXPECT_EQ(RemarksStore::loadPicture().pixelColor(0, 0), QColor(Qt::red));

    // Read again, the desk's picture is taken; the same picture at the other desk is no
    // clash.
    RemarksStore::loadPicture(&here);
    EXPECT_TRUE(RemarksStore::savePicture(blue, here));
    // This desk's read is older than the stored blue, but the picture to save equals the stored
    // one, so it passes.
    EXPECT_TRUE(RemarksStore::savePicture(blue, there));
    EXPECT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(RemarksStore::loadPicture().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(IssuingStoresTest, RemarksTextsAndPictureRoundTrip)
{
    RemarksStore::Texts read = RemarksStore::loadTexts();
    EXPECT_TRUE(RemarksStore::saveRemarks(QStringLiteral("Dziękujemy – zapraszamy"),
                                          read.remarks));
    EXPECT_TRUE(RemarksStore::saveAdditional(QStringLiteral("Tekst dodatkowy"),
                                             read.additional));
    const RemarksStore::Texts texts = RemarksStore::loadTexts();
    EXPECT_EQ(texts.remarks, QStringLiteral("Dziękujemy – zapraszamy"));
    EXPECT_EQ(texts.additional, QStringLiteral("Tekst dodatkowy"));
    // Two saves must leave a single row in UWAGI, not one row per save.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UWAGI")), 1);

    EXPECT_TRUE(RemarksStore::loadPicture().isNull());
    QImage picture(25, 9, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray pictureRead;
    ASSERT_TRUE(RemarksStore::savePicture(picture, pictureRead));
    ASSERT_TRUE(RemarksStore::savePicture(picture, pictureRead));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UWAGI_OBRAZ")), 1);
    const QImage stored = RemarksStore::loadPicture();
    EXPECT_EQ(stored.size(), picture.size());
    EXPECT_EQ(stored.pixelColor(3, 3), QColor(Qt::red));
}

TEST(RemarksStore, CopiesText)
{
    TestEnvironment env;
    // A leading number is enough, so "2 szt." gives 2; "0", "abc" and an empty text fall back to
    // 1.
    const std::pair<const char *, int> cases[] = {
        {"3", 3}, {"1", 1}, {"0", 1}, {"abc", 1}, {"", 1}, {"6", 6}, {"2 szt.", 2}};
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(RemarksStore::copiesFromText(QString::fromLatin1(text)), expected) << text;
}

TEST_F(IssuingStoresTest, MergedGoodsIssueDeletesExactlyTheListedNumbers)
{
    for (const char *number : {"WZ 1/2017", "WZ 2/2017", "WZ 3/2017"}) {
        ASSERT_TRUE(run(QStringLiteral("INSERT INTO ZBIORCZE (NR_FAKTURY) VALUES (?)"),
                        {QString::fromLatin1(number)}));
        ASSERT_TRUE(run(QStringLiteral("INSERT INTO POZYCJE_ZBIORCZE (NR_FAKTURY, LP, NAZWA) "
                                       "VALUES (?, 1, 'x')"),
                        {QString::fromLatin1(number)}));
    }
    EXPECT_EQ(MergedGoodsIssue::questionText({QStringLiteral("WZ 1/2017"),
                                              QStringLiteral("WZ 3/2017")}),
              QStringLiteral("Usunąć wczytane dokumenty o numerach:\n-  WZ 1/2017\n-  WZ 3/2017"
                             "    ?"));
    // "brak" matches no stored number and must not turn the deletion into a failure.
    ASSERT_TRUE(MergedGoodsIssue::deleteDocuments(
        {QStringLiteral("WZ 1/2017"), QStringLiteral("WZ 3/2017"), QStringLiteral("brak")}));
    QSqlQuery query(data.module()->mainDatabase());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT NR_FAKTURY FROM ZBIORCZE")));
    QStringList left;
    while (query.next())
        left << query.value(0).toString().trimmed();
    EXPECT_EQ(left, QStringList{QStringLiteral("WZ 2/2017")});
    // Three lines went in and two documents were deleted, so 1 left shows that the lines go with
    // their documents.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM POZYCJE_ZBIORCZE")), 1);
}
