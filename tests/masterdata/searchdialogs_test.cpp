/*
 * Drives the purchaser and goods search dialogs through their own widgets, over records saved to
 * the fixture's database. Records must be stored before a dialog is built, because the first
 * status text already counts them. A test then types a phrase with type(), reads the status line
 * and confirms the choice. The purchaser dialog hands its ident to a callback and the goods dialog
 * calls a documentItems object, so a lambda and RecordingItems stand at those ends to capture the
 * result.
 */
#include "editorfixture.h"

#include <documents/documentitems.h>
#include <documents/iitem.h>
#include <masterdata/purchaser.h>
#include <masterdata/towar.h>
#include <masterdata/ui/tformfindpurchaser.h>
#include <documents/ui/tformfindtowary.h>

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Records which goods the dialog hands over, in order.
class RecordingItems : public documentItems
{
public:
    void addFromGoods(const QString &ident) override { added.append(ident); }
    QStringList added;
};

class SearchDialogTest : public EditorTest
{
protected:
    void storePurchaser(const QString &ident, const QString &town)
    {
        Purchaser purchaser(ident, QString(),
                            Address(QString(), QString(), QString(), QString(), town, QString(),
                                    QStringLiteral("PL")),
                            IdentityCard(), QString(), QString(), QString(), QString(),
                            QString(), QString(), QString(), QString(), 0, QString(), QString(),
                            QString(), QString(), QString(), QString(), QString(), QString(),
                            QString(), QString(), QString(), QString(), QString(), QString(),
                            QString());
        // An empty Purchaser as the copy read before marks a new record. A failing ASSERT leaves
        // only this helper, not the test that called it.
        ASSERT_TRUE(purchaser.save(2, Purchaser()));
    }
    void storeGoods(const QString &ident, const QString &name)
    {
        // Stock 0 with minimum -1 makes these goods without stock control, so no stock warning
        // mixes with the dialog's messages.
        towar goods(ident, name, QString(), QStringLiteral("szt."), QString(), QString(), 0, -1,
                    10, 12.3, QStringLiteral("23"), QString(), 1, ident, QString(), false);
        ASSERT_TRUE(goods.save(towar()));
    }
    static void type(QLineEdit *edit, const QString &text)
    {
        // setText() raises no key event, so a key release is sent after it, as typing would do.
        // The key code is the same whatever the text; the edit's content is what counts.
        edit->setText(text);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
        QApplication::sendEvent(edit, &up);
    }
};

} // namespace

TEST_F(SearchDialogTest, thePurchaserSearchCountsItsMatches)
{
    EXPECT_EQ(purchaserSearchStatus(1, QString()), QStringLiteral("Znaleziono 1 nabywcę."));
    EXPECT_EQ(purchaserSearchStatus(4, QString()), QStringLiteral("Znaleziono 4 nabywców."));
    for (const char *ident : {"Alfa", "Beta", "Gamma", "Delta"})
        storePurchaser(QString::fromLatin1(ident), QStringLiteral("Kraków"));

    QStringList loaded;
    TFormFindPurchaser form(nullptr, &m_colors, m_configuration, nullptr,
                            m_data.module()->L_Kontrahenci(), Purchaser::find,
                            [&loaded](const QString &ident) { loaded.append(ident); });
    form.show();
    EXPECT_EQ(form.statusText(), QStringLiteral("Znaleziono 4 nabywców."));
    // Lower case "delt" has to find "Delta": the search ignores case.
    type(form.edtFind, QStringLiteral("delt"));
    EXPECT_EQ(form.statusText(), QStringLiteral("Znaleziono 1 nabywcę."));
    type(form.edtFind, QStringLiteral("nikt"));
    EXPECT_EQ(form.statusText(),
              QStringLiteral("Brak nabywców z poszukiwaną frazą: \"nikt\""));
    type(form.edtFind, QStringLiteral("GAM"));
    // No row was picked by hand: after the filter leaves one match, that match is already the
    // current one.
    EXPECT_EQ(form.currentIdent(), QStringLiteral("Gamma"));
    grabTo(&form, QStringLiteral("findpurchaser.png"));
    press(form.edtFind, Qt::Key_Return);
    EXPECT_EQ(loaded, QStringList{QStringLiteral("Gamma")});
    // Return passes the ident on without accepting the dialog; Rejected is also the result a
    // QDialog starts with.
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(SearchDialogTest, selectedGoodsGoIntoTheDocumentInListOrder)
{
    for (const char *ident : {"A1", "B2", "C3", "D4"})
        storeGoods(QString::fromLatin1(ident), QStringLiteral("Śruba ") + ident);
    storeGoods(QStringLiteral("Z9"), QStringLiteral("Nakrętka"));
    storeGoods(QStringLiteral("Y8"), QStringLiteral("Nakrętka duża"));
    // Declared before the form, so it is destroyed after the form that holds its address.
    RecordingItems items;
    TFormFindTowary form(nullptr, &items, 0, m_configuration, &m_colors);
    form.show();
    EXPECT_EQ(form.statusText(), QStringLiteral("Znaleziono 6 towarów."));
    type(form.edtSzukanyText, QStringLiteral("NAKR"));
    EXPECT_EQ(form.statusText(), QStringLiteral("Znaleziono 2 towarów."));
    // "Y8" occurs in no name, so this match comes from the ident. The next phrase, "ruba", lies
    // inside "Śruba" and shows that a match need not start the name.
    type(form.edtSzukanyText, QStringLiteral("Y8"));
    EXPECT_EQ(form.statusText(), QStringLiteral("Znaleziono 1 towar."));
    type(form.edtSzukanyText, QStringLiteral("ruba"));
    EXPECT_EQ(form.statusText(), QStringLiteral("Znaleziono 4 towarów."));
    grabTo(&form, QStringLiteral("findgoods.png"));

    QItemSelectionModel *selection = form.ListaTowarow->selectionModel();
    // Drops whatever the dialog selected itself, so that exactly the three rows below are handed
    // over.
    selection->clearSelection();
    // Rows are selected as 3, 0, 2, yet A1, C3, D4 are expected: the dialog goes by list position,
    // not by the order of selection.
    for (int row : {3, 0, 2}) {
        selection->select(form.ListaTowarow->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    form.btnWczytaj->click();
    EXPECT_EQ(items.added, (QStringList{QStringLiteral("A1"), QStringLiteral("C3"),
                                        QStringLiteral("D4")}));
    // After loading, the dialog stays open with an empty phrase, ready for the next search.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.edtSzukanyText->text().isEmpty());

    // A continued advance invoice takes no goods.
    items.added.clear();
    items.types().kind = 6;
    items.types().advanceStage = 1;
    form.btnWczytaj->click();
    EXPECT_TRUE(items.added.isEmpty());
    EXPECT_TRUE(messageShown(60));
}
