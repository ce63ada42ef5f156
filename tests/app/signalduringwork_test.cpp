// A signal (a kill, a logout) while the running program saves a bill, writes its PDF or
// mails it over a server that stalls: the program ends normally, the bill is stored whole
// or not at all, and the database passes the engine's validation.
#include "apptest.h"

#include "../issuing/issuingseed.h"
#include "../mainwindow/whenmodal.h"

#include <database/databasecreator.h>
#include <database/firstrundatabases.h>
#include <frame/mailservice.h>
#include <frame/ui/tformmailserviceconfig.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/controller/positionscolumns.h>
#include <mainwindow/ui/issuingtab.h>
#include <masterdata/purchaser.h>
#include <platform/folders.h>
#include <platform/processrunner.h>
#include <platform/terminationsignals.h>
#include <support/gridcelltyping.h>

#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <memory>

namespace {

constexpr int s_lines = 40;

class SignalDuringWorkTest : public AppTest
{
protected:
    SignalDuringWorkTest()
    {
        TerminationSignals::forget();
        setFirstRunDatabase([] {
            createMissingDatabases(*getConfiguration(), getIniFile(), getLogging());
        });
        QDir().mkpath(pdfFolder());
        writeIni("[Admin]\nautoPDF=1\npdfpath=" + pdfFolder().toUtf8() + "\n");
    }
    ~SignalDuringWorkTest() override { TerminationSignals::forget(); }

    QString pdfFolder() const { return env.path(QStringLiteral("pdf/")); }

    // Runs the program; once its window is up, the seller, the numbering and a purchaser
    // are there, a bill of many lines is composed and work is done on it. The run ends
    // only when the signal closes the window.
    void runProgram(const std::function<void()> &work)
    {
        App *app = newKortum();
        whenRunning([this, work] {
            prepare();
            // A failed preparation ends the run rather than leaving it waiting.
            if (HasFatalFailure())
                FormMain->close();
            else
                work();
        });
        EXPECT_TRUE(app->run());
        app->release();
        EXPECT_EQ(FormMain, nullptr);
    }

    void prepare()
    {
        // The seller, the numbering and the purchaser are saved as their editors save
        // them; the issuing page then reads the sellers anew as after the seller editor.
        ASSERT_TRUE(seedSchemeAndVendor());
        Vendor::setDefault(QStringLiteral("FIRMA"));
        ASSERT_TRUE(storeAcmePurchaser());
        FormMain->issuingTab()->refillIssuingCombos();

        page = FormMain->findChild<IssuingTab *>();
        ASSERT_NE(page, nullptr);
        emit FormMain->findChild<QComboBox *>(QStringLiteral("cbbWystawNabywca"))
                ->textActivated(QStringLiteral("ACME"));
        for (int line = 1; line <= s_lines; ++line) {
            FormMain->findChild<QToolButton *>(QStringLiteral("btnDodajPoz"))->click();
            const int row = page->positionsGrid()->model()->rowCount() - 1;
            ASSERT_NO_FATAL_FAILURE(
                    typeIntoCell(row, "NAZWA", QStringLiteral("Usługa %1").arg(line)));
            ASSERT_NO_FATAL_FAILURE(typeIntoCell(row, "ILOSC", QStringLiteral("2")));
            ASSERT_NO_FATAL_FAILURE(typeIntoCell(row, "NETTO_JEDN", QStringLiteral("150")));
        }
    }

    // Opens the cell's editor, types the text and presses Enter.
    void typeIntoCell(int row, const char *field, const QString &text)
    {
        QTableView *grid = page->positionsGrid();
        const QModelIndex index = grid->model()->index(row, positionColumnOf(QLatin1String(field)));
        ASSERT_NO_FATAL_FAILURE(typeIntoGridCell(grid, index, text)) << field;
    }

    static void click(const char *button)
    {
        QTest::mouseClick(FormMain->findChild<QPushButton *>(QLatin1String(button)),
                          Qt::LeftButton);
    }

    // After the run: the bills and their lines as stored, read over a connection of
    // the test's own.
    void expectWholeOrNothing()
    {
        const QString path = getConfiguration()->databasePath();
        // The engine's validation first, before a connection of the test is on the file.
        ProcessRunner gfix;
        gfix.setEnvironmentValue(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
        const ProcessResult validation = gfix.run(
                QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), path});
        EXPECT_TRUE(validation.succeeded()) << validation.errorText.toStdString();
        EXPECT_EQ(QString::fromLocal8Bit(validation.standardOutput + validation.standardError)
                          .trimmed()
                          .toStdString(),
                  std::string());

        int bills = -1;
        int lines = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"),
                                                        QStringLiteral("signal-check"));
            db.setDatabaseName(path);
            db.setUserName(DatabaseCredentials().user);
            db.setPassword(DatabaseCredentials().password);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")) && query.next())
                bills = query.value(0).toInt();
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE")) && query.next())
                lines = query.value(0).toInt();
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("signal-check"));
        ASSERT_TRUE(bills == 0 || bills == 1) << bills;
        EXPECT_EQ(lines, bills * s_lines);
    }

    // Files the work left in the program's private temporary folder (a mail's PDF); the
    // mark that makes it the program's folder is no work's.
    static QStringList leftInTemporaryFolder()
    {
        const QString folder = privateTemporaryFolder();
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (file != folder + QStringLiteral(".kortum-run"))
                files << file;
        }
        return files;
    }

    IssuingTab *page = nullptr;
};

} // namespace

// The signal has come when the save begins: whatever the save waits on, the closing
// waits for it.
TEST_F(SignalDuringWorkTest, ASaveUnderASignalStoresTheBillWholeAndTheProgramEnds)
{
    runProgram([] {
        ::raise(SIGTERM);
        click("btnZapisz");
    });
    EXPECT_TRUE(TerminationSignals::instance()->requested());
    ASSERT_NO_FATAL_FAILURE(expectWholeOrNothing());
}

TEST_F(SignalDuringWorkTest, APdfUnderASignalLeavesTheBillWholeAndNoHalfFile)
{
    runProgram([] {
        ::raise(SIGTERM);
        click("sbtnDrukujPDF");
    });
    EXPECT_TRUE(TerminationSignals::instance()->requested());
    ASSERT_NO_FATAL_FAILURE(expectWholeOrNothing());
    // Whatever PDF is there is a whole one.
    for (const QString &name : QDir(pdfFolder()).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(pdfFolder() + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(name.endsWith(QLatin1String(".pdf"))) << name.toStdString();
        EXPECT_TRUE(bytes.startsWith("%PDF")) << name.toStdString();
        EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF")) << name.toStdString();
    }
}

// The server takes the connection and never says a word: the signal comes while the send
// waits in its local loop. The send gives up, its loop unwinds, then the window closes.
TEST_F(SignalDuringWorkTest, AMailSendStalledByItsServerEndsOnASignal)
{
    QTcpServer stalling;
    ASSERT_TRUE(stalling.listen(QHostAddress::LocalHost));
    bool connected = false;
    runProgram([&] {
        if (auto *service = dynamic_cast<MailService *>(FormMain->mailService())) {
            service->setInternetCheck([] { return true; });
            // A send that did not give up on the signal would hold the run ten minutes.
            service->setTimeouts(600000, 600000);
        }
        whenModal<TFormMailServiceConfig>([&](TFormMailServiceConfig *dialog) {
            dialog->edtMailTemat->setText(QStringLiteral("Rachunek <NR>"));
            dialog->edtNadawcaMail->setText(QStringLiteral("sprzedawca@firma.pl"));
            dialog->edtNadawcaServer->setText(QStringLiteral("127.0.0.1"));
            dialog->edtNadawcaPort->setText(QString::number(stalling.serverPort()));
            dialog->edtNadawcaPassword->setText(QStringLiteral("Tajne hasło 1"));
            // The signal once the server has the connection, from inside the send's loop.
            // Without a connection the signal still comes after a minute, and the test
            // fails rather than hangs.
            auto *poll = new QTimer(qApp);
            auto tries = std::make_shared<int>(3000);
            QObject::connect(poll, &QTimer::timeout, poll, [&, poll, tries] {
                if (!stalling.hasPendingConnections() && --*tries > 0)
                    return;
                connected = stalling.hasPendingConnections();
                poll->stop();
                poll->deleteLater();
                ::raise(SIGTERM);
            });
            poll->start(20);
            QTest::mouseClick(dialog->sbtnMail, Qt::LeftButton);
        });
        click("sbtnMail");
    });
    EXPECT_TRUE(connected);
    EXPECT_TRUE(TerminationSignals::instance()->requested());
    ASSERT_NO_FATAL_FAILURE(expectWholeOrNothing());
    EXPECT_EQ(leftInTemporaryFolder(), QStringList());
}
