/*
 * Covers the helpers that fill combo boxes and show a balloon tip beside a control. The printer
 * list replaces the entries of a box, while the table fill appends to them and reads its rows from
 * the test database. The tip is checked through the HTML it leaves as a property on the control
 * and through the control's child objects.
 */
#include "registersfixture.h"

#include <masterdata/ui/comboboxfill.h>

#include <QComboBox>
#include <QLabel>

namespace {

class ComboBoxFillTest : public RegistersTest
{
protected:
    // Reads the entries in display order, so that one comparison checks both content and order.
    QStringList items(const QComboBox &combo)
    {
        QStringList result;
        for (int i = 0; i < combo.count(); ++i)
            result.append(combo.itemText(i));
        return result;
    }
};

} // namespace

TEST_F(ComboBoxFillTest, PrinterListSelectsTheIndexOrTheFirst)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("old"));
    // Index 3 lies outside the two names, so the first is selected; the entry "old" is gone
    // because the list is replaced.
    loadPrinters(&combo, 3, {QStringLiteral("Biuro"), QStringLiteral("Magazyn")});
    EXPECT_EQ(items(combo), QStringList({"Biuro", "Magazyn"}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Biuro"));
    loadPrinters(&combo, 1, {QStringLiteral("Biuro"), QStringLiteral("Magazyn")});
    EXPECT_EQ(combo.currentText(), QStringLiteral("Magazyn"));
    loadPrinters(&combo, 0, {});
    EXPECT_EQ(combo.count(), 0);
    loadPrinters(&combo, 0); // the machine's printers, none or some: no failure
}

TEST_F(ComboBoxFillTest, ListFillOrdersByLowerCaseSkipsBlanksAndAppends)
{
    // Four rows go in: the one of two spaces is skipped, which leaves three entries.
    for (const char *ident : {"b", "A", "  ", "a"})
        run(QStringLiteral("INSERT INTO GRUPYK (IDENT) VALUES (?)"), {QString::fromLatin1(ident)});
    QComboBox combo;
    // The wanted text "B" selects the entry "b", so case does not count in the match.
    fillListFromTable(&combo, QStringLiteral("GRUPYK"), QStringLiteral("IDENT"), QStringLiteral("B"));
    const QStringList once = items(combo);
    ASSERT_EQ(once.size(), 3);
    // "A" and "a" are equal once lower-cased, so their order between themselves is open and they
    // are compared as a set; "b" must come last.
    EXPECT_EQ(QSet<QString>(once.begin(), once.begin() + 2), QSet<QString>({"A", "a"}));
    EXPECT_EQ(once.at(2), QStringLiteral("b"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("b"));

    // The box is not cleared, so three more entries make six.
    fillListFromTable(&combo, QStringLiteral("GRUPYK"), QStringLiteral("IDENT"), QString());
    EXPECT_EQ(combo.count(), 6);

    QComboBox other;
    fillListFromTable(&other, QStringLiteral("GRUPYK"), QStringLiteral("IDENT"),
                      QStringLiteral("none"));
    // A wanted text that is not in the list falls back to the first entry.
    EXPECT_EQ(other.currentIndex(), 0);

    // Names the schema does not declare never reach a statement.
    QComboBox refused;
    fillListFromTable(&refused, QStringLiteral("GRUPYK"), QStringLiteral("IDENT) FROM GRUPYK --"),
                      QString());
    EXPECT_EQ(refused.count(), 0);

    // From here the fill adds nothing and leaves the entry already in the box alone.
    setError(1, 0);
    QComboBox closed;
    closed.addItem(QStringLiteral("kept"));
    fillListFromTable(&closed, QStringLiteral("GRUPYK"), QStringLiteral("IDENT"), QString());
    EXPECT_EQ(items(closed), QStringList{"kept"});
}

TEST_F(ComboBoxFillTest, BalloonTipShowsTitleAndTextAsPlainText)
{
    // Without a control there is nothing to attach the tip to, and the answer is 0 instead of 1.
    EXPECT_EQ(showBalloonTip(nullptr, QStringLiteral("T"), QStringLiteral("x")), 0);
    QLabel control;
    EXPECT_EQ(showBalloonTip(&control, QStringLiteral("Zapisz & drukuj"),
                             QStringLiteral("<b>nie</b> pogrubione")), 1);
    // Markup characters must arrive escaped in the HTML, or the tip would show bold text where the
    // caller wrote literal tags.
    const QString html = control.property("balloonTipHtml").toString();
    EXPECT_TRUE(html.contains(QStringLiteral("Zapisz &amp; drukuj")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;nie&lt;/b&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("#FFFBF0")));
    EXPECT_EQ(showBalloonTip(&control, QStringLiteral("Drugi"), QStringLiteral("tekst")), 1);
    // A second tip takes the place of the first, so the control keeps one child of that name.
    EXPECT_EQ(control.findChildren<QObject *>(QStringLiteral("balloonTip")).size(), 1);
}
