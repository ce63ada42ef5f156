#include "issuingwindowfixture.h"

#include <masterdata/choicelist.h>

#include <QAbstractItemView>
#include <QScreen>
#include <QScrollBar>

// The issuing tab's purchaser combo over more purchasers than one piece of
// its list: what the user reaches with the mouse and the keyboard, read a
// piece at a time and never whole.
class PurchaserComboTest : public IssuingWindowTest
{
protected:
    static constexpr int Count = 250;

    void SetUp() override
    {
        prepareData();
        QSqlQuery insert(data.module()->mainDatabase());
        insert.prepare(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, NAZWISKO, FIRMA, ULICA, "
                                      "MIEJSCOWOSC, USUNIETY, WIDOCZNY) VALUES (?, ?, ?, ?, ?, 0, 1)"));
        for (int i = 1; i <= Count; ++i) {
            // Every seventh spelt in capitals: the order ignores case.
            const QString number = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            const QString ident = (i % 7 == 0 ? QStringLiteral("NOWAK ") : QStringLiteral("Nowak "))
                                  + number + suffix(i);
            insert.addBindValue(ident);
            insert.addBindValue(ident.left(50));
            insert.addBindValue(QStringLiteral("Firma ") + number);
            insert.addBindValue(QStringLiteral("Polna ") + number);
            insert.addBindValue(QStringLiteral("Miasto ") + number);
            ASSERT_TRUE(insert.exec());
        }
        insert.finish();
        StringChoiceList whole;
        Purchaser::fillComboBox(whole, QString(), false);
        all = whole.items();
        ASSERT_EQ(all.size(), Count + 1);
        ASSERT_EQ(all.first(), QStringLiteral("ACME"));
        openWindow(1);
        purchaser = find<QComboBox>("cbbWystawNabywca");
        tab = form->issuingTab();
    }

    // Added to the name of the purchaser of that number.
    virtual QString suffix(int) const { return QString(); }

    // The entry of the list spelt as the purchaser of that number.
    QString ident(int i) const { return all.at(i); }
    // Clicks the combo's arrow, which opens the popup.
    void clickArrow()
    {
        QTest::mouseClick(purchaser, Qt::LeftButton, {},
                          QPoint(purchaser->width() - 4, purchaser->height() / 2));
    }

    QStringList all;  // every purchaser in the list's order, ACME first
    QComboBox *purchaser = nullptr;
    IssuingTabController *tab = nullptr;
};

TEST_F(PurchaserComboTest, StoredPurchaserFarDownIsShownAndTheKeysWalkPastTheReadPieces)
{
    // A document's purchaser far down the list, shown before anything is read.
    tab->setPurchaser(ident(230));
    EXPECT_EQ(purchaser->currentText(), ident(230));
    EXPECT_FALSE(tab->parties().purchaserChoices.isLoaded());

    // The mouse reaches the combo: it stands on the entry, with a piece of the
    // list around it, not the whole list.
    QTest::mouseClick(purchaser->lineEdit(), Qt::LeftButton);
    ASSERT_GE(purchaser->currentIndex(), 0);
    EXPECT_EQ(purchaser->itemText(purchaser->currentIndex()), ident(230));
    EXPECT_LT(purchaser->count(), Count / 2 + 10);
    EXPECT_FALSE(tab->parties().purchaserChoices.isLoaded());

    // The popup opened from the keyboard shows it current.
    QTest::keyClick(purchaser, Qt::Key_F4);
    ASSERT_TRUE(purchaser->view()->isVisible());
    EXPECT_EQ(purchaser->view()->currentIndex().data().toString(), ident(230));
    // Scrolled to its top, it reads the entries before.
    const int shown = purchaser->count();
    QTest::keyClick(purchaser->view(), Qt::Key_Home);
    EXPECT_GT(purchaser->count(), shown);
    QTest::keyClick(purchaser->view(), Qt::Key_Escape);
    EXPECT_EQ(purchaser->itemText(purchaser->currentIndex()), ident(230));
    EXPECT_FALSE(purchaser->view()->isVisible());

    // Up walks back past the first entry read, in the list's case-blind order;
    // each step chooses the purchaser, address and all.
    purchaser->setFocus();
    for (int i = 229; i >= 150; --i) {
        QTest::keyClick(purchaser, Qt::Key_Up);
        ASSERT_EQ(purchaser->currentText(), ident(i));
    }
    EXPECT_EQ(tab->parties().purchaser, ident(150));
    EXPECT_TRUE(tab->parties().purchaserHint.contains(QStringLiteral("Miasto 150")))
        << tab->parties().purchaserHint.toStdString();
    // Down walks on to the last purchaser.
    for (int i = 151; i <= Count; ++i) {
        QTest::keyClick(purchaser, Qt::Key_Down);
        ASSERT_EQ(purchaser->currentText(), ident(i));
    }
    QTest::keyClick(purchaser, Qt::Key_Down);
    EXPECT_EQ(purchaser->currentText(), ident(Count));
    EXPECT_FALSE(tab->parties().purchaserChoices.isLoaded());
}

TEST_F(PurchaserComboTest, ThePopupScrollsOnPastTheFirstPieceAndTheMouseChoosesFarDown)
{
    clickArrow();
    QAbstractItemView *view = purchaser->view();
    ASSERT_TRUE(view->isVisible());
    const int firstPiece = purchaser->count();
    EXPECT_LT(firstPiece, Count / 2);
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), QStringLiteral("ACME"));

    // End in the popup scrolls to the bottom, where the next pieces are read.
    for (int i = 0; i < 5 && purchaser->count() < Count + 1; ++i)
        QTest::keyClick(view, Qt::Key_End);
    EXPECT_GT(purchaser->count(), firstPiece);
    ASSERT_EQ(purchaser->count(), Count + 1);
    for (int row = 0; row <= Count; ++row)
        ASSERT_EQ(purchaser->itemText(row), ident(row)) << row;

    // The last one, clicked, is the purchaser, its address shown.
    const QModelIndex last = view->model()->index(Count, 0);
    view->scrollTo(last);
    // The popup takes no click in the moment after it opened, nor a release
    // where the press that opened it let go: the mouse moves there first.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    const QPoint onLast = view->visualRect(last).center();
    QTest::mouseMove(view->viewport(), onLast);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onLast);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(tab->parties().purchaser, ident(Count));
    EXPECT_TRUE(tab->parties().purchaserHint.contains(QStringLiteral("Miasto 250")))
        << tab->parties().purchaserHint.toStdString();
}

TEST_F(PurchaserComboTest, TypedPrefixCompletesInCaseBlindOrderAndEnterChoosesAnyPurchaser)
{
    QLineEdit *line = purchaser->lineEdit();
    QTest::mouseClick(line, Qt::LeftButton);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("nowak 17"));
    // The first purchaser starting so, whatever the case, completes the text.
    EXPECT_EQ(line->text().toLower(), QStringLiteral("nowak 170"));
    EXPECT_EQ(line->selectedText(), QStringLiteral("0"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(tab->parties().purchaser, ident(170));
    EXPECT_TRUE(tab->parties().purchaserHint.contains(QStringLiteral("Miasto 170")))
        << tab->parties().purchaserHint.toStdString();

    // One far past the rows read so far, typed whole in other letters' case.
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("nowak 245"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(tab->parties().purchaser, ident(245));
    EXPECT_EQ(purchaser->itemText(purchaser->currentIndex()), QStringLiteral("NOWAK 245"));
    EXPECT_FALSE(tab->parties().purchaserChoices.isLoaded());

    // A prefix nobody starts with is left as typed.
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("Kowal"));
    EXPECT_EQ(line->text(), QStringLiteral("Kowal"));
}

// Purchasers with names far longer than the combo is wide.
class LongPurchaserNamesTest : public PurchaserComboTest
{
protected:
    QString suffix(int i) const override
    {
        if (i == 40)
            return QStringLiteral(" Przedsiębiorstwo Handlowo-Usługowe \"Zielony Gaj\" sp. z o.o.");
        if (i == 180)
            return QStringLiteral(" Spółdzielnia Produkcyjno-Handlowa Rolników i Ogrodników "
                                  "\"Nadwiślanka\"");
        return QString();
    }

    // Whether the popup shows the entry's text whole, within the screen.
    void expectShownWhole(const QString &text) const
    {
        QAbstractItemView *view = purchaser->view();
        const int row = purchaser->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        const int textWidth = view->fontMetrics().horizontalAdvance(text);
        EXPECT_GT(textWidth, purchaser->width()) << "a name longer than the combo is wide";
        EXPECT_GE(view->visualRect(view->model()->index(row, 0)).width(), textWidth);
        EXPECT_GE(view->viewport()->width(), textWidth);
        const QRect popup = view->window()->geometry();
        const QRect screen = purchaser->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(popup))
                << popup.x() << "," << popup.width() << " on " << screen.width();
    }
};

TEST_F(LongPurchaserNamesTest, ThePopupShowsLongNamesWholeAndWidensAsMoreAreRead)
{
    clickArrow();
    QAbstractItemView *view = purchaser->view();
    ASSERT_TRUE(view->isVisible());
    ASSERT_LT(purchaser->findText(ident(180)), 0) << "the first piece holds the longer name";
    expectShownWhole(ident(40));
    const int firstWidth = view->window()->width();

    // End reads the pieces past the window: the longer name read so widens it.
    for (int i = 0; i < 5 && purchaser->count() < Count + 1; ++i)
        QTest::keyClick(view, Qt::Key_End);
    ASSERT_TRUE(view->isVisible());
    expectShownWhole(ident(180));
    EXPECT_GT(view->window()->width(), firstWidth);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(tab->parties().purchaserChoices.isLoaded());

    // Opened again, it is as wide, and the long name clicked is the purchaser.
    clickArrow();
    ASSERT_TRUE(view->isVisible());
    expectShownWhole(ident(40));
    const QModelIndex longName = view->model()->index(purchaser->findText(ident(40)), 0);
    view->scrollTo(longName);
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    const QPoint onIt = view->visualRect(longName).center();
    QTest::mouseMove(view->viewport(), onIt);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onIt);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(tab->parties().purchaser, ident(40));
}
