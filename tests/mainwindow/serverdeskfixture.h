#pragma once

#include "../issuing/issuingtabfixture.h"
#include "issuingwindowfixture.h"
#include "whenmodal.h"

#include <database/connectionfailures.h>
#include <database/mainschema.h>
#include <database/schemaupgrade.h>
#include <issuing/controller/saveunit.h>
#include <mainwindow/ui/maintoolbar.h>
#include <mainwindow/ui/tformlogin.h>
#include <masterdata/towar.h>
#include <registers/ui/registergrid.h>
#include <support/firebirdtestserver.h>
#include <support/transactioncount.h>

#include <database/serveranswer.h>

#include <QCursor>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QProcessEnvironment>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QTimer>

#include <signal.h>

#include <chrono>
#include <optional>
#include <thread>

// Desks sharing one database on a Firebird server of the test's own: each desk
// is a main window in its own process (the second one a copy of this test
// program running the writer below), pointed at the server through the
// connection window.

namespace {

const char *const writerVariable = "KORTUM_SERVER_WRITER";
const char *const billsWriter = "ServerWriter.SavesTheOrderedBills";
const char *const partiesWriter = "ServerWriter.ChangesTheParties";
const char *const roundsWriter = "ServerWriter.ChangesThePurchaserInRounds";

inline void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// What a writer process is told: server, database path, password, the desk's
// tag, how many bills it saves (or rounds it runs) and the folder where two
// desks give each other the start of a round.
struct WriterOrder
{
    QString server;
    QString path;
    QString password;
    QString tag;
    int bills = 0;
    QString folder;

    QString encoded() const
    {
        return QStringList{server, path, password, tag, QString::number(bills), folder}.join(
                QLatin1Char('\n'));
    }
    static WriterOrder decoded(const QString &text)
    {
        const QStringList parts = text.split(QLatin1Char('\n'));
        WriterOrder order;
        if (parts.size() == 6) {
            order = {parts.at(0), parts.at(1),         parts.at(2),
                     parts.at(3), parts.at(4).toInt(), parts.at(5)};
        }
        return order;
    }
};

// Waits (a minute at most) until the file is there; false when it never came.
inline bool waitForFile(const QString &path)
{
    QDeadlineTimer deadline(60000);
    while (!QFileInfo::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

// A service of the goods register ("Usługa", 10 zł, rate 0), stored as the
// goods editor stores it.
inline bool storeService(const QString &ident)
{
    towar goods(ident, QStringLiteral("Usługa"), QString(), QStringLiteral("szt."), QString(),
                QString(), 0, -1, 10, 10, QStringLiteral("0"), QString(), 1, ident, QString(),
                false);
    return goods.save(towar());
}

// The file by which two desks give each other a step of a round.
inline QString roundFile(const QString &folder, const char *name, int round)
{
    return QDir(folder).filePath(QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(round));
}

inline bool writeFile(const QString &path, const QString &text)
{
    QFile file(path + QStringLiteral(".part"));
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0
           && (file.close(), QFile::rename(path + QStringLiteral(".part"), path));
}

// The user of this desk leaves a box open (with questionsOnly, the first
// question): while it stands, the work runs (another desk saving, the server
// stopped), then the box is answered as the recorder says.
class AwayFromDesk : public MessagePresenter
{
public:
    AwayFromDesk(RecordingPresenter &recorder, std::function<void()> meanwhile,
                 bool questionsOnly = false)
        : m_recorder(recorder)
        , m_meanwhile(std::move(meanwhile))
        , m_questionsOnly(questionsOnly)
    {
        setMessagePresenter(this);
    }
    ~AwayFromDesk() override { setMessagePresenter(&m_recorder); }
    MessageAnswer present(const MessageRequest &request) override
    {
        if (m_meanwhile && (!m_questionsOnly || request.icon == MessageIcon::Question))
            std::exchange(m_meanwhile, {})();
        return m_recorder.present(request);
    }

private:
    RecordingPresenter &m_recorder;
    std::function<void()> m_meanwhile;
    bool m_questionsOnly;
};

} // namespace

// One desk: the bills edition's main window over a fresh data folder, whose
// database is then found on the server through "Baza danych" -> "Połącz".
class ServerDeskTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        IssuingWindowTest::SetUp();
        // The data module reads the window's ini file, as in the program.
        data.module()->setup(configuration.get(), ini.get(), &log);
        ini->setString(QStringLiteral("Connection"), QStringLiteral("User"),
                       FirebirdTestServer::user());
    }
    void TearDown() override
    {
        if (data.module())
            data.module()->setup(nullptr, nullptr, nullptr);
        IssuingWindowTest::TearDown();
    }

    // The connection window, reached from the toolbar: server and path typed,
    // `beforePress` run, "Połącz"; a window left open (the connection refused)
    // is closed. Whether the desk is connected after.
    bool pressConnect(const QString &server, const QString &path, const QString &password,
                      const std::function<void()> &beforePress = {})
    {
        ini->setString(QStringLiteral("Connection"), QStringLiteral("Password"), password);
        bool shown = false;
        whenModal<TFormLogin>([&](TFormLogin *dialog) {
            shown = true;
            retype(dialog->findChild<QLineEdit *>(QStringLiteral("Server")), server);
            retype(dialog->findChild<QLineEdit *>(QStringLiteral("Database")), path);
            if (beforePress)
                beforePress();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnPolacz")),
                              Qt::LeftButton);
            if (dialog->isVisible())
                dialog->reject();
        });
        QToolButton *button = form->toolbar()->button("btnMainPolacz");
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(shown);
        return isConnected();
    }
    void connectThroughWindow(const QString &server, const QString &path, const QString &password)
    {
        ASSERT_TRUE(pressConnect(server, path, password))
                << boxTexts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(data.module()->mainDatabase().hostName(), QStringLiteral("127.0.0.1"));
    }
    // One bill through the issuing page: lines named after the tag, "Zapisz".
    void saveBill(const QString &tag)
    {
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        addLine(tag + QStringLiteral(" usługa"), "1", "10");
        addLine(tag + QStringLiteral(" doradztwo"), "2", "7,5");
        press("btnZapisz");
    }
    // "Zapisz" on the bill as it stands; the save tells nothing.
    void saveWithNoBox()
    {
        env.presenter().clear();
        press("btnZapisz");
        EXPECT_EQ(env.presenter().count(), 0) << boxTexts().join(QLatin1Char('|')).toStdString();
    }
    QStringList boxTexts()
    {
        QStringList texts;
        for (const MessageRequest &request : env.presenter().requests())
            texts.append(request.text);
        return texts;
    }
    // number -> the names of its lines, "|"-joined, for every stored bill.
    QMap<QString, QString> storedBills()
    {
        QMap<QString, QString> bills;
        QSqlQuery query(data.module()->mainDatabase());
        EXPECT_TRUE(query.exec(QStringLiteral(
                "SELECT F.NR_FAKTURY, P.NAZWA FROM FAKTURY F LEFT JOIN WYST_POZYCJE P "
                "ON P.NR_FAKTURY = F.NR_FAKTURY ORDER BY F.NR_FAKTURY, P.NAZWA")));
        while (query.next()) {
            QString &lines = bills[query.value(0).toString()];
            lines += (lines.isEmpty() ? QString() : QStringLiteral("|"))
                    + query.value(1).toString();
        }
        return bills;
    }
    using Writers = std::vector<std::unique_ptr<QProcess>>;
    // Runs copies of this program as the other desks and waits for them.
    bool runWriters(const QList<WriterOrder> &orders, QString *output,
                    const char *writer = billsWriter)
    {
        Writers writers = startWriters(orders, writer);
        return waitForWriters(writers, output);
    }
    Writers startWriters(const QList<WriterOrder> &orders, const char *writer)
    {
        Writers writers;
        for (const WriterOrder &order : orders) {
            auto process = std::make_unique<QProcess>();
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QLatin1String(writerVariable), order.encoded());
            process->setProcessEnvironment(environment);
            process->setProcessChannelMode(QProcess::MergedChannels);
            process->setStandardInputFile(QProcess::nullDevice());
            process->start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--gtest_filter=") + QLatin1String(writer)});
            writers.push_back(std::move(process));
        }
        return writers;
    }
    bool waitForWriters(Writers &writers, QString *output)
    {
        bool ok = true;
        for (auto &process : writers) {
            // Waiting keeps this desk's window alive. The end of a writer can
            // be taken in by processEvents(), after which waitForFinished()
            // answers false for good: the state is what tells.
            while (process->state() != QProcess::NotRunning) {
                if (!process->waitForFinished(50))
                    QCoreApplication::processEvents();
            }
            *output += QString::fromLocal8Bit(process->readAll());
            ok = ok && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        }
        return ok;
    }

    // Desks of the tags save their bills at the same time while this desk only
    // watches; then every number from the first on holds one whole composed
    // bill. KORTUM_DESK_BILLS sets another number of bills a desk.
    void desksSaveAtOnce(const QList<const char *> &tags, int perDesk)
    {
        connectThroughWindow(server->server(), data.mainPath(), server->password());
        data.module()->disconnectDatabase(true);
        if (qEnvironmentVariableIntValue("KORTUM_DESK_BILLS") > 0)
            perDesk = qEnvironmentVariableIntValue("KORTUM_DESK_BILLS");
        QList<WriterOrder> orders;
        for (const char *tag : tags)
            orders << order(tag, perDesk);
        QString output;
        const bool ok = runWriters(orders, &output);
        ASSERT_TRUE(ok) << output.toStdString();
        ASSERT_TRUE(connectTo(server->server(), data.mainPath()));

        const int total = int(tags.size()) * perDesk;
        const QMap<QString, QString> bills = storedBills();
        ASSERT_EQ(bills.size(), total);
        QSet<QString> composed;
        for (int n = 1; n <= total; ++n) {
            const QString number = QStringLiteral("%1/01/2017").arg(n);
            ASSERT_TRUE(bills.contains(number)) << number.toStdString();
            // Both lines of a bill come from one composed bill of one desk.
            const QStringList lines = bills.value(number).split(QLatin1Char('|'));
            ASSERT_EQ(lines.size(), 2) << number.toStdString();
            const QString tag = lines.at(0).section(QLatin1Char(' '), 0, 0);
            EXPECT_EQ(lines.at(1), tag + QStringLiteral(" usługa")) << number.toStdString();
            composed.insert(tag);
        }
        EXPECT_EQ(composed.size(), total);
    }

    // Starts the test's own server; false when it cannot run here. A file of the
    // server that the set-up script installs and that is missing fails the test.
    bool startServer()
    {
        server = std::make_unique<FirebirdTestServer>();
        if (server->fileMissing())
            ADD_FAILURE() << server->skipReason().toStdString();
        return server->isRunning();
    }
    QString reason() const { return server->skipReason(); }
    // The seller FIRMA and the purchaser ACME change their company names (a
    // printed field), each saved as the editors save it.
    bool changeParties(const QString &tag) { return changeSeller(tag) && changePurchaser(tag); }
    bool changeSeller(const QString &tag)
    {
        Vendor storedSeller;
        if (!storedSeller.load(QStringLiteral("FIRMA"), true))
            return false;
        VendorBuilder seller;
        seller.loadedIdent = QStringLiteral("FIRMA");
        seller.company = QStringLiteral("Firma ") + tag;
        // The accounts as the editor shows them: those the seller names and that are there.
        seller.mainBank = *storedSeller.getMainBank();
        seller.foreignBank = *storedSeller.getForeignBank();
        Vendor *editedSeller = seller.build();
        // Saved as the editor saves it: against the seller it read.
        const bool sellerSaved =
                editedSeller->save(storedSeller.differs(*editedSeller), storedSeller);
        editedSeller->release();
        return sellerSaved;
    }
    bool changePurchaser(const QString &tag)
    {
        Purchaser *editedBuyer = new Purchaser(
                QStringLiteral("ACME"), QStringLiteral("123-456-32-18"),
                Address(QStringLiteral("Polna"), QStringLiteral("5"), QStringLiteral("12"),
                        QStringLiteral("00-950"), QStringLiteral("Warszawa"),
                        QStringLiteral("Polska"), QStringLiteral("PL")),
                IdentityCard(), QStringLiteral("Jan Kowalski"), QStringLiteral("ACME ") + tag,
                QString(), QString(), QStringLiteral("biuro@acme.pl"), QString(), QString(),
                QString(), 0, QString(), QString(), QString(), QString(), QString(), QString(),
                QString(), QString(), QString(), QString(), QString(),
                QStringLiteral("faktury@acme.pl"), QString(), QString(), QStringLiteral("ACME"));
        Purchaser storedBuyer;
        const bool buyerSaved = storedBuyer.load(QStringLiteral("ACME"), true)
                                && editedBuyer->save(storedBuyer.differs(*editedBuyer),
                                                     storedBuyer);
        editedBuyer->release();
        return buyerSaved;
    }
    // IDENT|FIRMA of every row of a party table.
    QStringList partyRows(const QString &table)
    {
        QStringList rows;
        QSqlQuery query(data.module()->mainDatabase());
        // The table names come from the tests.
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT IDENT || '|' || FIRMA FROM ") + table
                               + QStringLiteral(" ORDER BY IDENT")));
        while (query.next())
            rows << query.value(0).toString();
        return rows;
    }
    WriterOrder order(const char *tag, int bills) const
    {
        return {server->server(), data.mainPath(), server->password(), QLatin1String(tag), bills,
                env.path(QString())};
    }
    // Desk A composes a bill for ACME of the lines (name, quantity, price) under
    // the proposed number 1/01/2017, while desk B saves one under that number.
    void composeWhileAnotherDeskTakesTheNumber(const QList<QStringList> &lines)
    {
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        for (const QStringList &line : lines)
            addLine(line.at(0), qPrintable(line.at(1)), qPrintable(line.at(2)));
        ASSERT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("1/01/2017"));
        QString output;
        ASSERT_TRUE(runWriters({order("B", 1)}, &output)) << output.toStdString();
    }
    // "Zapisz" pressed, and while its first box stands desk `tag` saves one bill;
    // the box then takes the queued answer, if any. True when the other desk saved.
    bool pressWhileAnotherDeskSaves(const char *tag, QString *output,
                                    std::optional<MessageAnswer> answer = std::nullopt)
    {
        env.presenter().clear();
        if (answer)
            env.presenter().queueAnswer(*answer);
        bool saved = false;
        {
            const AwayFromDesk away(env.presenter(),
                                    [&] { saved = runWriters({order(tag, 1)}, output); });
            press("btnZapisz");
        }
        return saved;
    }

    std::unique_ptr<FirebirdTestServer> server;
};

// A writer desk of the tests below: a desk of its own, in a process they start
// with its order in the environment.
class WriterDesk : public ServerDeskTest
{
public:
    static WriterOrder order()
    {
        return WriterOrder::decoded(
                QProcessEnvironment::systemEnvironment().value(QLatin1String(writerVariable)));
    }
    void TestBody() override {}
    // Opens the desk, does its work and closes it.
    void serve(const WriterOrder &order)
    {
        SetUp();
        if (!::testing::Test::HasFatalFailure())
            work(order);
        TearDown();
    }

protected:
    virtual void work(const WriterOrder &order) = 0;
};

