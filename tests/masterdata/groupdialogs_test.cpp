/*
 * Drives the group form through its own widgets and compares what the lists, the combo box and the
 * notice show with what the group tables hold. Records go into the database by SQL before a form
 * is built over them. The data dialog opens inside a button click, so a test registers its handler
 * with whenShown first and checks the outcome once the click has returned. Messages pass through
 * the presenter of the fixture's environment, which a test empties or loads with an answer before
 * the click that needs it.
 */
#include "editorfixture.h"

#include <masterdata/groupsettings.h>
#include <masterdata/ui/tformgroupassign.h>
#include <masterdata/ui/tformgroupdata.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

class GroupDialogsTest : public EditorTest
{
protected:
    // The values are bound in list order to the question marks in the statement. ASSERT_TRUE
    // leaves only this helper when the statement fails: the failure is recorded, but the calling
    // test runs on without the row.
    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(database());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        ASSERT_TRUE(query.exec()) << sql.toStdString();
    }
    void addPurchaser(const QString &ident)
    {
        exec(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, WIDOCZNY, USUNIETY) "
                            "VALUES (?, 1, 0)"),
             {ident});
    }
    // IDENT and NAZWA receive the same text, so a test can look for "T1" whichever of the two the
    // form lists.
    void addGoods(const QString &ident)
    {
        exec(QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA, USUNIETY) VALUES (?, ?, 0)"),
             {ident, ident});
    }
    // Takes the first column of each row, so a test that needs two columns joins them in SQL. A
    // query that fails has no rows to step through and gives an empty list, the same as a query
    // without matches.
    QStringList column(const QString &sql)
    {
        QStringList values;
        QSqlQuery query(database());
        query.exec(sql);
        while (query.next())
            values.append(query.value(0).toString());
        return values;
    }
    // Keeps the row order of the widget, so comparing with a list literal checks the sorting as
    // well as the contents.
    static QStringList texts(QListWidget *list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items.append(list->item(i)->text());
        return items;
    }
};

} // namespace

TEST_F(GroupDialogsTest, withoutGroupsTheLowerBoxGivesWayToTheNotice)
{
    TFormGroupAssign form(nullptr, PurchaserGroups);
    form.show();
    EXPECT_EQ(boxCount(), 0);
    EXPECT_EQ(form.cbbGroup->count(), 0);
    EXPECT_TRUE(form.lblNoGroups->isVisible());
    EXPECT_FALSE(form.lowerBox->isVisible());
    EXPECT_EQ(form.lblNoGroups->text(), QStringLiteral("Brak utworzonych grup"));

    // Editing nothing reports the missing group and opens nothing; removing
    // nothing does nothing.
    form.btnEditGroup->click();
    EXPECT_TRUE(messageShown(64));
    // Message 64 from the edit click is dropped here, so the count below belongs to the remove
    // click alone.
    m_env.presenter().clear();
    form.btnRemoveGroup->click();
    EXPECT_EQ(boxCount(), 0);
}

TEST_F(GroupDialogsTest, selectedRecordsMoveInAndOutOfTheGroupInSortedOrder)
{
    // The idents go in unsorted, with mixed case and one Polish letter, so insertion order cannot
    // pass for the sorted order.
    for (const char *ident : {"Zenon", "adam", "Beata", "Łucja", "Celina"})
        addPurchaser(QString::fromUtf8(ident));
    exec(QStringLiteral("INSERT INTO GRUPYK (IDENT, OPIS) VALUES ('VIP', 'Stali klienci')"));
    exec(QStringLiteral("INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) "
                        "VALUES ('VIP', 'Zenon')"));
    TFormGroupAssign form(nullptr, PurchaserGroups);
    form.show();
    EXPECT_EQ(form.cbbGroup->currentText(), QStringLiteral("VIP"));
    EXPECT_EQ(form.cbbGroup->toolTip(), QStringLiteral("Stali klienci"));
    EXPECT_EQ(texts(form.lblInsideGroup), QStringList({QStringLiteral("Zenon")}));
    // The list ignores case: "adam" stands before "Beata", while a plain character comparison
    // would put it after the capitals.
    EXPECT_EQ(texts(form.lblOutsideGroup),
              QStringList({"adam", "Beata", "Celina", QString::fromUtf8("Łucja")}));

    // Rows 0, 2 and 3 are adam, Celina and Łucja. The selection has a gap, and Beata in row 1 must
    // stay outside.
    for (int row : {0, 2, 3})
        form.lblOutsideGroup->item(row)->setSelected(true);
    form.btnAddToGroup->click();
    EXPECT_EQ(texts(form.lblInsideGroup),
              QStringList({"adam", "Celina", QString::fromUtf8("Łucja"), "Zenon"}));
    EXPECT_EQ(texts(form.lblOutsideGroup), QStringList({QStringLiteral("Beata")}));
    // The query sorts differently from the list widget: capitals come first here, so Celina and
    // Zenon precede adam. The expected order therefore differs from the one above although the
    // members are the same.
    EXPECT_EQ(column(QStringLiteral("SELECT ID_KONTRAHENTA FROM GRUPY_KONTR "
                                    "WHERE ID_GRUPY = 'VIP' ORDER BY 1")),
              QStringList({"Celina", "Zenon", "adam", QString::fromUtf8("Łucja")}));

    // Row 3 is Zenon, whose membership was inserted by SQL and not through the form.
    form.lblInsideGroup->item(3)->setSelected(true);
    form.btnRemoveFromGroup->click();
    EXPECT_EQ(texts(form.lblOutsideGroup), QStringList({"Beata", "Zenon"}));
    // The count is taken without naming a group, so a row left for Zenon under some other group
    // would be noticed too.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM GRUPY_KONTR "
                                    "WHERE ID_KONTRAHENTA = 'Zenon'")),
              QStringList({QStringLiteral("0")}));
}

TEST_F(GroupDialogsTest, addingRenamingAndRemovingGroupsThroughTheDataDialog)
{
    addGoods(QStringLiteral("T1"));
    TFormGroupAssign form(nullptr, GoodsGroups);
    form.show();
    // Has to be registered before the click, which returns only when the data dialog has closed.
    whenShown<TFormGroupData>([](TFormGroupData *data) {
        // The identifier is stored without its outer blanks and tab, while the description keeps
        // its blanks: the row reads "Napoje| zimne ".
        data->edtIdent->setText(QStringLiteral("  Napoje \t"));
        data->edtInfo->setText(QStringLiteral(" zimne "));
        data->btnOk->click();
    });
    form.btnAddGroup->click();
    EXPECT_EQ(column(QStringLiteral("SELECT IDENT || '|' || OPIS FROM GRUPYT")),
              QStringList({QStringLiteral("Napoje| zimne ")}));
    EXPECT_EQ(form.cbbGroup->currentText(), QStringLiteral("Napoje"));
    EXPECT_TRUE(form.lowerBox->isVisible());
    // T1 is the only goods record, so it is row 0. Its membership is what the rename and the
    // removal further down act on.
    form.lblOutsideGroup->item(0)->setSelected(true);
    form.btnAddToGroup->click();

    // OK without a change writes nothing and the choice stays.
    whenShown<TFormGroupData>([](TFormGroupData *data) { data->btnOk->click(); });
    form.btnEditGroup->click();
    EXPECT_EQ(column(QStringLiteral("SELECT IDENT FROM GRUPYT")),
              QStringList({QStringLiteral("Napoje")}));

    // A rename keeps the members and shows the new name chosen.
    whenShown<TFormGroupData>([](TFormGroupData *data) {
        EXPECT_EQ(data->edtIdent->text(), QStringLiteral("Napoje"));
        data->edtIdent->setText(QStringLiteral("Soki"));
        data->btnOk->click();
    });
    form.btnEditGroup->click();
    EXPECT_EQ(form.cbbGroup->currentText(), QStringLiteral("Soki"));
    EXPECT_EQ(texts(form.lblInsideGroup), QStringList({QStringLiteral("T1")}));
    // Membership rows refer to the group by its identifier, so a rename has to change them along
    // with the group row. Otherwise T1 would drop out of the group.
    EXPECT_EQ(column(QStringLiteral("SELECT ID_GRUPY FROM GRUPY_TOWARY")),
              QStringList({QStringLiteral("Soki")}));

    // An empty identifier keeps the data dialog open with message 44.
    whenShown<TFormGroupData>([](TFormGroupData *data) {
        // Blanks alone count as empty because the text is trimmed. The visibility is checked
        // inside the handler, since the dialog is gone once the edit click returns, and Cancel is
        // what lets that click return.
        data->edtIdent->setText(QStringLiteral("   "));
        data->btnOk->click();
        EXPECT_TRUE(data->isVisible());
        data->btnCancel->click();
    });
    form.btnEditGroup->click();
    EXPECT_TRUE(messageShown(44));

    // Removing the last group: question 9, then the reload misses it.
    m_env.presenter().clear();
    // The question is asked inside the remove click, so its answer must be waiting beforehand.
    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    form.btnRemoveGroup->click();
    EXPECT_TRUE(messageShown(64));
    EXPECT_EQ(form.cbbGroup->count(), 0);
    EXPECT_TRUE(form.lblNoGroups->isVisible());
    // The membership of T1 goes together with the group, leaving no row that names a missing
    // group.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM GRUPY_TOWARY")),
              QStringList({QStringLiteral("0")}));
}
