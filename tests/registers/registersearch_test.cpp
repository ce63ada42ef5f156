/*
 * Checks the search helpers on two levels: the result message and the mode number as plain
 * functions of their arguments, then applySearch on real rows, where one call stores the text in
 * the list's record, reloads the model and sets the selection.
 */
#include "registersfixture.h"

#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/registersearch.h>
#include <registers/registerstore.h>

TEST(RegisterSearchText, FoundRecordsText)
{
    EXPECT_EQ(foundRecordsText(QStringLiteral("abc"), 0),
              QStringLiteral("Brak rekordów z szukanym hasłem: \"abc\""));
    // The samples sit around the changes of noun form: 1 has its own, 2 and 4 share one, 5 starts
    // the next.
    const std::pair<int, const char *> cases[] = {
        {1, "Znaleziono 1 rekord"},      {2, "Znaleziono 2 rekordy"},
        {4, "Znaleziono 4 rekordy"},     {5, "Znaleziono 5 rekordów"},
        {12, "Znaleziono 12 rekordów"},  {22, "Znaleziono 22 rekordów"},
        {105, "Znaleziono 105 rekordów"},
    };
    for (const auto &[count, text] : cases)
        EXPECT_EQ(foundRecordsText(QStringLiteral("abc"), count), QString::fromUtf8(text)) << count;
    // Without a search text there is no message, for 0 and for 7 alike.
    EXPECT_EQ(foundRecordsText(QString(), 0), QString());
    EXPECT_EQ(foundRecordsText(QString(), 7), QString());
}

TEST(RegisterSearchText, SearchMode)
{
    EXPECT_EQ(searchMode(false, false), 0);
    EXPECT_EQ(searchMode(true, false), 1);
    EXPECT_EQ(searchMode(false, true), 2);
    EXPECT_EQ(searchMode(true, true), 2);
}

TEST_F(RegistersTest, ApplySearchStoresTheSearchAndReloads)
{
    // The records are global and RegistersTest does not reset them, so this test does it before
    // and after.
    sortReset();
    addInvoice("1/01/2017", QDate(2017, 1, 1));
    addInvoice("2/01/2017", QDate(2017, 1, 2));
    RegisterModel model(database());
    model.setColumns({{QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer"), 80}});
    GridSelection selection(&model);
    EXPECT_TRUE(applySearch(0, QStringLiteral("2/"), 0, model, &selection));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(sortGetConfig(0).searchText, QStringLiteral("2/"));
    EXPECT_TRUE(applySearch(0, QString(), 0, model, &selection));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(selection.selectedRows(), QList<int>{1});
    sortReset();
}
