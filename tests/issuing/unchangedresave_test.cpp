#include "resavefixture.h"

#include <documents/kindtables.h>

#include <gtest/gtest.h>

namespace {

class UnchangedResaveTest : public ResaveTest, public ::testing::WithParamInterface<int>
{
protected:
    int startEdition() const override { return GetParam(); }
};

} // namespace

// Each kind of the edition (and a pro forma of its first kind), unmarked,
// ticked paid (done, for an order) in its register, paid by a cash receipt
// (basic invoices and bills) or paid in part: loaded again as the user
// loads it and saved unchanged, its header row and its lines stay as they
// were, column for column, NULLs included.
TEST_P(UnchangedResaveTest, EveryKindAndMarkKeepsItsRowsWhenSavedUnchanged)
{
    const int edition = GetParam();
    const EditionConfiguration configuration(edition);
    openTab(edition);
    struct Issue
    {
        QString kind;
        bool proForma;
    };
    QList<Issue> issues;
    for (const QString &kind : editionKinds(edition))
        issues.append({kind, false});
    issues.append({editionKinds(edition).first(), true});

    for (const Issue &document : issues) {
        const Storage storage = storageOf(document.kind, document.proForma);
        QList<Mark> marks = {Mark::None, Mark::PaidBox, Mark::Partial};
        if (storage.road == Road::Basic)
            marks.append(Mark::CashReceipt);
        for (Mark mark : marks) {
            SCOPED_TRACE(QStringLiteral("edition %1, \"%2\"%3, %4")
                                 .arg(edition)
                                 .arg(document.kind,
                                      document.proForma ? QStringLiteral(" pro forma") : QString(),
                                      QLatin1String(markName(mark)))
                                 .toStdString());
            env.presenter().clear();
            const QString number = issue(document.kind, document.proForma, mark == Mark::Partial);
            ASSERT_FALSE(number.isEmpty()) << told().toStdString();
            if (mark == Mark::PaidBox)
                tickPaidBox(storage, number);
            else if (mark == Mark::CashReceipt)
                payByCashReceipt(storage, number);
            const QStringList before = stored(storage, number);
            ASSERT_EQ(before.size(), 3) << before.join(QLatin1Char('\n')).toStdString();

            ASSERT_TRUE(load(storage, number)) << told().toStdString();
            ASSERT_EQ(tab->header().number, number);
            ASSERT_TRUE(actions->save(true)) << told().toStdString();

            EXPECT_EQ(changes(before, stored(storage, number)), "") << told().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, UnchangedResaveTest, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "Edition" + std::to_string(info.param);
                         });

// A stored document marked paid (or done) and then changed by the user in its
// lines or its paid amount is saved with the mark the recalculation gives.
TEST_F(ResaveTest, AMarkedDocumentChangedByTheUserTakesTheRecalculatedMark)
{
    struct Case
    {
        const char *kind;
        Mark mark;
        bool changeLine; // else the paid amount is typed
        const char *remaining;
    };
    // Lines 2 × 150 and 1 × 99,50: 399,50; a quantity of 3 makes it 549,50.
    const Case cases[] = {
        {"rachunek", Mark::PaidBox, true, "549.5"},
        {"rachunek", Mark::CashReceipt, true, "549.5"},
        {"rachunek", Mark::CashReceipt, false, "349.5"},
        {"zlecenie", Mark::PaidBox, true, "549.5"},
        {"zlecenie", Mark::PaidBox, false, "349.5"},
    };
    for (const Case &c : cases) {
        const QString kind = QString::fromUtf8(c.kind);
        SCOPED_TRACE(QStringLiteral("\"%1\", %2, %3")
                             .arg(kind, QLatin1String(markName(c.mark)),
                                  c.changeLine ? QStringLiteral("a line changed")
                                               : QStringLiteral("paid amount typed"))
                             .toStdString());
        const Storage storage = storageOf(kind, false);
        const QString number = issue(kind, false, false);
        ASSERT_FALSE(number.isEmpty()) << told().toStdString();
        if (c.mark == Mark::CashReceipt)
            payByCashReceipt(storage, number);
        else
            tickPaidBox(storage, number);
        ASSERT_TRUE(load(storage, number)) << told().toStdString();
        if (c.changeLine) {
            tab->editCell(0, positionColumnOf(QLatin1String("ILOSC")), QStringLiteral("3"));
            tab->confirmItems();
        } else {
            typePaid(QStringLiteral("50"));
        }
        ASSERT_TRUE(actions->save(true)) << told().toStdString();

        QSqlQuery row(data.module()->mainDatabase());
        row.prepare(QStringLiteral("SELECT ZAPLACONA, POZOSTALO FROM %1 WHERE NR_FAKTURY = ?")
                            .arg(QLatin1String(storage.table)));
        row.addBindValue(number);
        ASSERT_TRUE(row.exec() && row.next());
        EXPECT_EQ(row.value(0).toInt(), 1);
        EXPECT_EQ(row.value(1).toString(), QLatin1String(c.remaining));
    }
}

// A document paid in full, nothing remaining, whose "Zapłacona" (an order's
// "Zrealizowane") the user then unticked in its register: loaded again and
// saved unchanged it stays unticked, every column as it was. A change of its
// lines marks it by its amounts again.
TEST_F(ResaveTest, APaidDocumentUntickedInItsRegisterStaysUntickedThroughAnUnchangedSave)
{
    const struct
    {
        int edition;
        const char *kind;
    } cases[] = {{0, "faktura"}, {0, "paragon"}, {1, "rachunek"}, {1, "zlecenie"}};
    for (const auto &c : cases) {
        const QString kind = QString::fromUtf8(c.kind);
        SCOPED_TRACE(QStringLiteral("edition %1, \"%2\"").arg(c.edition).arg(kind).toStdString());
        const EditionConfiguration configuration(c.edition);
        openTab(c.edition);
        const Storage storage = storageOf(kind, false);
        tab->kindPanel().selectDocumentKind(kind);
        tab->setPurchaser(QStringLiteral("ACME"));
        addLine(QStringLiteral("Usługa księgowa"), QStringLiteral("2"), QStringLiteral("150"));
        tab->paymentFormChanged(QStringLiteral("zapłacono gotówką"));
        const QString number = tab->header().number;
        ASSERT_TRUE(actions->output(ActionSave)) << told().toStdString();
        const auto mark = [&] {
            return rowsOf(data.module()->mainDatabase(),
                          QStringLiteral("SELECT ZAPLACONA, POZOSTALO FROM %1 WHERE %2 = ?")
                                  .arg(QLatin1String(storage.table), QLatin1String(storage.key)),
                          number)
                    .value(0)
                    .toStdString();
        };
        ASSERT_EQ(mark(), "ZAPLACONA='0'\tPOZOSTALO='0'");

        {
            std::unique_ptr<RegisterModel> model = registerOf(storage, number);
            GridSelection grid(model.get());
            grid.select(0);
            ASSERT_TRUE(markCurrentRow(grid, QStringLiteral("ZAPLACONA"), 1));
        }
        ASSERT_EQ(mark(), "ZAPLACONA='1'\tPOZOSTALO='0'");
        const QStringList before = stored(storage, number);

        ASSERT_TRUE(load(storage, number)) << told().toStdString();
        ASSERT_TRUE(actions->save(true)) << told().toStdString();
        EXPECT_EQ(mark(), "ZAPLACONA='1'\tPOZOSTALO='0'");
        EXPECT_EQ(changes(before, stored(storage, number)), "");
        // Saved again from the saved tab, still unchanged.
        ASSERT_TRUE(actions->save(true)) << told().toStdString();
        EXPECT_EQ(mark(), "ZAPLACONA='1'\tPOZOSTALO='0'");

        ASSERT_TRUE(load(storage, number)) << told().toStdString();
        tab->editCell(0, positionColumnOf(QLatin1String("ILOSC")), QStringLiteral("3"));
        tab->confirmItems();
        ASSERT_TRUE(actions->save(true)) << told().toStdString();
        EXPECT_EQ(mark(), "ZAPLACONA='0'\tPOZOSTALO='0'");
    }
}

// The window hands an emptied text back as an empty text, where the tab read
// none: a bill saved again keeps what its row held, NULL or ''.
TEST_F(ResaveTest, AnEmptyTextHandedBackKeepsTheNullOrEmptyTextOfTheRow)
{
    struct Case
    {
        const char *name;
        bool savedEmptyText; // else saved without an event: NULL
        bool handedBackOnLoad;
        const char *stored;
    };
    const Case cases[] = {
        {"NULL, the event box's empty text handed back", false, true, "<NULL>"},
        {"NULL, nothing handed back", false, false, "<NULL>"},
        {"'', nothing handed back", true, false, "''"},
    };
    const Storage storage = storageOf(QStringLiteral("rachunek"), false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        actions->newDocument();
        tab->setPurchaser(QStringLiteral("ACME"));
        addLine(QStringLiteral("Usługa księgowa"), QStringLiteral("2"), QStringLiteral("150"));
        tab->kindPanel().setEconomicEvent(c.savedEmptyText ? QStringLiteral("") : QString());
        const QString number = tab->header().number;
        ASSERT_TRUE(actions->output(ActionSave)) << told().toStdString();
        const auto event = [&] {
            return rowsOf(data.module()->mainDatabase(),
                          QStringLiteral("SELECT ZDARZENIE FROM FAKTURY WHERE NR_FAKTURY = ?"),
                          number)
                    .value(0)
                    .toStdString();
        };
        const std::string stored = std::string("ZDARZENIE=") + c.stored;
        ASSERT_EQ(event(), stored);

        ASSERT_TRUE(load(storage, number)) << told().toStdString();
        if (c.handedBackOnLoad)
            tab->kindPanel().setEconomicEvent(QStringLiteral(""));
        ASSERT_TRUE(actions->save(true)) << told().toStdString();
        EXPECT_EQ(event(), stored);
    }
}

// A stored correction (of an invoice and of a bill) loaded back through the
// corrections register and saved unchanged keeps its rows as well.
TEST_F(ResaveTest, AStoredCorrectionSavedUnchangedKeepsItsRows)
{
    const Storage correctionStorage{Road::Basic, "FAKTURY_KORYG", "NR_F_KORYG",
                                    "WYST_POZYCJE_KORYG"};
    for (const int edition : {0, 1}) {
        SCOPED_TRACE(edition);
        const EditionConfiguration configuration(edition);
        openTab(edition);
        CorrectionWorkflow corrections(*tab, *actions, *loader);
        const QString kind = editionKinds(edition).first();
        const QString number = issue(kind, false, false);
        ASSERT_FALSE(number.isEmpty()) << told().toStdString();
        std::unique_ptr<RegisterModel> model = registerOf(storageOf(kind, false), number);
        GridSelection grid(model.get());
        grid.select(0);
        // The first line takes five pieces.
        ASSERT_TRUE(corrections.startCorrection(grid));
        tab->editCell(0, positionColumnOf(QLatin1String("ILOSC")), QStringLiteral("5"));
        tab->confirmItems();
        const QString correction = tab->header().number;
        ASSERT_TRUE(actions->output(ActionSave)) << told().toStdString();
        actions->newDocument();
        const QStringList before = stored(correctionStorage, correction);
        ASSERT_EQ(before.size(), 3) << before.join(QLatin1Char('\n')).toStdString();

        ASSERT_TRUE(corrections.loadCorrection(correction)) << told().toStdString();
        ASSERT_EQ(tab->header().number, correction);
        ASSERT_TRUE(actions->save(true)) << told().toStdString();
        EXPECT_EQ(changes(before, stored(correctionStorage, correction)), "");
    }
}

// A złoty document of every kind of every edition, with 4,2 typed into the
// rate field and "Zapisz" pressed before the field was left, is stored at rate
// 1: its rate columns, where its table keeps them, and the field shows 1.
TEST_F(ResaveTest, AZlotyDocumentOfEveryKindIsStoredAtRateOne)
{
    for (int edition = 0; edition < 6; ++edition) {
        const EditionConfiguration configuration(edition);
        openTab(edition);
        for (const QString &kind : editionKinds(edition)) {
            SCOPED_TRACE(QStringLiteral("edition %1, \"%2\"").arg(edition).arg(kind).toStdString());
            env.presenter().clear();
            const QString number = issue(kind, false, false, QStringLiteral("4,2"));
            ASSERT_FALSE(number.isEmpty()) << told().toStdString();
            EXPECT_EQ(tab->rateText(), QStringLiteral("1"));
            const Storage storage = storageOf(kind, false);
            QSqlQuery query(data.module()->mainDatabase());
            query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                  .arg(QLatin1String(storage.table), QLatin1String(storage.key)));
            query.addBindValue(number);
            ASSERT_TRUE(query.exec() && query.next());
            const QSqlRecord row = query.record();
            for (const char *column : {"KURS", "KURS_WALUTY", "PRZELICZNIK"}) {
                if (row.indexOf(QLatin1String(column)) >= 0) {
                    EXPECT_DOUBLE_EQ(row.value(QLatin1String(column)).toDouble(), 1) << column;
                }
            }
        }
    }
}

namespace {

// The central bank's table a desk has cached in its data folder: "PLN" and the
// codes given, EUR at 4,3012 zł and HUF at 1,3885 zł per 100.
QByteArray rateTable(const QStringList &codes)
{
    QByteArray text = "[Ogolne]\nIlosc=" + QByteArray::number(codes.size() + 1)
                      + "\nTabela=020/A/NBP/2017\nData=2017-01-31\n[0]\nKod=PLN\nPrzelicznik=1\n"
                        "Kurs=1\n";
    for (int i = 0; i < codes.size(); ++i) {
        const bool forint = codes.at(i) == QLatin1String("HUF");
        text += "[" + QByteArray::number(i + 1) + "]\nKod=" + codes.at(i).toLatin1()
                + (forint ? "\nPrzelicznik=100\nKurs=1,3885\n" : "\nPrzelicznik=1\nKurs=4,3012\n");
    }
    return text;
}

class StoredCurrencyResaveTest : public ResaveTest
{
protected:
    int startEdition() const override { return 2; }

    // The issuing tab of a desk whose rate table lists the codes given.
    void openDesk(const QStringList &codes)
    {
        openTab(startEdition());
        const QString folder = env.path(QStringLiteral("rates/"));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile cache(folder + currencies::fileName(currencies::Nbp));
        ASSERT_TRUE(cache.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cache.write(rateTable(codes));
        cache.close();
        QFile::remove(folder + currencies::fileName(currencies::Ecb));
        ASSERT_TRUE(QFile::copy(cache.fileName(), folder + currencies::fileName(currencies::Ecb)));
        tab->currencyGroup().tables().setFolders(folder, env.path(QStringLiteral("program/")));
        IniFile ini(env.path(QStringLiteral("kortum.ini")), nullptr);
        tab->currencyGroup().loadCurrencies(ini);
        actions->newDocument();
    }

    // The kind issued in the currency picked from the tab's list.
    QString issueIn(const QString &kind, const QString &code)
    {
        actions->newDocument();
        tab->kindPanel().selectDocumentKind(kind);
        tab->currencyChanged(code);
        tab->setPurchaser(QStringLiteral("ACME"));
        addLine(QStringLiteral("Usługa księgowa"), QStringLiteral("2"), QStringLiteral("150"));
        addLine(QStringLiteral("Doradztwo"), QStringLiteral("1"), QStringLiteral("99,5"));
        const QString number = tab->header().number;
        return actions->output(ActionSave) ? number : QString();
    }

    // A correction of the invoice whose first line takes `quantity` pieces.
    QString correct(const QString &invoice, const QString &quantity)
    {
        CorrectionWorkflow corrections(*tab, *actions, *loader);
        std::unique_ptr<RegisterModel> model = registerOf(storageOf(QStringLiteral("faktura"),
                                                                    false),
                                                          invoice);
        GridSelection grid(model.get());
        grid.select(0);
        if (!corrections.startCorrection(grid))
            return QString();
        tab->editCell(0, positionColumnOf(QLatin1String("ILOSC")), quantity);
        tab->confirmItems();
        const QString number = tab->header().number;
        const bool saved = actions->output(ActionSave);
        actions->newDocument();
        return saved ? number : QString();
    }

    // Loaded as "Popraw dokument" loads it and saved unchanged: the rows as
    // they were, and nothing told.
    void resaveUnchanged(const Storage &storage, const QString &number)
    {
        SCOPED_TRACE(number.toStdString());
        env.presenter().clear();
        const QStringList before = stored(storage, number);
        ASSERT_GE(before.size(), 2) << before.join(QLatin1Char('\n')).toStdString();
        if (storage.table == QLatin1String("FAKTURY_KORYG")) {
            CorrectionWorkflow corrections(*tab, *actions, *loader);
            ASSERT_TRUE(corrections.loadCorrection(number)) << told().toStdString();
        } else {
            ASSERT_TRUE(load(storage, number)) << told().toStdString();
        }
        ASSERT_EQ(tab->header().number, number);
        const int rowsBefore = storedCount(storage);
        ASSERT_TRUE(actions->save(true)) << told().toStdString();
        EXPECT_EQ(storedCount(storage), rowsBefore) << "saved as a new document";
        EXPECT_EQ(changes(before, stored(storage, number)), "") << told().toStdString();
        EXPECT_EQ(told(), QString());
        actions->newDocument();
    }

    int storedCount(const Storage &storage)
    {
        QSqlQuery query(data.module()->mainDatabase());
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1");
        return query.exec(sql.arg(QLatin1String(storage.table))) && query.next()
                ? query.value(0).toInt()
                : -1;
    }

    const Storage invoices = storageOf(QStringLiteral("faktura"), false);
    const Storage exports = storageOf(QStringLiteral("faktura eksport poza UE"), false);
    const Storage corrections{Road::Basic, "FAKTURY_KORYG", "NR_F_KORYG", "WYST_POZYCJE_KORYG"};
};

} // namespace

// An invoice in euro and one in forints quoted per 100, another of each
// corrected twice, and an order in each, issued on a desk whose rate table lists the code;
// loaded again on that desk and on one whose table lacks the code (an empty
// table, another currency alone): the invoice, its middle and its last
// correction and the order keep their currency, rate and every other column
// when saved unchanged.
TEST_F(StoredCurrencyResaveTest, ADocumentKeepsItsCurrencyWhereTheRateTableLacksIt)
{
    struct Desk
    {
        const char *name;
        QStringList codes;
    };
    const Desk desks[] = {
        {"the table lists the code", {QStringLiteral("EUR"), QStringLiteral("HUF")}},
        {"a table of PLN alone", {}},
        {"a table of USD alone", {QStringLiteral("USD")}},
    };
    for (const char *code : {"EUR", "HUF"}) {
        openDesk({QStringLiteral("EUR"), QStringLiteral("HUF")});
        const QString invoice = issueIn(QStringLiteral("faktura"), QLatin1String(code));
        ASSERT_FALSE(invoice.isEmpty()) << told().toStdString();
        // Another one is corrected: once corrected, an invoice is changed only
        // by a further correction, so it is not saved again.
        const QString corrected = issueIn(QStringLiteral("faktura"), QLatin1String(code));
        ASSERT_FALSE(corrected.isEmpty()) << told().toStdString();
        const QString middle = correct(corrected, QStringLiteral("5"));
        ASSERT_FALSE(middle.isEmpty()) << told().toStdString();
        const QString last = correct(corrected, QStringLiteral("7"));
        ASSERT_FALSE(last.isEmpty()) << told().toStdString();
        const QString stored = rowsOf(data.module()->mainDatabase(),
                                      QStringLiteral("SELECT WALUTA, KURS FROM FAKTURY_KORYG "
                                                     "WHERE NR_F_KORYG = ?"),
                                      last)
                                       .value(0);
        ASSERT_TRUE(stored.contains(QLatin1String(code))) << stored.toStdString();
        const QString order = issueIn(QStringLiteral("zlecenie"), QLatin1String(code));
        ASSERT_FALSE(order.isEmpty()) << told().toStdString();

        for (const Desk &desk : desks) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(code),
                                                      QLatin1String(desk.name))
                                 .toStdString());
            openDesk(desk.codes);
            resaveUnchanged(invoices, invoice);
            resaveUnchanged(corrections, middle);
            resaveUnchanged(corrections, last);
            resaveUnchanged(storageOf(QStringLiteral("zlecenie"), false), order);
        }
    }
}

// The tab shows a loaded document in its own currency and rate, offered in the
// list for that document alone; the next new document offers the table's
// codes again.
TEST_F(StoredCurrencyResaveTest, TheListOffersALoadedDocumentsOwnCodeForThatDocumentAlone)
{
    openDesk({QStringLiteral("HUF")});
    const QString invoice = issueIn(QStringLiteral("faktura"), QStringLiteral("HUF"));
    ASSERT_FALSE(invoice.isEmpty()) << told().toStdString();
    openDesk({QStringLiteral("USD")});
    ASSERT_TRUE(load(invoices, invoice)) << told().toStdString();
    EXPECT_EQ(tab->currencyCode(), QStringLiteral("HUF"));
    EXPECT_EQ(tab->currencyChoices(), QStringList({"PLN", "USD", "HUF"}));
    EXPECT_EQ(tab->rateText(), QStringLiteral("1,3885"));
    EXPECT_EQ(tab->items().getCurrency().getCode(), QStringLiteral("HUF"));
    EXPECT_EQ(tab->items().getCurrency().getMultiplier(), 100);
    // Another bank's table lacks it as well: the document keeps it.
    tab->currencyGroup().bankChanged(true);
    EXPECT_EQ(tab->items().getCurrency().getCode(), QStringLiteral("HUF"));
    EXPECT_EQ(tab->items().getCurrency().getMultiplier(), 100);
    EXPECT_DOUBLE_EQ(tab->items().getCurrency().getRate(), 1.3885);
    tab->currencyGroup().bankChanged(false);

    actions->newDocument();
    EXPECT_EQ(tab->currencyChoices(), QStringList({"PLN", "USD"}));
    EXPECT_TRUE(tab->currencyChoices().contains(tab->currencyCode()))
            << tab->currencyCode().toStdString();
}

// A stored print language is kept by an unchanged save: 0 (Polish, which the
// language list does not name) stays 0, English stays 1; the user's pick
// changes it.
TEST_F(StoredCurrencyResaveTest, AStoredPrintLanguageIsKeptByAnUnchangedSave)
{
    openDesk({QStringLiteral("EUR")});
    const QString invoice = issueIn(QStringLiteral("faktura"), QStringLiteral("PLN"));
    ASSERT_FALSE(invoice.isEmpty()) << told().toStdString();
    // Another one is corrected: a corrected invoice is not saved again.
    const QString corrected = issueIn(QStringLiteral("faktura"), QStringLiteral("PLN"));
    ASSERT_FALSE(corrected.isEmpty()) << told().toStdString();
    const QString correction = correct(corrected, QStringLiteral("5"));
    ASSERT_FALSE(correction.isEmpty()) << told().toStdString();
    const QString exported = issueIn(QStringLiteral("faktura eksport poza UE"),
                                     QStringLiteral("EUR"));
    ASSERT_FALSE(exported.isEmpty()) << told().toStdString();

    const auto language = [this](const Storage &storage, const QString &number) {
        return rowsOf(data.module()->mainDatabase(),
                      QStringLiteral("SELECT JEZYK FROM %1 WHERE %2 = ?")
                              .arg(QLatin1String(storage.table), QLatin1String(storage.key)),
                      number)
                .value(0)
                .toStdString();
    };
    struct Row
    {
        const Storage *storage;
        QString number;
    };
    const Row rows[] = {{&invoices, invoice}, {&corrections, correction}, {&exports, exported}};
    const QString ownLanguage = tab->kindPanel().state().language;
    for (const int stored : {0, 1}) {
        for (const Row &row : rows) {
            SCOPED_TRACE(QStringLiteral("%1 JEZYK %2").arg(row.number).arg(stored).toStdString());
            // Documents of earlier versions hold 0; the tab itself always
            // writes one of the list's languages, so no road of it stores 0.
            QSqlQuery update(data.module()->mainDatabase());
            update.prepare(QStringLiteral("UPDATE %1 SET JEZYK = ? WHERE %2 = ?")
                                   .arg(QLatin1String(row.storage->table),
                                        QLatin1String(row.storage->key)));
            update.addBindValue(stored);
            update.addBindValue(row.number);
            ASSERT_TRUE(update.exec());
            resaveUnchanged(*row.storage, row.number);
            EXPECT_EQ(language(*row.storage, row.number),
                      "JEZYK='" + std::to_string(stored) + "'");
        }
    }

    // The user picks German for the Polish correction: that is stored.
    {
        QSqlQuery update(data.module()->mainDatabase());
        update.prepare(QStringLiteral("UPDATE FAKTURY_KORYG SET JEZYK = 0 WHERE NR_F_KORYG = ?"));
        update.addBindValue(correction);
        ASSERT_TRUE(update.exec());
    }
    CorrectionWorkflow workflow(*tab, *actions, *loader);
    ASSERT_TRUE(workflow.loadCorrection(correction)) << told().toStdString();
    EXPECT_EQ(tab->kindPanel().state().language, QStringLiteral("polski"));
    tab->kindPanel().languageChanged(QStringLiteral("niemiecki"));
    EXPECT_EQ(tab->items().types().printLanguage, 2);
    ASSERT_TRUE(actions->save(true)) << told().toStdString();
    EXPECT_EQ(tab->items().types().printLanguage, 2);
    EXPECT_EQ(language(corrections, correction), "JEZYK='2'");
    // The next new document takes the tab's own language, as the tab showed it before
    // the stored documents: the pick was the stored correction's.
    actions->newDocument();
    EXPECT_EQ(tab->kindPanel().state().language, ownLanguage);
    EXPECT_EQ(tab->items().types().printLanguage, printLanguageOf(ownLanguage));
}
