/*
 * Checks the datasets that the module owns: defaults and text cleaning on new lines, edits through
 * the list model, fetching by stages, display formats and lookup by name. Changes and moves in a
 * dataset reach the module, which announces them by signals such as positionChanged, listScrolled
 * and committed; the tests connect to these and compare what arrives with what the datasets and
 * the database hold. Tests that touch rows call start() first, while the last two use a bare
 * module, since formats and names need no connection.
 */
#include "datamodulefixture.h"

#include <database/tformdatabase.h>

using Datasets = DataModuleTest;

TEST_F(Datasets, newLineStartsWithItsDefaultsAndTypedTextIsCleaned)
{
    TFormDatabase *module = start();
    TableDataset *lines = module->pozycje();
    const int row = lines->appendRow();
    ASSERT_EQ(row, 0);
    EXPECT_EQ(lines->value(row, QStringLiteral("ILOSC")).toDouble(), 1.0);
    EXPECT_EQ(lines->value(row, QStringLiteral("JM")).toString(), QStringLiteral("szt."));
    for (const char *column : {"NETTO_JEDN", "NETTO", "KWOTAVAT", "BRUTTO", "BRUTTO_JEDN",
                               "RABATPR", "RABATOLD"})
        EXPECT_EQ(lines->value(row, QLatin1String(column)).toDouble(), 0.0) << column;
    EXPECT_TRUE(lines->value(row, QStringLiteral("NETTOPR")).isNull());

    // Typed text is cleaned and not refused. The first comma or point is the decimal sign and
    // later ones are dropped, so -3,25,1 becomes -3.251; spaces and letters go too, so 1 234,5 zł
    // becomes 1234.5, and text without a digit becomes 0.
    const struct { const char *typed; double stored; } cases[] = {
        {"12.5", 12.5}, {"abc", 0.0}, {"-3,25,1", -3.251}, {"1 234,5 zł", 1234.5}};
    for (const auto &c : cases) {
        ASSERT_TRUE(module->pozycjeILOSCSetText(row, QLatin1String(c.typed))) << c.typed;
        EXPECT_DOUBLE_EQ(lines->value(row, QStringLiteral("ILOSC")).toDouble(), c.stored)
                << c.typed;
    }
    ASSERT_TRUE(module->pozycjeNETTOSetText(row, QStringLiteral("100,10")));
    EXPECT_DOUBLE_EQ(lines->value(row, QStringLiteral("NETTO")).toDouble(), 100.1);
    ASSERT_TRUE(lines->post());
    // Posted lines go to the scratch database, not to the main one.
    EXPECT_EQ(rowCount(module->tempDatabase(), QStringLiteral("POZYCJE")), 1);
}

TEST_F(Datasets, lineChangeIsAnnouncedOnceAndNotReenteredByTheRecalculation)
{
    TFormDatabase *module = start();
    TableDataset *lines = module->pozycje();
    const int row = lines->appendRow();
    QStringList announced;
    QObject::connect(module, &TFormDatabase::positionChanged, module,
                     [&](int changedRow, const QString &column) {
                         announced << column;
                         // Events are off while the signal is handled. Without that, the write to
                         // BRUTTO below would be announced in turn and enter this handler again.
                         EXPECT_FALSE(module->positionsEventsOn());
                         // The recalculation writes another field of the line.
                         const double net = lines->value(changedRow, QStringLiteral("NETTO"))
                                                    .toDouble();
                         lines->setValue(changedRow, QStringLiteral("BRUTTO"), net * 1.23);
                     });
    ASSERT_TRUE(module->pozycjeNETTOSetText(row, QStringLiteral("100")));
    // Just the column the user changed is announced; BRUTTO, written by the handler, must not
    // appear.
    EXPECT_EQ(announced, QStringList{QStringLiteral("NETTO")});
    EXPECT_TRUE(module->positionsEventsOn());
    // The handler's write was silent but must still be stored: 100 * 1.23 = 123.
    EXPECT_DOUBLE_EQ(lines->value(row, QStringLiteral("BRUTTO")).toDouble(), 123.0);

    module->setPositionsEventsOn(false);
    lines->setValue(row, QStringLiteral("NAZWA"), QStringLiteral("x"));
    // With the events switched off by hand the new name is not announced, so the count stays at
    // the 1 from NETTO.
    EXPECT_EQ(announced.size(), 1);
}

TEST_F(Datasets, registerListEditsItsColumns)
{
    TFormDatabase *module = start();
    // The second invoice is there to show at the end that an edit of the first does not spill over
    // to it.
    for (const char *number : {"FV 1", "FV 2"})
        ASSERT_TRUE(useDynamic(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ZAPLACONA, "
                                              "NETTO) VALUES (?, 1, 1234.5)"),
                               {QLatin1String(number)}, false, true));
    int commits = 0;
    QObject::connect(module, &TFormDatabase::committed, module, [&] { ++commits; });
    ListQuery *list = module->Q_Faktury();
    ASSERT_TRUE(list->open());
    ASSERT_EQ(list->rowCount(), 2);
    // The test sets no order for this list, so the row is looked up and not taken to be 0.
    const int first = list->locate(QStringLiteral("NR_FAKTURY"), QStringLiteral("FV 1"));
    ASSERT_GE(first, 0);

    const QModelIndex paid = list->index(first, list->columnOf(QStringLiteral("ZAPLACONA")));
    const QModelIndex net = list->index(first, list->columnOf(QStringLiteral("NETTO")));
    EXPECT_TRUE(list->flags(paid) & Qt::ItemIsEditable);
    EXPECT_FALSE(list->flags(net) & Qt::ItemIsEditable);
    // The model shows two places and a decimal comma, without a thousands separator: 1234.5
    // becomes 1234,50.
    EXPECT_EQ(list->data(net).toString(), QStringLiteral("1234,50"));
    // flags() only advises a view, and a direct call gets past it, so setData has to refuse a
    // read-only column by itself.
    EXPECT_FALSE(list->setData(net, 5.0));
    EXPECT_TRUE(list->setData(paid, 0));
    // The accepted edit commits at once, without a separate post, and the refused one adds no
    // commit.
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(isEntryExists(QStringLiteral("SELECT 1 FROM FAKTURY WHERE NR_FAKTURY = ? "
                                             "AND ZAPLACONA = 0"),
                              {QStringLiteral("FV 1")}));
    EXPECT_TRUE(isEntryExists(QStringLiteral("SELECT 1 FROM FAKTURY WHERE NR_FAKTURY = ? "
                                             "AND ZAPLACONA = 1"),
                              {QStringLiteral("FV 2")}));

}

TEST_F(Datasets, locateBeyondTheFetchedRowsFetchesOnlyAsFarAsTheRow)
{
    TFormDatabase *module = start();
    // The numbers are padded to five digits so that the text order of the list matches the numeric
    // order: number n stands in row n - 1, and 00700 in row 699.
    ASSERT_TRUE(useDynamic(QStringLiteral(
                               "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1500) "
                               "DO BEGIN INSERT INTO FAKTURY (NR_FAKTURY) VALUES "
                               "(LPAD(:I, 5, '0')); I = I + 1; END END"),
                           false, true));
    ListQuery *list = module->Q_Faktury();
    list->setStatement(QStringLiteral("SELECT * FROM FAKTURY ORDER BY NR_FAKTURY"));
    ASSERT_TRUE(list->open());
    // The rest of the test needs a list that is only partly loaded; with all rows held from the
    // start, locate would have nothing to fetch.
    ASSERT_TRUE(list->canFetchMore());

    const int row = list->locate(QStringLiteral("NR_FAKTURY"), QStringLiteral("00700"));
    EXPECT_EQ(row, 699);
    EXPECT_EQ(list->value(row, QStringLiteral("NR_FAKTURY")).toString(), QStringLiteral("00700"));
    // Fewer than 1500 rows held shows that the search stopped near its match and did not read to
    // the end.
    EXPECT_LT(list->rowCount(), 1500);
    // A row already held, one further on and one missing.
    EXPECT_EQ(list->locate(QStringLiteral("NR_FAKTURY"), QStringLiteral("00001")), 0);
    // The last row makes the list fetch everything that is left; a missing value and an unknown
    // column then both give -1.
    EXPECT_EQ(list->locate(QStringLiteral("NR_FAKTURY"), QStringLiteral("01500")), 1499);
    EXPECT_EQ(list->locate(QStringLiteral("NR_FAKTURY"), QStringLiteral("99999")), -1);
    EXPECT_EQ(list->locate(QStringLiteral("NO_SUCH_COLUMN"), QStringLiteral("00001")), -1);
}

TEST_F(Datasets, scrollingAListLoadsTheItemPreview)
{
    TFormDatabase *module = start();
    ASSERT_TRUE(useDynamic(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY) VALUES ('FV 1')"),
                           false, true));
    for (int lp = 1; lp <= 2; ++lp)
        ASSERT_TRUE(useDynamic(QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA) "
                                              "VALUES ('FV 1', ?, 'x')"),
                               {lp}, false, true));
    ListQuery *list = module->Q_Faktury();
    ASSERT_TRUE(list->open());
    int scrolled = -1;
    QObject::connect(module, &TFormDatabase::listScrolled, module,
                     [&](ListQuery *from, int row) {
                         EXPECT_EQ(from, list);
                         scrolled = row;
                     });
    // Setting the current row is all it takes: the module emits listScrolled and loads the lines
    // of that invoice.
    list->setCurrentRow(0);
    EXPECT_EQ(scrolled, 0);
    // rowCount() covers only the rows fetched so far, so the rest is fetched before counting.
    module->wystawionePozycje()->fetchAll();
    EXPECT_EQ(module->wystawionePozycje()->rowCount(), 2);
}

TEST_F(Datasets, postedPartyIsVisibleToANewQuery)
{
    TFormDatabase *module = start();
    TableDataset *parties = module->Kontrahenci();
    int commits = 0;
    QObject::connect(module, &TFormDatabase::committed, module, [&] { ++commits; });
    const int row = parties->appendRow();
    // Any valid index will do, so the test does not depend on the table being empty.
    ASSERT_GE(row, 0);
    parties->setValue(row, QStringLiteral("IDENT"), QStringLiteral("Nowak"));
    ASSERT_TRUE(parties->post()) << parties->errorText().toStdString();
    EXPECT_EQ(commits, 1);
    // The check runs a statement of its own, so it finds the party in the database and not in the
    // rows the dataset holds.
    EXPECT_TRUE(isEntryExists(QStringLiteral("SELECT 1 FROM KONTRAHENCI WHERE IDENT = ?"),
                              {QStringLiteral("Nowak")}));
    EXPECT_GE(parties->locate(QStringLiteral("IDENT"), QStringLiteral("Nowak")), 0);
}

TEST_F(Datasets, priceDecimalsFollowTheSetting)
{
    TFormDatabase module;
    // Settings from 0 to 4 give that many places; 7, outside that range, falls back to two.
    const struct { int decimals; const char *format; } cases[] = {
        {0, "#0"}, {1, "#0.0"}, {2, "#0.00"}, {3, "#0.000"}, {4, "#0.0000"}, {7, "#0.00"}};
    for (const auto &c : cases) {
        module.setDecimals(c.decimals);
        EXPECT_EQ(module.pozycje()->displayFormat(QStringLiteral("NETTO")),
                  QLatin1String(c.format));
        EXPECT_EQ(module.L_Towary()->displayFormat(QStringLiteral("BRUTTO")),
                  QLatin1String(c.format));
    }
    // The register amounts stay at two places.
    EXPECT_EQ(module.Q_Faktury()->displayFormat(QStringLiteral("BRUTTO")),
              QStringLiteral("#0.00"));
}

TEST_F(Datasets, namesOfDataSourcesAndReportDatasets)
{
    TFormDatabase module;
    const DatasetCatalog &catalog = module.datasets();
    // Data source names may begin with ds or with DS_, and an unknown name gives null.
    EXPECT_EQ(catalog.model(QStringLiteral("dsQ_Faktury")), module.Q_Faktury());
    EXPECT_EQ(catalog.model(QStringLiteral("DS_pozycje")), module.pozycje());
    EXPECT_EQ(catalog.model(QStringLiteral("dsZdarzenia")), module.Zdarzenia());
    EXPECT_EQ(catalog.model(QStringLiteral("nothing")), nullptr);
    EXPECT_EQ(catalog.reportDataset(QStringLiteral("ReportData")), module.reportSql());
    // Report names are looked up separately and need not resemble the dataset: Zestawienie_Kasa
    // leads to Q_KP().
    EXPECT_EQ(catalog.reportDataset(QStringLiteral("Zestawienie_Kasa")), module.Q_KP());
    EXPECT_EQ(catalog.reportDataset(QStringLiteral("CorrectedItems")),
              module.correctedItemsReport());
}
