/*
 * Saves bills through the issuing tab, then brings them back from the database and checks that
 * loading, saving again, writing PDFs, previewing, mailing and duplicating leave the stored rows
 * and the tab as expected. One fixture holds the tab, its actions, the loader, the output and a
 * register over the same temporary database, so what one of them does shows in the others. A test
 * usually saves bills, refreshes the register, chooses rows and then runs the loader or the
 * output. Messages are recorded by the environment's presenter, and answers to questions are
 * queued before the call that asks them.
 */
#include "issuingseed.h"
#include "../masterdata/vendorbuilder.h"
#include "../frame/mailtestserver.h"

#include <scaffolding/temporarydatamodule.h>
#include <documents/idocumentitems.h>
#include <documents/numeration.h>
#include <documents/precision.h>
#include <documents/printsettings.h>
#include <documents/signature.h>
#include <frame/commonprintsettings.h>
#include <frame/logging.h>
#include <frame/mailservice.h>
#include <frame/mailservicesenderdata.h>
#include <frame/notices.h>
#include <frame/questions.h>
#include <frame/startuperrorstate.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/positionscolumns.h>
#include <issuing/kinds/documentfactory.h>
#include <issuing/stored/documentsfromstored.h>
#include <issuing/stored/storeddocumentloader.h>
#include <issuing/stored/storeddocumentoutput.h>
#include <issuing/workflows/correctionworkflow.h>
#include <masterdata/purchaser.h>
#include <printing/tformreports.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/registerqueries.h>
#include <registers/registerstore.h>
#include <support/testenvironment.h>
#include <support/transactioncount.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Lines "Usługa 1" … "Usługa <count>" of one to three pieces at 10,50, 11,50 …
QList<QStringList> numberedLines(int count)
{
    // Prices and quantities follow from the index, so a line can be predicted from its place.
    // Index 0 gives "Usługa 1", 1 piece at 10,50; index 19 gives "Usługa 20", 1 + 19 % 3 = 2
    // pieces at 29,50; index 199 gives "Usługa 200", 2 pieces at 209,50.
    QList<QStringList> result;
    for (int i = 0; i < count; ++i)
        result.append({QStringLiteral("Usługa %1").arg(i + 1), QString::number(1 + i % 3),
                       QStringLiteral("%1,50").arg(10 + i)});
    return result;
}

Purchaser *makePurchaser(const QString &ident, const QString &email)
{
    // Two addresses go in: a fixed one, the same for both purchasers, and further on the one
    // passed as email. The mail tests expect their messages at the latter, so the argument must
    // keep its position in this long list. The object is allocated here and left to the caller,
    // who inserts and then releases it.
    return new Purchaser(
        ident, QStringLiteral("123-456-32-18"),
        Address(QStringLiteral("Polna"), QStringLiteral("5"), QStringLiteral("12"),
                QStringLiteral("00-950"), QStringLiteral("Warszawa"), QStringLiteral("Polska"),
                QStringLiteral("PL")),
        IdentityCard(), QStringLiteral("Jan Kowalski"), ident + QStringLiteral(" Sp. z o.o."),
        QString(), QString(), QStringLiteral("biuro@acme.pl"), QString(), QString(), QString(),
        0, QString(), QString(), QString(), QString(), QString(), QString(), QString(),
        QString(), QString(), QString(), QString(), email, QString(), QString(), QString());
}

// Bills saved through the issuing tab's actions, the basic register over
// them, and the loader and the output of stored documents over the same tab.
class StoredDocumentsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These resets take no object: they clear state that lives outside the fixture, so a
        // precision, print setting or sort order set by an earlier test in the same process does
        // not leak into this one.
        resetErrors();
        resetPrecision();
        resetPrintSettings();
        sortReset();
        // A failed ASSERT in SetUp skips the test body but still runs TearDown, where the
        // unique_ptrs may then be null; resetting a null one does nothing.
        ASSERT_TRUE(data.isValid()) << data.error().toStdString();
        setUpIssuingPrint(env, settings, host, previews);
        ASSERT_TRUE(seedSchemeAndVendor());
        // The address is the ident in lower case before a common domain, which gives the two
        // purchasers different recipients. The mail tests use that to tell whose bill went where.
        for (const char *ident : {"ACME", "BETA"}) {
            Purchaser *purchaser =
                makePurchaser(QString::fromLatin1(ident),
                              QString::fromLatin1(ident).toLower() + QStringLiteral("@example.pl"));
            ASSERT_TRUE(purchaser->insert());
            purchaser->release();
        }
        Vendor::setDefault(QStringLiteral("FIRMA"));

        // The order of construction follows the references: the actions take the tab, the loader
        // takes both, and the output takes all three. The kind is chosen before newDocument(), so
        // the first document the tab proposes is already a "rachunek".
        tab = std::make_unique<IssuingTabController>();
        tab->setKindChoices({QStringLiteral("rachunek"), QStringLiteral("zlecenie")});
        actions = std::make_unique<IssuingActions>(*tab);
        tab->setHeaderKind(QStringLiteral("rachunek"));
        actions->setRefreshAfterSave(true);
        actions->newDocument();
        loader = std::make_unique<StoredDocumentLoader>(*tab, *actions);
        output = std::make_unique<StoredDocumentOutput>(*tab, *actions, *loader);
        model = std::make_unique<RegisterModel>(data.module()->mainDatabase());
        // This column is the one rowOf() searches. Without it in the model no bill could be found
        // by its number, and select() would have no row to choose.
        model->setColumns({{QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer rachunku"), 85}});
        grid = std::make_unique<GridSelection>(model.get());
    }
    void TearDown() override
    {
        // The users go before what they refer to: the grid before its model, the output before the
        // loader, the actions and the tab. The order is that of SetUp reversed; keep it so when a
        // new object is added to the chain.
        grid.reset();
        model.reset();
        output.reset();
        loader.reset();
        actions.reset();
        tab.reset();
        // The printing globals are emptied while the fixture still exists, because the host and
        // the settings are members of it and would leave dangling pointers behind for the next
        // test.
        setFormReports(nullptr);
        setCommonPrintSettings(nullptr);
        resetPrintSettings();
        resetPrecision();
    }

    void addLine(const QString &name, const QString &quantity, const QString &price,
                 const QString &discount = QString())
    {
        // The row must be added first: its index is taken as the last of the table, rowCount() -
        // 1, which on an empty table would be -1. An empty discount leaves that cell as the new
        // row came, and confirmItems() closes the editing before the caller saves.
        tab->addPosition();
        const int row = tab->positions().rowCount() - 1;
        tab->editCell(row, positionColumnOf(QLatin1String("NAZWA")), name);
        tab->editCell(row, positionColumnOf(QLatin1String("ILOSC")), quantity);
        tab->editCell(row, positionColumnOf(QLatin1String("NETTO_JEDN")), price);
        if (!discount.isEmpty())
            tab->editCell(row, positionColumnOf(QLatin1String("RABATPR")), discount);
        tab->confirmItems();
    }
    // Saves a bill for the purchaser through the tab; answers its number.
    QString saveBill(const QString &purchaser, const QList<QStringList> &lines)
    {
        tab->setPurchaser(purchaser);
        // value() answers an empty string past the end of a list, so a line may have three entries
        // or four: {"A", "3", "33,33"} gets no discount, {"E", "13", "1,07", "15"} gets one of 15.
        for (const QStringList &line : lines)
            addLine(line.value(0), line.value(1), line.value(2), line.value(3));
        // The number is read before the save, because afterwards the tab has moved on to a new
        // document; that is also why tests can call this several times in a row. The save is
        // checked with EXPECT, as a fatal ASSERT cannot be used in a function that returns a
        // value, so the number is returned even when the save failed.
        const QString number = tab->header().number;
        EXPECT_TRUE(actions->output(ActionSave)) << number.toStdString();
        return number;
    }
    void openRegister()
    {
        // The model shows the bills as of this call. Bills saved later are not found by rowOf()
        // until it is called again, and rows deleted later stay in it, which the test of a
        // vanished bill relies on.
        ASSERT_TRUE(sortRefresh(0, *model, grid.get()));
    }
    int rowOf(const QString &number) { return model->locate(QStringLiteral("NR_FAKTURY"), number); }
    void select(const QStringList &numbers)
    {
        // Earlier choices are dropped first, so the grid holds exactly the given numbers. The
        // first of them also becomes the current row, which a preview goes by. The list must not
        // be empty, as first() is taken from it.
        grid->clear();
        for (const QString &number : numbers)
            grid->select(rowOf(number));
        model->setCurrentRow(rowOf(numbers.first()));
    }
    // Every column of every row of the statement, as text.
    QStringList rows(const QString &sql, const QString &number)
    {
        // A statement that fails gives one "<failed>" entry and not an empty list, so it cannot
        // pass for a bill without rows. Values are compared as text with their column names; NULL
        // and an empty text look the same here.
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(sql);
        query.addBindValue(number);
        QStringList result;
        if (!query.exec())
            return {QStringLiteral("<failed>")};
        while (query.next()) {
            const QSqlRecord record = query.record();
            QStringList values;
            for (int i = 0; i < record.count(); ++i)
                values.append(record.fieldName(i) + QLatin1Char('=')
                              + record.value(i).toString());
            result.append(values.join(QLatin1Char('|')));
        }
        return result;
    }
    QStringList stored(const QString &number)
    {
        // The header row comes first, then the lines in LP order, so two results can be compared
        // as whole lists. A bill of two lines gives 1 + 2 = 3 entries.
        return rows(QStringLiteral("SELECT * FROM FAKTURY WHERE NR_FAKTURY = ?"), number)
               + rows(QStringLiteral("SELECT * FROM WYST_POZYCJE WHERE NR_FAKTURY = ? "
                                     "ORDER BY LP"),
                      number);
    }
    int invoiceCounter()
    {
        // The scheme is loaded anew at each call, so a number taken since the last call shows. -1
        // stands for a scheme that could not be loaded.
        Numeration scheme;
        return scheme.load(QStringLiteral("standard")) ? scheme.counter(CounterFamily::Invoice)
                                                       : -1;
    }
    bool noticeShown(unsigned number) { return env.presenter().hasText(noticeOf(number).text); }
    // What the user was told, the questions asked aside.
    QList<MessageRequest> toldOtherThanQuestions()
    {
        // A batch first asks whether to go on, and that question is recorded beside the later
        // messages. Leaving out requests with the question icon lets a test demand exactly one
        // summary.
        QList<MessageRequest> told;
        for (const MessageRequest &request : env.presenter().requests()) {
            if (request.icon != MessageIcon::Question)
                told.append(request);
        }
        return told;
    }

    // Members are destroyed in reverse order of declaration, so the environment and the database
    // declared here outlive the tab, the model and the other objects further down that are built
    // on them.
    TestEnvironment env;
    TemporaryDataModule data;
    CommonPrintSettings settings;
    // The output's mails go through the service to the test server, logged in
    // as the seller, under the subject given; *perDocument tells whether the
    // recipient was asked for each document.
    void mailThrough(MailService &service, const MailTestServer &server, const QString &login,
                     const QString &password, const QString &subject,
                     bool *perDocument = nullptr)
    {
        // The test server's own certificate authority is given to the service, and the check for
        // an Internet connection is replaced by one that always says yes, so the test does not
        // depend on an outside network.
        service.setCaFile(MailTestServer::caFile());
        service.setInternetCheck([] { return true; });
        output->setMailService(&service);
        // This stands in for the dialog the user would fill in. The service and the server are
        // captured by reference and must outlive any batch run on the output; the texts are
        // copied. The recipient comes from the output and is passed on unchanged.
        output->setMailDialog([&service, &server, login, password, subject, perDocument](
                                      MailServiceSenderData &sender, bool recipientPerCall,
                                      const QString &to) {
            if (perDocument)
                *perDocument = recipientPerCall;
            // The message is set only after a successful login, and a failure of either step
            // answers false, as a dialog that did not end in a usable connection.
            return service.connect(login, password, QStringLiteral("127.0.0.1"), server.port())
                   && service.setMessage(sender.senderName, to, subject,
                                         QStringLiteral("W załączeniu rachunek."), false, false,
                                         recipientPerCall);
        });
    }
    // A bill to ACME and one to BETA, saved and both chosen in the register.
    std::pair<QString, QString> twoBillsChosen()
    {
        // Both bills are saved before the register is refreshed, so one refresh shows them both.
        // The bill to ACME is chosen first and is thus the current row; the tests expect the mails
        // and the summary in terms of this pair.
        const QString first = saveBill(QStringLiteral("ACME"), {{QStringLiteral("A"), "1", "10"}});
        const QString second =
                saveBill(QStringLiteral("BETA"), {{QStringLiteral("B"), "1", "20"}});
        openRegister();
        select({first, second});
        return {first, second};
    }

    TFormReports host;
    // Handed to setUpIssuingPrint(), which has it counted up for a preview; tests compare its
    // value before and after a call.
    int previews = 0;
    std::unique_ptr<IssuingTabController> tab;
    std::unique_ptr<IssuingActions> actions;
    std::unique_ptr<StoredDocumentLoader> loader;
    std::unique_ptr<StoredDocumentOutput> output;
    std::unique_ptr<RegisterModel> model;
    std::unique_ptr<GridSelection> grid;
};

} // namespace

TEST_F(StoredDocumentsTest, LoadedBillShowsItsLinesTotalsAndNumberAndResavesTheSameRows)
{
    const QString number = saveBill(QStringLiteral("ACME"),
                                    {{QStringLiteral("Usługa księgowa"), "2", "150"},
                                     {QStringLiteral("Doradztwo podatkowe"), "1", "99,5"}});
    const QStringList before = stored(number);
    // One header and two lines. Checking the size first keeps the later comparison from succeeding
    // on two results that are both wrong, such as failed statements.
    ASSERT_EQ(before.size(), 3);
    // Taken after the bill's own number was used up, so an equal value at the end shows that
    // neither the load nor the second save took another.
    const int counter = invoiceCounter();
    openRegister();
    select({number});

    ASSERT_TRUE(loader->loadSelected(*grid));
    EXPECT_EQ(tab->header().number, number);
    EXPECT_EQ(actions->loadedDocumentNumber(), number);
    EXPECT_TRUE(actions->storedDocumentLoaded());
    EXPECT_EQ(tab->parties().purchaser, QStringLiteral("ACME"));
    ASSERT_EQ(tab->positions().rowCount(), 2);
    EXPECT_EQ(tab->positions().value(0, QStringLiteral("LP")).toInt(), 1);
    EXPECT_EQ(tab->positions().value(1, QStringLiteral("LP")).toInt(), 2);
    EXPECT_EQ(tab->positions().value(1, QStringLiteral("NAZWA")).toString(),
              QStringLiteral("Doradztwo podatkowe"));
    // The total of the loaded lines: 2 × 150 + 1 × 99,50 = 399,50.
    EXPECT_EQ(tab->totals().net, QStringLiteral("399,50"));

    // Saved unchanged: the same rows, no new number.
    ASSERT_TRUE(actions->save(true));
    EXPECT_EQ(stored(number), before);
    EXPECT_EQ(invoiceCounter(), counter);
    EXPECT_EQ(env.presenter().count(), 0);
}

// A load reads the header, the purchaser and the lines of a bill in as many
// transactions of the main database whatever the number of its lines: with
// forced writes each transaction's end waits for the disk.
TEST_F(StoredDocumentsTest, LoadingABillOfTwoHundredLinesRunsNoMoreTransactionsThanOneOfTwenty)
{
    const auto lines = numberedLines;
    const QString first = saveBill(QStringLiteral("ACME"), lines(1));
    const QString twenty = saveBill(QStringLiteral("ACME"), lines(20));
    const QString twoHundred = saveBill(QStringLiteral("ACME"), lines(200));
    openRegister();
    // The transactions of loading the bill.
    auto transactionsOfLoading = [&](const QString &number, int lineCount) {
        select({number});
        // The count starts after the row is chosen and is read straight after the load, so neither
        // the selection nor the checks that follow are part of the measured figure.
        const TransactionCount count(data.module()->mainDatabase());
        EXPECT_TRUE(loader->loadSelected(*grid)) << number.toStdString();
        const qint64 used = count.sinceStart();
        EXPECT_EQ(tab->positions().rowCount(), lineCount) << number.toStdString();
        return used;
    };
    // A first load of the session may describe statements nobody ran before.
    transactionsOfLoading(first, 1);
    const qint64 forTwenty = transactionsOfLoading(twenty, 20);
    const qint64 forTwoHundred = transactionsOfLoading(twoHundred, 200);
    // Without this lower bound the equality below would also hold for a counter that sees nothing,
    // 0 against 0.
    EXPECT_GE(forTwenty, 1);
    EXPECT_EQ(forTwoHundred, forTwenty);
    EXPECT_EQ(tab->positions().value(199, QStringLiteral("NAZWA")).toString(),
              QStringLiteral("Usługa 200"));
    EXPECT_EQ(env.presenter().count(), 0);
}

TEST_F(StoredDocumentsTest, ReloadedDocumentsNeverChangeAnAmountWhenResaved)
{
    // The amounts are picked to need rounding: 1,5 × 12,345 = 18,5175, 0,333 × 3 = 0,999, and 13 ×
    // 1,07 = 13,91 less 15 % = 11,8235. A line of quantity 0 is among them as well. A load that
    // recomputed from already rounded values could shift such amounts by a grosz.
    const QList<QList<QStringList>> bills = {
        {{QStringLiteral("A"), "3", "33,33"}, {QStringLiteral("B"), "7", "0,99"}},
        {{QStringLiteral("C"), "1,5", "12,345"}, {QStringLiteral("D"), "0", "10"}},
        {{QStringLiteral("E"), "13", "1,07", "15"}, {QStringLiteral("F"), "2", "19,99", "7,5"}},
        {{QStringLiteral("G"), "0,333", "3"}},
    };
    QStringList numbers;
    for (const QList<QStringList> &lines : bills)
        numbers.append(saveBill(QStringLiteral("BETA"), lines));
    openRegister();
    for (const QString &number : std::as_const(numbers)) {
        // Read once, outside the rounds, so the second save is compared with the first stored rows
        // and not with the result of the first round; a drift that adds up would show.
        const QStringList before = stored(number);
        // Twice: a reloaded and re-saved document is reloaded once more.
        for (int round = 0; round < 2; ++round) {
            select({number});
            ASSERT_TRUE(loader->loadSelected(*grid)) << number.toStdString();
            ASSERT_TRUE(actions->save(true)) << number.toStdString();
            EXPECT_EQ(stored(number), before) << number.toStdString();
        }
    }
}

TEST_F(StoredDocumentsTest, LoadRefusesNoneOrSeveralRowsAndAReceiptNeedsNoPurchaser)
{
    const QString first = saveBill(QStringLiteral("ACME"), {{QStringLiteral("A"), "1", "10"}});
    const QString second = saveBill(QStringLiteral("BETA"), {{QStringLiteral("B"), "1", "20"}});
    openRegister();
    grid->clear();
    // With no row chosen the load answers false and tells notice 39; with two rows it is notice
    // 38. Neither attempt may leave the tab marked as holding a stored document.
    EXPECT_FALSE(loader->loadSelected(*grid));
    EXPECT_TRUE(noticeShown(39));
    select({first, second});
    EXPECT_FALSE(loader->loadSelected(*grid));
    EXPECT_TRUE(noticeShown(38));
    EXPECT_FALSE(actions->storedDocumentLoaded());

    // A receipt whose purchaser is gone loads without message 78.
    QSqlQuery query(data.module()->mainDatabase());
    // One raw update turns the bill into a receipt and points it to a purchaser that does not
    // exist. The load then goes by number through loadInvoice(), so the two rows still chosen in
    // the grid do not matter.
    ASSERT_TRUE(query.exec(QStringLiteral("UPDATE FAKTURY SET RODZAJ = 7, ID_KONTRAHENTA = "
                                          "'GONE' WHERE NR_FAKTURY = '%1'").arg(second)));
    env.presenter().clear();
    EXPECT_TRUE(loader->loadInvoice(second));
    EXPECT_EQ(env.presenter().count(), 0);
    EXPECT_EQ(tab->positions().rowCount(), 1);
    // Another kind names the missing purchaser.
    ASSERT_TRUE(query.exec(QStringLiteral("UPDATE FAKTURY SET RODZAJ = 4 WHERE NR_FAKTURY = "
                                          "'%1'").arg(second)));
    // The purchaser is still 'GONE', as the second update changed the kind alone. The load
    // succeeds all the same: the missing purchaser is told in one message and does not stop it.
    EXPECT_TRUE(loader->loadInvoice(second));
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Nie znaleziono nabywcy."));
}

TEST_F(StoredDocumentsTest, PdfBatchWritesOnePdfPerBillAndRestoresTheTab)
{
    QStringList numbers;
    for (int i = 1; i <= 3; ++i)
        numbers.append(saveBill(QStringLiteral("ACME"),
                                {{QStringLiteral("Usługa"), "1", QString::number(i * 10)}}));
    // The tab is left in the middle of work: its own text and remarks, another purchaser and an
    // unsaved line. The batch loads stored bills into this same tab, so the texts must be put back
    // afterwards, while the unfinished line is given up.
    actions->setAdditionalText(QStringLiteral("Dziękujemy za zakupy"));
    actions->remarksTextChanged(QStringLiteral("Uwagi własne"));
    actions->setRemarksMode(1);
    tab->setPurchaser(QStringLiteral("BETA"));
    addLine(QStringLiteral("W toku"), "1", "5");
    // The number proposed before the batch must be proposed again after it: loading three stored
    // bills uses up none.
    const QString proposed = tab->header().number;
    openRegister();
    select(numbers);

    env.presenter().queueAnswer(MessageAnswer::Yes);
    output->loadArchiveDocument(*grid, ActionPdf, 0);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Czy zapisać 3 wybrane pozycje?"));
    // Sorted by name, the files stand in the order of their bills, so index 0 is matched with
    // "Rachunek_1_01_2017", index 1 with "Rachunek_2_01_2017" and so on.
    const QStringList files =
        QDir(env.root()).entryList({QStringLiteral("Rachunek_*.pdf")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 3) << files.join(' ').toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(files.at(i).startsWith(
            QStringLiteral("Rachunek_%1_01_2017").arg(i + 1)))
            << files.at(i).toStdString();

    // The tab holds a new document with its own texts again.
    EXPECT_TRUE(actions->interactiveMode());
    EXPECT_FALSE(actions->storedDocumentLoaded());
    EXPECT_EQ(tab->positions().rowCount(), 0);
    EXPECT_EQ(tab->header().number, proposed);
    EXPECT_EQ(actions->additionalText(), QStringLiteral("Dziękujemy za zakupy"));
    EXPECT_EQ(actions->remarksText(), QStringLiteral("Uwagi własne"));
    EXPECT_EQ(actions->remarksMode(), 1);
    EXPECT_EQ(getPrecision(), 2);

    // A preview shows the current row only and asks nothing.
    env.presenter().clear();
    // Three rows are still chosen from before, yet one preview is counted and no question is
    // recorded.
    output->loadArchiveDocument(*grid, ActionPreview, 0);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(env.presenter().count(), 0);
}

TEST_F(StoredDocumentsTest, MailBatchSendsEachBillToItsOwnPurchaser)
{
    const QString login = QStringLiteral("sprzedawca@firma.pl");
    const QString password = QStringLiteral("Tajne hasło 1");
    MailTestServer::Options options;
    // The server takes its users as login and password joined by a colon; the same pair goes to
    // mailThrough(), otherwise the dialog's login would fail.
    options.users = {login + QLatin1Char(':') + password};
    MailTestServer server(options);
    ASSERT_TRUE(server.isRunning());
    // Declared before the service, which keeps a pointer to it, so it is destroyed after the
    // service.
    Logging log;
    MailService service(&log, true);
    bool perDocument = false;
    mailThrough(service, server, login, password, QStringLiteral("Rachunek %nr%"), &perDocument);
    twoBillsChosen();

    env.presenter().queueAnswer(MessageAnswer::Yes);
    output->loadArchiveDocument(*grid, 3, 0);
    EXPECT_TRUE(perDocument);
    const QList<QJsonObject> mails = server.mails();
    ASSERT_EQ(mails.size(), 2);
    // The mails are expected in the order of the choice: ACME's bill, number 1, and then BETA's,
    // number 2. Recipient and attachment are checked together, so a bill sent to the wrong
    // purchaser would fail.
    const QStringList expected[] = {{QStringLiteral("acme@example.pl"), QStringLiteral("1_01")},
                                    {QStringLiteral("beta@example.pl"), QStringLiteral("2_01")}};
    for (int i = 0; i < 2; ++i) {
        const QJsonArray to = mails.at(i)[QStringLiteral("envelopeTo")].toArray();
        ASSERT_EQ(to.size(), 1);
        EXPECT_TRUE(to.first().toString().contains(expected[i].at(0)))
            << to.first().toString().toStdString();
        const QJsonArray attachments = mails.at(i)[QStringLiteral("attachments")].toArray();
        ASSERT_EQ(attachments.size(), 1);
        EXPECT_TRUE(attachments.first()[QStringLiteral("filename")].toString().startsWith(
            QStringLiteral("Rachunek_") + expected[i].at(1)));
    }
    EXPECT_TRUE(actions->interactiveMode());
    EXPECT_FALSE(actions->storedDocumentLoaded());
}

TEST_F(StoredDocumentsTest, MailBatchWithARefusedAddressSumsUpInOneMessage)
{
    const QString login = QStringLiteral("sprzedawca@firma.pl");
    const QString password = QStringLiteral("Tajne hasło 1");
    MailTestServer::Options options;
    options.users = {login + QLatin1Char(':') + password};
    // The refusal falls on the first of the two bills, so the test also shows that the batch goes
    // on to the second one.
    options.refusedRecipients = {QStringLiteral("acme@example.pl")};
    MailTestServer server(options);
    ASSERT_TRUE(server.isRunning());
    Logging log;
    MailService service(&log, true);
    mailThrough(service, server, login, password, QStringLiteral("Rachunek"));
    const auto [first, second] = twoBillsChosen();

    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    output->loadArchiveDocument(*grid, 3, 0);

    // The refused message never reaches the server's list, hence one mail for two bills. The
    // summary names the failed bill with its reason first and the sent one last; what may stand
    // between the two is left open.
    ASSERT_EQ(server.mails().size(), 1);
    const QList<MessageRequest> told = toldOtherThanQuestions();
    ASSERT_EQ(told.size(), 1);
    const QString text = told.first().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Wysłano 1 z 2 wiadomości e-mail.\n\n"
                                               "Nie wysłano:\n- ")
                                + first + QStringLiteral(" (acme@example.pl): Serwer poczty "
                                                         "odrzucił adres odbiorcy "
                                                         "acme@example.pl.")))
            << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Wysłano:\n- ") + second
                              + QStringLiteral(" (beta@example.pl)")))
            << text.toStdString();
    EXPECT_TRUE(actions->interactiveMode());
}

TEST_F(StoredDocumentsTest, MailBatchToAServerThatNeverConfirmsEndsWithinAboutOneLimit)
{
    const QString login = QStringLiteral("sprzedawca@firma.pl");
    const QString password = QStringLiteral("Tajne hasło 1");
    MailTestServer::Options options;
    options.users = {login + QLatin1Char(':') + password};
    options.dataFault = MailTestServer::DataFault::StallAfter;
    MailTestServer server(options);
    ASSERT_TRUE(server.isRunning());
    Logging log;
    MailService service(&log, true);
    // The second value, 10000 ms, is the wait that the stalled server uses up; the message
    // expected below names it as 10 s. Changing it means changing that text and the bound on the
    // elapsed time as well.
    service.setTimeouts(5000, 10000);
    mailThrough(service, server, login, password, QStringLiteral("Rachunek"));
    QStringList numbers;
    for (int i = 1; i <= 3; ++i)
        numbers.append(saveBill(QStringLiteral("ACME"),
                                {{QStringLiteral("Usługa"), "1", QString::number(i * 10)}}));
    openRegister();
    select(numbers);

    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QElapsedTimer clock;
    // Started after the bills are saved and chosen, so the measured time covers the batch alone.
    clock.start();
    output->loadArchiveDocument(*grid, 3, 0);
    // About one limit (10 s) for the three, not one for each: the loads and the
    // first bill's PDF take the rest (a margin for a loaded machine; three limits
    // would be 30 s).
    EXPECT_LT(clock.elapsed(), 20000);

    // One MAIL command for three bills: once the server has stalled, the other two are not tried.
    // The summary therefore gives two different reasons, the missing confirmation for the first
    // bill and the earlier silence for the second and third.
    EXPECT_EQ(server.commandCount(QStringLiteral("MAIL")), 1);
    const QList<MessageRequest> told = toldOtherThanQuestions();
    ASSERT_EQ(told.size(), 1);
    const QString text = told.first().text;
    const QString address = QStringLiteral(" (acme@example.pl): ");
    EXPECT_TRUE(text.startsWith(QStringLiteral("Nie udało się wysłać żadnej z 3 wiadomości "
                                               "e-mail.\n\nNie wysłano:\n- ")
                                + numbers.at(0) + address
                                + QStringLiteral("Serwer poczty nie potwierdził przyjęcia "
                                                 "wiadomości w ciągu 10 s.")))
            << text.toStdString();
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(text.contains(QStringLiteral("- ") + numbers.at(i) + address
                                  + QStringLiteral("Serwer poczty nie odpowiedział przy "
                                                   "wcześniejszej wiadomości; tej już nie "
                                                   "próbowano wysłać.")))
                << text.toStdString();
    }
    EXPECT_TRUE(actions->interactiveMode());
}

TEST_F(StoredDocumentsTest, FailingPdfAsksWhetherToStopUnlessItWasTheLastOne)
{
    QStringList numbers;
    for (int i = 1; i <= 3; ++i)
        numbers.append(saveBill(QStringLiteral("ACME"),
                                {{QStringLiteral("Usługa"), "1", QString::number(i * 10)}}));
    // A file where the folder should be: no PDF can be written.
    const QString blocked = env.path(QStringLiteral("blocked"));
    // The file is created empty and closed at once; its existence is enough, since a folder of the
    // same name cannot then be made.
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    settings.setPdfFolder(blocked);
    openRegister();
    const QString question = QStringLiteral("Czy chcesz przerwać zapis dla reszty dokumentów?");
    // Requests are counted by their exact text, so the opening confirmation and the messages about
    // failed files do not add to the number.
    const auto questionsAsked = [&] {
        int asked = 0;
        for (const MessageRequest &request : env.presenter().requests())
            asked += request.text == question ? 1 : 0;
        return asked;
    };

    // "Nie" goes on: asked after the first and the second, not after the last.
    select(numbers);
    env.presenter().clear();
    // Answers are used in the order queued: Yes to saving the three bills, No after the first
    // failure, No after the second. The third failure has nothing left to stop, so no further
    // answer is queued.
    env.presenter().queueAnswer(MessageAnswer::Yes);
    env.presenter().queueAnswer(MessageAnswer::No);
    env.presenter().queueAnswer(MessageAnswer::No);
    output->loadArchiveDocument(*grid, ActionPdf, 0);
    EXPECT_EQ(questionsAsked(), 2);

    // "Tak" stops after the first.
    select(numbers);
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    // The second Yes answers the question about stopping, so two bills are left untried and the
    // question comes once. The bills were chosen and the presenter cleared again, so nothing from
    // the first run is counted.
    env.presenter().queueAnswer(MessageAnswer::Yes);
    output->loadArchiveDocument(*grid, ActionPdf, 0);
    EXPECT_EQ(questionsAsked(), 1);
    EXPECT_TRUE(actions->interactiveMode());
}

TEST_F(StoredDocumentsTest, LoadingShowsStoredRemarksAndKeepsAPastDayOfPaymentToday)
{
    const QString number = saveBill(QStringLiteral("ACME"), {{QStringLiteral("A"), "2", "10"}});
    QSqlQuery query(data.module()->mainDatabase());
    // The rows are put in this state by raw SQL: a term of "Dzisiaj" on a bill of 20 January,
    // while the test's today is 31 January. Shown as stored, the term would mean another day, so
    // the load is expected to switch to a chosen date and keep the three dates.
    query.prepare(QStringLiteral("UPDATE FAKTURY SET UWAGI = ?, TERMIN_PL = 'Dzisiaj', "
                                 "DATA_WYST = '2017-01-20', DATA_SP = '2017-01-19', "
                                 "DATA_PL = '2017-01-20' WHERE NR_FAKTURY = ?"));
    query.addBindValue(QStringLiteral("Płatne z góry"));
    query.addBindValue(number);
    ASSERT_TRUE(query.exec());

    ASSERT_TRUE(loader->loadInvoice(number));
    EXPECT_EQ(actions->remarksText(), QStringLiteral("Płatne z góry"));
    EXPECT_EQ(actions->remarksMode(), 1);
    EXPECT_EQ(tab->header().paymentTerm, QStringLiteral("Wybierz datę"));
    EXPECT_EQ(tab->header().issueDate, QDate(2017, 1, 20));
    EXPECT_EQ(tab->header().saleDate, QDate(2017, 1, 19));
    EXPECT_EQ(tab->header().paymentDate, QDate(2017, 1, 20));

    // Issued today, "Dzisiaj" stays.
    ASSERT_TRUE(query.exec(QStringLiteral("UPDATE FAKTURY SET DATA_WYST = '2017-01-31', "
                                          "DATA_PL = '2017-01-31', UWAGI = ''")));
    // The term in the row is still "Dzisiaj"; only the dates moved to today, so the same stored
    // text now holds. The update has no condition because this test saves a single bill.
    ASSERT_TRUE(loader->loadInvoice(number));
    EXPECT_EQ(tab->header().paymentTerm, QStringLiteral("Dzisiaj"));
    // Empty remarks show an empty, unticked box and print none; the tab's own
    // remarks come back once the stored document is gone.
    EXPECT_TRUE(actions->remarksText().isEmpty());
    EXPECT_EQ(actions->remarksMode(), 0);
    EXPECT_EQ(actions->documentSignature().remarksMode, 0);
}

// A bill another desk deleted after this register read it is not found: the
// tab then holds a new document with a number of its own, not the one shown
// before nor a claim to the bill that is gone.
TEST_F(StoredDocumentsTest, ABillGoneSinceTheRegisterReadItLeavesANewNumberedDocument)
{
    const QString kept = saveBill(QStringLiteral("ACME"), {{QStringLiteral("Usługa"), "1", "10"}});
    const QString gone =
            saveBill(QStringLiteral("ACME"), {{QStringLiteral("Doradztwo"), "2", "20"}});
    openRegister();
    select({kept});
    // A bill is loaded first so that the tab shows a known number; the check at the end can then
    // tell a fresh number from one left standing after the failed load.
    ASSERT_TRUE(loader->loadSelected(*grid));
    ASSERT_EQ(tab->header().number, kept);

    select({gone});
    // The other desk's delete: raw SQL, as this desk has no road to that moment.
    QSqlQuery other(data.module()->mainDatabase());
    // The lines are deleted before their header, so no line is left without one. The register is
    // not refreshed afterwards: it still lists the bill, and the load finds out only when it reads
    // the tables.
    for (const char *table : {"WYST_POZYCJE", "FAKTURY"}) {
        ASSERT_TRUE(other.exec(QStringLiteral("DELETE FROM %1 WHERE NR_FAKTURY = '%2'")
                                       .arg(QLatin1String(table), gone)))
                << other.lastError().text().toStdString();
    }
    env.presenter().clear();
    EXPECT_FALSE(loader->loadSelected(*grid));
    EXPECT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(tab->positions().rowCount(), 0);
    EXPECT_FALSE(tab->header().number.isEmpty());
    EXPECT_NE(tab->header().number, kept);
    EXPECT_FALSE(actions->storedDocumentLoaded());
}

// The other roads from a stored document read in one transaction of the main
// database too, whatever the number of its lines: a stored correction loaded
// back ("Popraw dokument" on the corrections register), the preview of a stored
// bill (the tab's own new document after it included) and "Duplikat".
TEST_F(StoredDocumentsTest, ACorrectionsLoadABillsPreviewAndDuplikatEachReadInOneTransaction)
{
    CorrectionWorkflow corrections(*tab, *actions, *loader);
    DocumentsFromStored documents(*tab, *actions, *loader);
    for (const int lineCount : {20, 200}) {
        SCOPED_TRACE(lineCount);
        const QString bill = saveBill(QStringLiteral("ACME"), numberedLines(lineCount));
        openRegister();
        select({bill});
        // The correction as a user makes it: the bill's first line takes five pieces.
        ASSERT_TRUE(corrections.startCorrection(*grid));
        // The first generated line has a quantity of 1, so 5 is a real change, and the same 5 is
        // looked for when the correction is loaded back.
        tab->editCell(0, positionColumnOf(QLatin1String("ILOSC")), QStringLiteral("5"));
        tab->confirmItems();
        const QString correction = tab->header().number;
        ASSERT_TRUE(actions->output(ActionSave));
        actions->newDocument();
        ASSERT_EQ(env.presenter().count(), 0) << env.presenter().last().text.toStdString();

        // Each road answers whether it worked and left the expected state, so a road that reads
        // little because it loaded nothing cannot pass. They are run twice and must be repeatable:
        // they choose their row anew and take the preview count on entry.
        const std::pair<const char *, std::function<bool()>> roads[] = {
            {"the correction loaded",
             [&] {
                 // Both sides of the correction must be complete: the original items and the
                 // corrected positions number as many as the bill's lines, and the changed
                 // quantity shows in the positions.
                 return corrections.loadCorrection(correction)
                        && tab->header().number == correction
                        && tab->originalItems().count() == lineCount
                        && tab->positions().rowCount() == lineCount
                        && tab->positions().value(0, QStringLiteral("ILOSC")).toDouble() == 5;
             }},
            {"the bill's preview",
             [&] {
                 select({bill});
                 const int before = previews;
                 output->loadArchiveDocument(*grid, ActionPreview, 0);
                 return previews == before + 1 && !actions->storedDocumentLoaded()
                        && tab->positions().rowCount() == 0;
             }},
            {"Duplikat",
             [&] {
                 select({bill});
                 // The duplicate is loaded first and its box ticked afterwards; both fall within
                 // the one transaction counted. The tab then holds the bill's lines under a number
                 // other than the bill's.
                 const bool loaded = documents.issueDuplicate(*model, rowOf(bill),
                                                              ArchiveRoad::Basic);
                 tab->kindPanel().duplicateClicked(true);
                 return loaded && tab->positions().rowCount() == lineCount
                        && tab->header().number != bill;
             }},
        };
        // Each road starts from a register page: the issuing tab is not shown.
        tab->setTabActive(false);
        for (const auto &[name, road] : roads) {
            // The first run of a session may describe statements nobody ran before.
            ASSERT_TRUE(road()) << name;
            // Created after the warm-up run, so its transactions are left out, and anew for each
            // road, so the roads do not add up.
            const TransactionCount count(data.module()->mainDatabase());
            ASSERT_TRUE(road()) << name;
            EXPECT_EQ(count.sinceStart(), 1) << name;
        }
        // The tab is made active again before the next pass, which saves its bill of 200 lines
        // through it; the new document clears away what the last road loaded.
        tab->setTabActive(true);
        actions->newDocument();
        EXPECT_EQ(env.presenter().count(), 0) << env.presenter().last().text.toStdString();
    }
}
