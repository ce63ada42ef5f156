/*
 * Drives the issuing tab and its actions from end to end, against a temporary database, a
 * presenter that records messages, a counted print preview and a loopback mail server. The fixture
 * opens a new bill numbered 1/01/2017; a test fills it through the tab controller, runs an output
 * action and then compares the page, the stored rows, the numbering counter, the PDFs and the
 * messages. Stored data is read back by direct SQL, not through the tab, so a page that merely
 * looks right does not pass. The actions are built on the tab, so they have to be destroyed before
 * it.
 */
#include "issuingseed.h"
#include "../masterdata/vendorbuilder.h"
#include "../frame/mailtestserver.h"
#include "../printing/pdftext.h"

#include <scaffolding/temporarydatamodule.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/numeration.h>
#include <documents/precision.h>
#include <documents/printsettings.h>
#include <frame/commonprintsettings.h>
#include <frame/logging.h>
#include <frame/configuration.h>
#include <frame/mailservice.h>
#include <frame/mailservicesenderdata.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <frame/startuperrorstate.h>
#include <issuing/controller/editionsetup.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/controller/positionscolumns.h>
#include <masterdata/purchaser.h>
#include <printing/tformreports.h>
#include <support/testenvironment.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// A loopback SMTP server with one account and a mail service ready to use it.
struct MailRoad
{
    MailRoad()
    {
        service.setCaFile(MailTestServer::caFile());
        service.setInternetCheck([] { return true; });
    }
    // Builds the server's user list with one entry in the form login:password. It is static
    // because it runs inside the initializer of the server member, while the object is still being
    // constructed.
    static MailTestServer::Options options(const QString &login, const QString &password)
    {
        MailTestServer::Options options;
        options.users = {login + QLatin1Char(':') + password};
        return options;
    }

    // Both strings must stay above the server: members are initialized in declaration order, and
    // the server's options are made from them. The password has a space and a non-ASCII letter, so
    // each login also exercises its encoding.
    const QString login = QStringLiteral("sprzedawca@firma.pl");
    const QString password = QStringLiteral("Tajne hasło 1");
    MailTestServer server{options(login, password)};
    // The log comes before the service, which is handed its address. Destruction runs in reverse
    // order, so the service is gone before the log it was given.
    Logging log;
    MailService service{&log, true};
};

// A fresh data folder with one numbering scheme, a seller using it and two
// purchasers, a report host writing PDFs into the test folder, and the
// issuing tab with its actions composing a bill.
class IssuingActionsTest : public ::testing::Test
{
protected:
    // The order counts. Global error, precision and print state is reset first, so nothing leaks
    // in from an earlier test. The data module is checked before anything is seeded, and the
    // default seller is set before newDocument(), so that the first page already shows FIRMA and
    // the number 1/01/2017.
    void SetUp() override
    {
        resetErrors();
        resetPrecision();
        resetPrintSettings();
        ASSERT_TRUE(data.isValid()) << data.error().toStdString();
        setUpIssuingPrint(env, settings, host, previews);
        ASSERT_TRUE(seedSchemeAndVendor());
        // The two purchasers differ in ident and name, which lets a test tell from ID_KONTRAHENTA
        // whose bill a stored row is.
        for (const char *ident : {"ACME", "BETA"}) {
            Purchaser *purchaser = newAcmePurchaser(QString::fromLatin1(ident),
                                                 QString::fromLatin1(ident) + " Sp. z o.o.");
            ASSERT_TRUE(purchaser->insert());
            purchaser->release();
        }
        Vendor::setDefault(QStringLiteral("FIRMA"));

        // Edition 1 is the bills edition with its two kinds. The kind goes into the header before
        // newDocument() so that the number is proposed for a bill.
        tab = std::make_unique<IssuingTabController>();
        tab->setEdition(1);
        tab->setKindChoices({QStringLiteral("rachunek"), QStringLiteral("zlecenie")});
        actions = std::make_unique<IssuingActions>(*tab);
        tab->setHeaderKind(QStringLiteral("rachunek"));
        actions->newDocument();
    }
    // The actions go before the tab they were built on. The global pointers to the report host and
    // the print settings are cleared while those fixture members still exist, so no later code can
    // reach them after the fixture is gone.
    void TearDown() override
    {
        actions.reset();
        tab.reset();
        setFormReports(nullptr);
        setCommonPrintSettings(nullptr);
        resetPrintSettings();
        resetPrecision();
    }

    // Makes a bill of 2 × 150 + 1 × 99,5 = 399,50. The lines are appended, so calling it on a page
    // that already has lines gives two more and a different total.
    void compose(const QString &purchaser = QStringLiteral("ACME"))
    {
        tab->setPurchaser(purchaser);
        addLine(QStringLiteral("Usługa księgowa"), QStringLiteral("2"), QStringLiteral("150"));
        addLine(QStringLiteral("Doradztwo podatkowe"), QStringLiteral("1"), QStringLiteral("99,5"));
    }
    // Enters a line the way a user does, as text with a decimal comma. The new line is taken to be
    // the last row, the columns are found by their database names and not by fixed indexes, and
    // confirmItems() closes the edit before totals or a save rely on the line.
    void addLine(const QString &name, const QString &quantity, const QString &price)
    {
        tab->addPosition();
        const int row = tab->positions().rowCount() - 1;
        tab->editCell(row, positionColumnOf(QLatin1String("NAZWA")), name);
        tab->editCell(row, positionColumnOf(QLatin1String("ILOSC")), quantity);
        tab->editCell(row, positionColumnOf(QLatin1String("NETTO_JEDN")), price);
        tab->confirmItems();
    }
    // Returns the first column of the first row as a number, with the values bound by position. A
    // statement that fails or yields no row gives -1, which no expected count equals, so a mistake
    // in the SQL cannot pass for "nothing stored".
    int count(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    }
    // Loads the scheme anew on each call instead of asking the tab. The counter holds the number
    // to be given next: 1 before the first save, 2 after it. -1 means that the scheme could not be
    // loaded.
    int invoiceCounter()
    {
        Numeration scheme;
        return scheme.load(QStringLiteral("standard")) ? scheme.counter(CounterFamily::Invoice)
                                                       : -1;
    }
    // Looks for the exact text anywhere in the recorded messages, so other messages before or
    // after it do not matter. Messages stay in the list until a test clears the presenter.
    bool shown(const QString &text)
    {
        for (const MessageRequest &request : env.presenter().requests()) {
            if (request.text == text)
                return true;
        }
        return false;
    }
    // Lists the test root alone, without its subfolders; a PDF written into another folder does
    // not appear here.
    QStringList pdfFiles() const
    {
        return QDir(env.root()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }

    // The declaration order is the lifetime order: the environment is built first and destroyed
    // last, after the data module, the print objects, the tab and the actions.
    TestEnvironment env;
    TemporaryDataModule data;
    CommonPrintSettings settings;
    TFormReports host;
    // Handed to the print setup in SetUp, which lets a test see how many previews were opened.
    int previews = 0;
    std::unique_ptr<IssuingTabController> tab;
    std::unique_ptr<IssuingActions> actions;
};

} // namespace

// The net total is compared before the save because the save empties the page. The bill must then
// be in FAKTURY with kind 4, its two lines in WYST_POZYCJE, and the counter must have moved from 1
// to 2, which is also the number the fresh page proposes.
TEST_F(IssuingActionsTest, SaveStoresTheBillAdvancesTheCounterAndStartsANewOne)
{
    EXPECT_EQ(tab->parties().vendor, QStringLiteral("FIRMA"));
    EXPECT_EQ(tab->header().number, QStringLiteral("1/01/2017"));
    compose();
    EXPECT_EQ(tab->totals().net, QStringLiteral("399,50"));

    ASSERT_TRUE(actions->output(ActionSave));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ? "
                                   "AND RODZAJ = 4"),
                    {QStringLiteral("1/01/2017")}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = ?"),
                    {QStringLiteral("1/01/2017")}),
              2);
    EXPECT_EQ(invoiceCounter(), 2);
    // "Nowy" followed: empty lines, zero totals, the default seller, the next number.
    EXPECT_EQ(tab->positions().rowCount(), 0);
    EXPECT_EQ(tab->totals().net, QStringLiteral("0,00"));
    EXPECT_EQ(tab->totals().gross, QStringLiteral("0,00"));
    EXPECT_EQ(tab->parties().vendor, QStringLiteral("FIRMA"));
    EXPECT_EQ(tab->header().number, QStringLiteral("2/01/2017"));
    EXPECT_TRUE(tab->numberStillProposed());
}

// Another desk stands here for a second tab with its actions over the same
// database: it saves under the number this tab proposed before this tab's "Zapisz".
TEST_F(IssuingActionsTest, ANumberSavedMeanwhileElsewhereIsNotReplacedButOfferedTheNext)
{
    ASSERT_EQ(tab->header().number, QStringLiteral("1/01/2017"));
    struct Answer
    {
        MessageAnswer answer;
        const char *savedAs;
        int storedBills;
    };
    // The two passes build on each other. In the first, both desks propose 1/01/2017, the other
    // one saves it, and No leaves this tab with 2/01/2017. In the second, the other desk takes
    // 2/01/2017, and Yes stores this tab's bill as 3/01/2017. A null savedAs marks the refused
    // pass.
    for (const Answer &row : {Answer{MessageAnswer::No, nullptr, 1},
                              Answer{MessageAnswer::Yes, "3/01/2017", 2}}) {
        SCOPED_TRACE(row.storedBills);
        const QString proposed = tab->header().number;
        {
            // The second tab gets the same number because proposing one does not use it up; the
            // counter moves with a save. The block destroys this desk before the first tab saves,
            // so what remains of it is its stored bill.
            IssuingTabController otherTab;
            otherTab.setEdition(1);
            otherTab.setKindChoices({QStringLiteral("rachunek")});
            IssuingActions otherDesk(otherTab);
            otherTab.setHeaderKind(QStringLiteral("rachunek"));
            otherDesk.newDocument();
            ASSERT_EQ(otherTab.header().number, proposed);
            otherTab.setPurchaser(QStringLiteral("BETA"));
            otherTab.addPosition();
            otherTab.editCell(0, positionColumnOf(QLatin1String("NAZWA")),
                              QStringLiteral("Obca usługa"));
            otherTab.editCell(0, positionColumnOf(QLatin1String("NETTO_JEDN")),
                              QStringLiteral("5"));
            otherTab.confirmItems();
            ASSERT_TRUE(otherDesk.output(ActionSave));
        }
        compose();
        // Cleared so that the count of one below covers just the question of this save. The answer
        // has to be queued before output() runs, since the question is asked inside it.
        env.presenter().clear();
        env.presenter().queueAnswer(row.answer);
        EXPECT_EQ(actions->output(ActionSave), row.answer == MessageAnswer::Yes);
        ASSERT_EQ(env.presenter().count(), 1);
        EXPECT_EQ(env.presenter().last().defaultButton, MessageAnswer::Yes);
        // The other desk's bill keeps its buyer and its line.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ? "
                                       "AND ID_KONTRAHENTA = 'BETA'"),
                        {proposed}),
                  1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = ?"),
                        {proposed}),
                  1);
        // The bill under the new number must have this tab's two lines, while the other desk's
        // bill was checked above to keep its single one.
        if (row.savedAs) {
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE "
                                           "NR_FAKTURY = ?"),
                            {QLatin1String(row.savedAs)}),
                      2);
        } else {
            // Refused: the tab keeps the lines under the next free number.
            EXPECT_EQ(tab->header().number, QStringLiteral("2/01/2017"));
            EXPECT_EQ(tab->positions().rowCount(), 2);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);
            // Empties the page for the second pass. The refused save kept its two lines, and
            // compose() would add two more, making four where the check expects two.
            actions->newDocument();
        }
    }
}

// "Odśwież po zapisie": after a save the page shows the number of the next document of
// the kind and pro-forma state it keeps, in the bills edition and the full one.
TEST_F(IssuingActionsTest, SaveWithRefreshShowsTheNextNumberOfTheKindKept)
{
    struct Case
    {
        int edition;
        const char *kind;
        bool proForma;
        const char *saved;
        const char *next;
    };
    // The rows share one database, so their order matters. Bills and pro formas count separately:
    // each edition 1 row takes number 1 of its own series, so the edition 0 rows begin at 2. A pro
    // forma number carries the ending /pro.
    const Case cases[] = {
        {1, "rachunek", false, "1/01/2017", "2/01/2017"},
        {1, "rachunek", true, "1/01/2017/pro", "2/01/2017/pro"},
        {0, "rachunek", false, "2/01/2017", "3/01/2017"},
        {0, "rachunek", true, "2/01/2017/pro", "3/01/2017/pro"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.proForma ? " pro forma" : "") + ", edition "
                     + std::to_string(c.edition));
        // The old actions must go first; replacing the tab beneath them would leave them working
        // on a destroyed object.
        actions.reset();
        tab = std::make_unique<IssuingTabController>();
        tab->setEdition(c.edition);
        tab->setKindChoices(editionKinds(c.edition));
        actions = std::make_unique<IssuingActions>(*tab);
        tab->setTabActive(true);
        tab->setHeaderKind(QString::fromUtf8(c.kind));
        actions->newDocument();
        // The kind and the pro forma tick are set through the panel after the new document is
        // started, so the number checked below has to follow the tick: 1/01/2017 turns into
        // 1/01/2017/pro.
        tab->kindPanel().selectDocumentKind(QString::fromUtf8(c.kind));
        tab->kindPanel().proformaClicked(c.proForma);
        compose();
        EXPECT_EQ(tab->header().number.toStdString(), c.saved);
        // If the save is refused, the last message shown to the user is printed as the reason.
        ASSERT_TRUE(actions->output(ActionSave))
            << (env.presenter().requests().isEmpty()
                    ? std::string()
                    : env.presenter().requests().last().text.toStdString());
        EXPECT_EQ(tab->positions().rowCount(), 0);
        EXPECT_EQ(tab->header().kind, QString::fromUtf8(c.kind));
        EXPECT_EQ(tab->items().types().proForma, c.proForma);
        EXPECT_EQ(tab->header().number.toStdString(), c.next);
        EXPECT_TRUE(tab->numberStillProposed());
    }
}

TEST_F(IssuingActionsTest, PdfSavesAndWritesTheBillWithItsLinesAndTotals)
{
    compose();
    ASSERT_TRUE(actions->output(ActionPdf));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);
    const QStringList files = pdfFiles();
    ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
    // The slashes of 1/01/2017 become underscores in the file name. Just the beginning is
    // compared, so whatever follows the number may vary.
    EXPECT_TRUE(files.first().startsWith(QStringLiteral("Rachunek_1_01_2017")));
    const QString text = pdfText(env.path(files.first()));
    EXPECT_TRUE(text.contains(QStringLiteral("Usługa księgowa"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Doradztwo podatkowe")));
    // A bill carries no VAT: what is due is the sum of the prices.
    EXPECT_TRUE(text.contains(QStringLiteral("399,50 zł"))) << text.toStdString();
    // 491,39 is what the bill would come to with 23% VAT: 399,50 × 1,23 = 491,385, rounded up.
    // Finding it would mean that the bill was totalled like a VAT invoice.
    EXPECT_FALSE(text.contains(QStringLiteral("491,39")));
    EXPECT_TRUE(text.contains(QStringLiteral("1/01/2017")));
}

// A PDF or print that fails after the save says so; the bill stays saved.
TEST_F(IssuingActionsTest, FailedPdfOrPrintAfterTheSaveTellsTheUser)
{
    // With the refresh off, the saved bill stays on the page, so the outputs below can be repeated
    // for the same document.
    actions->setRefreshAfterSave(false);
    // A folder that cannot exist: its parent is a file.
    QFile blocker(env.path(QStringLiteral("plik")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    settings.setPdfFolder(env.path(QStringLiteral("plik/pdf")));
    compose();
    EXPECT_FALSE(actions->output(ActionPdf));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ?"),
                    {QStringLiteral("1/01/2017")}),
              1);
    // One message covers both facts: it begins with the failure and the path, and ends by saying
    // that the document was saved, so the user does not enter it again.
    ASSERT_EQ(env.presenter().requests().size(), 1);
    const QString pdfMessage = env.presenter().requests().last().text;
    EXPECT_TRUE(pdfMessage.startsWith(QStringLiteral("Nie udało się zapisać pliku PDF:")))
            << pdfMessage.toStdString();
    EXPECT_TRUE(pdfMessage.contains(QStringLiteral("plik/pdf/Rachunek_1_01_2017")));
    EXPECT_TRUE(pdfMessage.endsWith(QStringLiteral("Dokument został zapisany.")));
    EXPECT_TRUE(pdfFiles().isEmpty());

    // The printer of the settings is gone: nothing goes to another printer. Nothing
    // changed on the tab, so the output is that of the bill saved before, not a new one.
    settings.setPrinter(QStringLiteral("Drukarka w piwnicy"));
    EXPECT_FALSE(actions->output(ActionPrint));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);
    // The presenter is not cleared in this test, so its count runs on: one message for the PDF, a
    // second for the printer, and still two after the PDF that succeeds.
    ASSERT_EQ(env.presenter().requests().size(), 2);
    EXPECT_EQ(env.presenter().requests().last().text,
              QStringLiteral("Nie znaleziono drukarki \"Drukarka w piwnicy\"."));

    // A PDF that can be written again shows nothing more and is the saved bill's.
    settings.setPdfFolder(env.root());
    EXPECT_TRUE(actions->output(ActionPdf));
    EXPECT_EQ(env.presenter().requests().size(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);
    // The earlier failure left no file behind, so the one PDF found here comes from the last
    // attempt. Its name still has the number of the first save.
    ASSERT_EQ(pdfFiles().size(), 1);
    EXPECT_TRUE(pdfFiles().first().startsWith(QStringLiteral("Rachunek_1_01_2017")))
            << pdfFiles().first().toStdString();
}

// A preview works on the unsaved page. Everything a save would change is therefore compared with
// its state before: no row in FAKTURY, two lines on the page, the same number and a counter still
// at 1.
TEST_F(IssuingActionsTest, PreviewNeverSavesNorStartsANewDocument)
{
    compose();
    actions->output(ActionPreview);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 0);
    EXPECT_EQ(tab->positions().rowCount(), 2);
    EXPECT_EQ(tab->header().number, QStringLiteral("1/01/2017"));
    EXPECT_EQ(invoiceCounter(), 1);
}

// Two refusals in turn on one page. With a purchaser but no lines, notice 32 appears; with lines
// but an empty kind, message 49 does. The lines can be added after the first refusal, and neither
// attempt stores a bill.
TEST_F(IssuingActionsTest, ValidationStopsOnMissingKindPartiesAndLines)
{
    tab->setPurchaser(QStringLiteral("ACME"));
    EXPECT_FALSE(actions->output(ActionSave));
    EXPECT_TRUE(shown(noticeOf(32).text));

    compose();
    tab->setHeaderKind(QString());
    EXPECT_FALSE(actions->output(ActionSave));
    EXPECT_TRUE(shown(messageOf(49).text));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 0);
}

// Validation alone, without a save, copies the lines of the page into POZYCJE in the temporary
// database, with LP keeping the order of entry. Stored bills have their lines in WYST_POZYCJE in
// the main database instead.
TEST_F(IssuingActionsTest, ValidationWritesPositionsIntoTheScratchTable)
{
    compose();
    ASSERT_TRUE(actions->validate());
    QSqlQuery query(data.module()->tempDatabase());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT NAZWA FROM POZYCJE ORDER BY LP")));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Usługa księgowa"),
                                  QStringLiteral("Doradztwo podatkowe")}));
}

// Saves in a row, with and without "Odśwież po zapisie": each stores its own header
// and lines under the next number and the page after the save shows the seller as a
// fresh page would; a PDF after them prints its own lines.
TEST_F(IssuingActionsTest, SavesInARowStoreEachBillUnderTheNextNumber)
{
    // Reads line names in LP order from one of two places. The table name chooses the database and
    // an empty number chooses the unfiltered query, so the two arguments must agree: POZYCJE with
    // an empty number, WYST_POZYCJE with a bill's number.
    const auto lines = [this](const char *table, const QString &number) {
        QSqlQuery query(QString::fromLatin1(table) == QLatin1String("POZYCJE")
                            ? data.module()->tempDatabase()
                            : data.module()->mainDatabase());
        if (number.isEmpty()) {
            query.exec(QStringLiteral("SELECT NAZWA FROM POZYCJE ORDER BY LP"));
        } else {
            query.prepare(QStringLiteral(
                "SELECT NAZWA FROM WYST_POZYCJE WHERE NR_FAKTURY = ? ORDER BY LP"));
            query.addBindValue(number);
            query.exec();
        }
        QStringList names;
        while (query.next())
            names << query.value(0).toString();
        return names;
    };
    // Returns purchaser, seller and place of issue in that order, or an empty list if there is no
    // such bill. Comparing the list, or reading value(0) from it, then fails the check instead of
    // crashing.
    const auto purchaserOf = [this](const QString &number) {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(QStringLiteral("SELECT ID_KONTRAHENTA, ID_SPRZEDAWCY, MIEJSCE_WYST "
                                     "FROM FAKTURY WHERE NR_FAKTURY = ?"));
        query.addBindValue(number);
        return query.exec() && query.next()
            ? QStringList{query.value(0).toString(), query.value(1).toString(),
                          query.value(2).toString()}
            : QStringList();
    };

    // "Odśwież po zapisie": every save starts a new page.
    const QStringList first{QStringLiteral("Pierwsza")};
    const QStringList second{QStringLiteral("Druga A"), QStringLiteral("Druga B"),
                             QStringLiteral("Druga C")};
    // The number expected next, carried through both loops: 1 to 3 here, 4 and 5 below, which
    // leaves 6 for the final PDF. Odd numbers go to ACME and even ones to BETA, so a purchaser
    // carried over from the bill before would show.
    int number = 1;
    // One line, then three, then one again: lines left over from a longer bill would show up in
    // the shorter one after it.
    for (const QStringList &names : {first, second, first}) {
        const QString purchaser = number % 2 ? QStringLiteral("ACME") : QStringLiteral("BETA");
        tab->setPurchaser(purchaser);
        for (const QString &name : names)
            addLine(name, QStringLiteral("1"), QStringLiteral("10"));
        const QString saved = QStringLiteral("%1/01/2017").arg(number);
        ASSERT_EQ(tab->header().number, saved);
        ASSERT_TRUE(actions->output(ActionSave));
        EXPECT_EQ(lines("WYST_POZYCJE", saved), names);
        EXPECT_EQ(purchaserOf(saved),
                  (QStringList{purchaser, QStringLiteral("FIRMA"), QStringLiteral("Warszawa")}));
        EXPECT_EQ(invoiceCounter(), number + 1);
        EXPECT_EQ(tab->positions().rowCount(), 0);
        EXPECT_EQ(tab->header().number, QStringLiteral("%1/01/2017").arg(number + 1));
        EXPECT_EQ(tab->parties().vendor, QStringLiteral("FIRMA"));
        // The ident alone does not make a fresh page. The loaded seller, the place of issue and
        // the hint must have come back with it, or the next bill would lack part of its header.
        EXPECT_EQ(tab->currentVendor().getIdent(), QStringLiteral("FIRMA"));
        EXPECT_EQ(tab->header().placeOfIssue, QStringLiteral("Warszawa"));
        EXPECT_FALSE(tab->parties().vendorHint.isEmpty());
        ++number;
    }

    // Without it the page stays: the same lines saved twice more under the numbers
    // proposed after each save.
    actions->setRefreshAfterSave(false);
    tab->setPurchaser(QStringLiteral("BETA"));
    for (const QString &name : second)
        addLine(name, QStringLiteral("2"), QStringLiteral("5"));
    // The lines are entered once and saved twice, as 4/01/2017 and 5/01/2017. Each save leaves a
    // newly proposed number in the header, so the second one adds a bill and does not overwrite
    // the first.
    for (int i = 0; i < 2; ++i, ++number) {
        const QString saved = QStringLiteral("%1/01/2017").arg(number);
        ASSERT_EQ(tab->header().number, saved);
        ASSERT_TRUE(actions->output(ActionSave));
        EXPECT_EQ(lines("WYST_POZYCJE", saved), second);
        EXPECT_EQ(purchaserOf(saved).value(0), QStringLiteral("BETA"));
        EXPECT_EQ(tab->positions().rowCount(), 3);
        EXPECT_EQ(invoiceCounter(), number + 1);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 5);
    // Lines per bill in order of saving, 11 in all: three refreshed saves, then the same three
    // lines twice.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE")), 1 + 3 + 1 + 3 + 3);

    // The PDF after these saves shows its own bill's lines.
    actions->newDocument();
    tab->setPurchaser(QStringLiteral("ACME"));
    addLine(QStringLiteral("Ostatnia usługa"), QStringLiteral("1"), QStringLiteral("7"));
    ASSERT_TRUE(actions->output(ActionPdf));
    const QStringList files = pdfFiles();
    ASSERT_EQ(files.size(), 1);
    const QString text = pdfText(env.path(files.first()));
    EXPECT_TRUE(text.contains(QStringLiteral("Ostatnia usługa"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Druga A")));
    EXPECT_TRUE(text.contains(QStringLiteral("6/01/2017")));
    // The scratch table holds the last bill alone, so each validation must replace its content and
    // not add to it.
    EXPECT_EQ(lines("POZYCJE", QString()), QStringList{QStringLiteral("Ostatnia usługa")});
}

// A purchaser gone by the time of the save stops it with the message, and nothing
// is stored.
TEST_F(IssuingActionsTest, SaveStopsOnAPurchaserGone)
{
    // The tab takes the purchaser first and the row is deleted by SQL afterwards, so the page
    // still names BETA when the save looks for it. The counter staying at 1 shows that the refused
    // save used up no number.
    compose(QStringLiteral("BETA"));
    {
        QSqlQuery remove(data.module()->mainDatabase());
        ASSERT_TRUE(remove.exec(QStringLiteral("DELETE FROM KONTRAHENCI WHERE IDENT = 'BETA'")));
    }
    EXPECT_FALSE(actions->output(ActionSave));
    EXPECT_FALSE(env.presenter().requests().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 0);
    EXPECT_EQ(invoiceCounter(), 1);
}

TEST_F(IssuingActionsTest, StoredNumberOverwritesSilentlyAnotherExistingNumberAsks)
{
    actions->setRefreshAfterSave(false);
    compose();
    ASSERT_TRUE(actions->output(ActionSave));
    // A number entered by hand: clearing the proposed mark makes the save take 9/01/2017 as it
    // stands, giving a second bill next to 1/01/2017.
    tab->setHeaderNumber(QStringLiteral("9/01/2017"));
    tab->setNumberStillProposed(false);
    ASSERT_TRUE(actions->output(ActionSave));
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 2);

    // Loaded under its own number: overwritten without question 8.
    actions->setLoadedDocument(QStringLiteral("9/01/2017"));
    // The header number now equals the number the document was loaded under, and that match is
    // what lets the save overwrite without asking.
    tab->setHeaderNumber(QStringLiteral("9/01/2017"));
    env.presenter().clear();
    ASSERT_TRUE(actions->save(true));
    EXPECT_EQ(env.presenter().count(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 2);

    // Renumbered to an existing number: question 8, No writes nothing.
    tab->setHeaderNumber(QStringLiteral("1/01/2017"));
    // With the extra line the page differs from the stored 1/01/2017, so writing it despite the No
    // would change that bill's count of two lines.
    addLine(QStringLiteral("Trzecia"), QStringLiteral("1"), QStringLiteral("1"));
    env.presenter().queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(actions->save(true));
    EXPECT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = ?"),
                    {QStringLiteral("1/01/2017")}),
              2);
    // Three saves went through but there are two bills, and the counter stands one past the number
    // of bills, not of saves. Neither overwriting nor the refused save moved it on.
    EXPECT_EQ(invoiceCounter(), 3);
}

TEST_F(IssuingActionsTest, KindWithoutDocumentClassSaysSoAndSavesNothing)
{
    // Every kind of the combo has its class in the program's factory; a
    // factory without the invoice class stands for a kind that has none.
    DocumentFactory withoutInvoices;
    actions = std::make_unique<IssuingActions>(*tab, withoutInvoices);
    compose();
    // The kind is switched after the purchaser and the lines are in place, so the refusal concerns
    // the kind and not an incomplete page.
    tab->documentKindChanged(QStringLiteral("faktura"));
    EXPECT_FALSE(actions->output(ActionSave));
    EXPECT_TRUE(shown(QStringLiteral("Dokumentu rodzaju \"faktura\" nie można jeszcze zapisać "
                                     "ani wydrukować.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 0);
}

TEST_F(IssuingActionsTest, TypedNumberIsNotReproposedButRefreshIs)
{
    // Typing drops the proposed mark, so the date change leaves X/1 alone although it still moves
    // the sale date along. An explicit refresh does replace the typed number, with 1/01/2017, as
    // nothing has been saved yet.
    tab->numberEdited(QStringLiteral("X/1"));
    EXPECT_FALSE(tab->numberStillProposed());
    tab->issueDateChanged(QDate(2017, 1, 15));
    EXPECT_EQ(tab->header().number, QStringLiteral("X/1"));
    EXPECT_EQ(tab->header().saleDate, QDate(2017, 1, 15));
    actions->refreshNumber();
    EXPECT_EQ(tab->header().number, QStringLiteral("1/01/2017"));

    // With the lock on, a new document takes over 10 January from the page before it.
    actions->setIssueDateLock(true);
    tab->issueDateChanged(QDate(2017, 1, 10));
    actions->newDocument();
    EXPECT_EQ(tab->header().issueDate, QDate(2017, 1, 10));
}

TEST_F(IssuingActionsTest, MailSendsTheSavedBillWithItsPdfAndCancelSavesNothing)
{
    MailRoad road;
    ASSERT_TRUE(road.server.isRunning());
    const QString &login = road.login;
    const QString &password = road.password;
    MailTestServer &server = road.server;
    MailService &service = road.service;
    actions->setMailService(&service);
    compose();

    // Cancelled: nothing saved, nothing sent.
    actions->setMailDialog([](MailServiceSenderData &, bool, const QString &) { return false; });
    actions->mail();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 0);
    EXPECT_EQ(tab->positions().rowCount(), 2);

    // The dialog connects and sets the message, as the real one does on "Wyślij".
    QString proposed;
    // Returning true promises that the service is connected and has its message. The message is
    // set only once the connection stands, and a failure of either gives false, which mail()
    // treats as a cancel. The address offered is kept to be compared with the purchaser's own.
    actions->setMailDialog([&](MailServiceSenderData &sender, bool all, const QString &to) {
        proposed = to;
        EXPECT_FALSE(all);
        return service.connect(login, password, QStringLiteral("127.0.0.1"), server.port())
            && service.setMessage(sender.senderName, to, QStringLiteral("Rachunek %nr%"),
                                  QStringLiteral("W załączeniu rachunek."), false, false,
                                  false);
    });
    actions->mail();
    EXPECT_EQ(proposed, QStringLiteral("faktury@acme.pl"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);
    const QList<QJsonObject> mails = server.mails();
    ASSERT_EQ(mails.size(), 1);
    const QJsonArray attachments = mails.first()[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_TRUE(attachments.first()[QStringLiteral("filename")].toString().startsWith(
        QStringLiteral("Rachunek_1_01_2017")));
    // The refresh after a save is on unless a test turns it off, so mailing also ends on an empty
    // page with the next number.
    EXPECT_EQ(tab->positions().rowCount(), 0);
    EXPECT_EQ(tab->header().number, QStringLiteral("2/01/2017"));
}

TEST_F(IssuingActionsTest, MailingABillSavedAsPdfKeepsTheSavedPdf)
{
    MailRoad road;
    ASSERT_TRUE(road.server.isRunning());
    const QString &login = road.login;
    const QString &password = road.password;
    MailTestServer &server = road.server;
    MailService &service = road.service;
    actions->setMailService(&service);
    actions->setMailDialog([&](MailServiceSenderData &sender, bool, const QString &to) {
        return service.connect(login, password, QStringLiteral("127.0.0.1"), server.port())
            && service.setMessage(sender.senderName, to, QStringLiteral("Rachunek"),
                                  QStringLiteral("W załączeniu rachunek."), false, false,
                                  false);
    });
    // "PDF" into the data folder, where the PDF dialog opens.
    const QString folder = getConfiguration()->dataFolder();
    settings.setPdfFolder(folder);
    actions->setRefreshAfterSave(false);
    compose();
    const QString number = tab->header().number;
    ASSERT_TRUE(actions->output(ActionPdf));
    const QStringList saved = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    QFile savedFile(folder + saved.first());
    ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
    // Kept as the reference: the mail's attachment has the same file name, so comparing the bytes
    // after mailing shows that the saved PDF was not written again.
    const QByteArray savedBytes = savedFile.readAll();
    savedFile.close();

    // Another local user planted a link at the fixed name older versions mailed from,
    // pointing at a folder of the user's with a file of the same name in it.
    const QString target = env.path(QStringLiteral("target/"));
    ASSERT_TRUE(QDir().mkpath(target));
    // Full access for the owner, reading and entering for group and others. The mode is set
    // explicitly so that it can be compared after the mail.
    const QFileDevice::Permissions targetMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(target, targetMode));
    {
        QFile own(target + saved.first());
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("the user's own");
    }
    const QString oldFolder = env.path(QStringLiteral("temp/Selvantor/Kortum Zenwick/"));
    ASSERT_TRUE(QDir().mkpath(oldFolder));
    ASSERT_TRUE(QFile::link(QDir::cleanPath(target), oldFolder + QStringLiteral("mail")));

    // The same bill again, now by mail.
    tab->setHeaderNumber(number);
    tab->setNumberStillProposed(false);
    actions->setLoadedDocument(number);
    actions->mail();
    const QList<QJsonObject> mails = server.mails();
    ASSERT_EQ(mails.size(), 1);
    const QJsonArray attachments = mails.first()[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments.first()[QStringLiteral("filename")].toString(), saved.first());
    ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(savedFile.readAll(), savedBytes);
    // The mail's own copy is gone with its private folder; the link's target is untouched.
    const QString privateFolder = getConfiguration()->tempFolder();
    EXPECT_TRUE(privateFolder.startsWith(env.path(QStringLiteral("temp/kortum-"))))
            << privateFolder.toStdString();
    EXPECT_EQ(QDir(privateFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
    // The mask keeps Qt's owner, group and other bits and drops the user bits, which describe the
    // access of whoever runs the test and were not part of the mode set above.
    EXPECT_EQ(QFileInfo(target).permissions() & 0x7077, targetMode & 0x7077);
    QFile own(target + saved.first());
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("the user's own"));
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList({saved.first()}));
}
