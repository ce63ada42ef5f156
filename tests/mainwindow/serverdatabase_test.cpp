#include "serverdeskfixture.h"
#include "filedialoganswer.h"

#include <database/exportimport.h>
#include <mainwindow/ui/datasafety.h>
#include <platform/clock.h>
#include <support/processids.h>
#include <support/ziparchive.h>

#include <QCheckBox>

TEST(ServerWriter, SavesTheOrderedBills)
{
    const WriterOrder order = WriterDesk::order();
    if (order.bills == 0)
        GTEST_SKIP() << "a writer desk of the server tests; they start it themselves";
    class Writer : public WriterDesk
    {
    protected:
        void work(const WriterOrder &order) override
        {
            // The engine's texts of a failed save reach the parent's output.
            const QString logPath = env.path(QStringLiteral("writer.log"));
            initLogging(logPath, 1, 0);
            const auto printLog = qScopeGuard([&] {
                QFile file(logPath);
                if (::testing::Test::HasFailure() && file.open(QIODevice::ReadOnly))
                    std::printf("%s\n", file.readAll().constData());
                initLogging(QString(), 0, 0);
            });
            connectThroughWindow(order.server, order.path, order.password);
            for (int i = 0; i < order.bills && !HasFatalFailure(); ++i) {
                env.presenter().clear();
                saveBill(QStringLiteral("%1-%2").arg(order.tag).arg(i));
                // Only the offer of the next free number may have been asked.
                for (const MessageRequest &request : env.presenter().requests())
                    ASSERT_EQ(request.icon, MessageIcon::Question)
                            << order.tag.toStdString() << i << request.text.toStdString();
            }
        }
    } writer;
    writer.serve(order);
}

// The writer desk that changes the parties (its tag in the order) once.
TEST(ServerWriter, ChangesTheParties)
{
    const WriterOrder order = WriterDesk::order();
    if (order.bills == 0)
        GTEST_SKIP() << "a writer desk of the server tests; they start it themselves";
    class Writer : public WriterDesk
    {
    protected:
        void work(const WriterOrder &order) override
        {
            connectThroughWindow(order.server, order.path, order.password);
            if (HasFatalFailure())
                return;
            EXPECT_TRUE(changeParties(order.tag)) << boxTexts().join('|').toStdString();
            EXPECT_EQ(env.presenter().count(), 0) << boxTexts().join('|').toStdString();
        }
    } writer;
    writer.serve(order);
}

// The writer desk that changes the purchaser ACME once a round, at the same
// moment as the desk that started it: a round begins when the file "go-<n>"
// is there, and "done-<n>" says whether the change was stored and which boxes
// came.
TEST(ServerWriter, ChangesThePurchaserInRounds)
{
    const WriterOrder order = WriterDesk::order();
    if (order.bills == 0)
        GTEST_SKIP() << "a writer desk of the server tests; they start it themselves";
    class Writer : public WriterDesk
    {
    protected:
        void work(const WriterOrder &order) override
        {
            connectThroughWindow(order.server, order.path, order.password);
            const QDir folder(order.folder);
            for (int round = 0; round < order.bills && !HasFatalFailure(); ++round) {
                ASSERT_TRUE(waitForFile(folder.filePath(QStringLiteral("go-%1").arg(round))));
                env.presenter().clear();
                const bool saved =
                        changePurchaser(QStringLiteral("%1-%2").arg(order.tag).arg(round));
                const QString outcome =
                        saved ? QStringLiteral("saved") : QStringLiteral("refused");
                ASSERT_TRUE(writeFile(folder.filePath(QStringLiteral("done-%1").arg(round)),
                                      outcome + QLatin1Char('\x1f')
                                              + boxTexts().join(QLatin1Char('\x1f'))));
            }
        }
    } writer;
    writer.serve(order);
}

// Desks saving at the same time get numbers without gap or duplicate. Two
// desks and three desks are cases of their own, each well inside the test
// limit on a loaded machine.
TEST_F(ServerDeskTest, TwoDesksSavingAtOnceGetNumbersWithoutGapOrDuplicate)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    desksSaveAtOnce({"A", "B"}, 100);
}

TEST_F(ServerDeskTest, ThreeDesksSavingAtOnceGetNumbersWithoutGapOrDuplicate)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    desksSaveAtOnce({"A", "B", "C"}, 70);
}

TEST_F(ServerDeskTest, ANumberSavedMeanwhileOnAnotherDeskIsNotReplaced)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    ASSERT_NO_FATAL_FAILURE(composeWhileAnotherDeskTakesTheNumber(
            {{QStringLiteral("A usługa"), "1", "10"}, {QStringLiteral("A doradztwo"), "1", "20"}}));

    env.presenter().clear();
    press("btnZapisz");
    ASSERT_EQ(env.presenter().count(), 1) << boxTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Numer 1/01/2017 został w międzyczasie nadany dokumentowi zapisanemu "
                             "na innym stanowisku.\nCzy zapisać ten dokument pod następnym wolnym "
                             "numerem 2/01/2017?"));
    const QMap<QString, QString> bills = storedBills();
    EXPECT_EQ(bills.value(QStringLiteral("1/01/2017")),
              QStringLiteral("B-0 doradztwo|B-0 usługa"));
    EXPECT_EQ(bills.value(QStringLiteral("2/01/2017")), QStringLiteral("A doradztwo|A usługa"));
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("3/01/2017"));
}

TEST_F(ServerDeskTest, ANumberTakenMeanwhileAndRefusedKeepsTheTypedBill)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    ASSERT_NO_FATAL_FAILURE(
            composeWhileAnotherDeskTakesTheNumber({{QStringLiteral("A usługa"), "1", "10"}}));

    env.presenter().queueAnswer(MessageAnswer::No);
    press("btnZapisz");
    EXPECT_EQ(storedBills().keys(), QStringList{QStringLiteral("1/01/2017")});
    // The next free number is shown and the lines stay for the next "Zapisz".
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("2/01/2017"));
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 1);
    press("btnZapisz");
    EXPECT_EQ(storedBills().value(QStringLiteral("2/01/2017")), QStringLiteral("A usługa"));
}

TEST_F(ServerDeskTest, ASaveAfterTheServerRestartedReconnectsAndTheRegisterShowsTheBills)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    saveBill(QStringLiteral("przed"));
    ASSERT_EQ(storedBills().size(), 1);

    server->kill();
    ASSERT_TRUE(server->start()) << server->skipReason().toStdString();
    // The bill the last cut left on the tab, or a new one, goes through.
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    if (page->positionsGrid()->model()->rowCount() == 0) {
        addLine(QStringLiteral("po usługa"), "1", "10");
        addLine(QStringLiteral("po doradztwo"), "2", "7,5");
    }
    saveWithNoBox();
    const QMap<QString, QString> bills = storedBills();
    EXPECT_EQ(bills.value(QStringLiteral("2/01/2017")), QStringLiteral("po doradztwo|po usługa"));

    // Restarted once more before the register is opened: it reads again.
    server->kill();
    ASSERT_TRUE(server->start()) << server->skipReason().toStdString();
    showPage(PageFaktury);
    auto *grid = find<RegisterGrid>("dbgrdFaktury0");
    ASSERT_EQ(grid->model()->rowCount(), 2);
}

TEST_F(ServerDeskTest, ASaveWhileTheServerIsDownTellsTheConnectionWasLostAndKeepsTheBill)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    server->kill();
    env.presenter().clear();
    saveBill(QStringLiteral("offline"));
    ASSERT_GE(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, lostConnectionText());
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 2);

    ASSERT_TRUE(server->start()) << server->skipReason().toStdString();
    saveWithNoBox();
    EXPECT_EQ(storedBills().value(QStringLiteral("1/01/2017")),
              QStringLiteral("offline doradztwo|offline usługa"));
}

// "Zapisz" first asks whether the server still answers. The question starts no
// transaction of its own (every one is a round trip and an end to wait for),
// and a server gone is told as a lost connection, which the save reconnects after.
TEST_F(ServerDeskTest, TheConnectionCheckStartsNoTransactionAndTellsAServerGone)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    const QSqlDatabase db = data.module()->mainDatabase();
    const TransactionCount count(db);
    QSqlError error;
    EXPECT_TRUE(connectionAnswers(db, &error)) << error.text().toStdString();
    EXPECT_EQ(count.sinceStart(), 0);

    server->kill();
    EXPECT_FALSE(connectionAnswers(db, &error));
    EXPECT_TRUE(isConnectionLost(error)) << error.text().toStdString();
}

TEST_F(ServerDeskTest, AnOlderDatabaseMovedOntoTheServerIsUpgradedAndKeepsTheBills)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    saveBill(QStringLiteral("lokalnie"));
    // A database an earlier program left: no road writes an older version.
    ASSERT_TRUE(useDynamic(QStringLiteral("UPDATE VERSION SET VERSION = 133"), false, true));
    // The firm moves the file to the server's folder.
    const QString moved = env.path(QStringLiteral("serwer/FIRMA.FDB"));
    QDir().mkpath(env.path(QStringLiteral("serwer")));
    data.module()->disconnectDatabase(true);
    ASSERT_TRUE(QFile::rename(data.mainPath(), moved));

    // The program's schema upgrade, as main() installs it.
    TFormDatabase::setSchemaUpgrade(&runSchemaUpgrade);
    const auto noUpgrade = qScopeGuard([] { TFormDatabase::setSchemaUpgrade({}); });
    connectThroughWindow(server->server(), moved, server->password());
    EXPECT_EQ(count(QStringLiteral("SELECT VERSION FROM VERSION")), MainSchema::currentVersion);
    // The seller's numbering is found: the next number is proposed, no box.
    EXPECT_FALSE(boxTexts().contains(QStringLiteral("Nie znaleziono numeracji.")));
    saveBill(QStringLiteral("serwer"));
    const QMap<QString, QString> bills = storedBills();
    EXPECT_EQ(bills.value(QStringLiteral("1/01/2017")),
              QStringLiteral("lokalnie doradztwo|lokalnie usługa"));
    EXPECT_EQ(bills.value(QStringLiteral("2/01/2017")),
              QStringLiteral("serwer doradztwo|serwer usługa"));

    // The next start reads the connection settings the window wrote and finds
    // the seller's numbering on the server as on a local file.
    form.reset();
    data.module()->disconnectDatabase(true);
    env.presenter().clear();
    ASSERT_TRUE(connectFromSettings());
    // The window brings its own configuration and ini file; the module follows them.
    data.module()->setup(nullptr, nullptr, nullptr);
    openWindow(1);
    data.module()->setup(configuration.get(), ini.get(), &log);
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("3/01/2017"));
}

// The offer of the next free number stands while desk C takes that number too:
// the user's yes takes the number free at the moment of the save, with no
// second question (a busy desk could take every number offered in turn, and
// the bill would not be saved at all).
TEST_F(ServerDeskTest, TheNextFreeNumberTakenWhileOfferedGoesToTheNumberFreeAtTheSave)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    ASSERT_NO_FATAL_FAILURE(
            composeWhileAnotherDeskTakesTheNumber({{QStringLiteral("A usługa"), "1", "10"}}));
    QString output;

    ASSERT_TRUE(pressWhileAnotherDeskSaves("C", &output, MessageAnswer::Yes))
            << output.toStdString();
    ASSERT_EQ(env.presenter().count(), 1) << boxTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(env.presenter().last().text.startsWith(
            QStringLiteral("Numer 1/01/2017 został w międzyczasie nadany")));
    const QMap<QString, QString> bills = storedBills();
    EXPECT_EQ(bills.value(QStringLiteral("1/01/2017")), QStringLiteral("B-0 doradztwo|B-0 usługa"));
    EXPECT_EQ(bills.value(QStringLiteral("2/01/2017")), QStringLiteral("C-0 doradztwo|C-0 usługa"));
    EXPECT_EQ(bills.value(QStringLiteral("3/01/2017")), QStringLiteral("A usługa"));
    EXPECT_EQ(bills.size(), 3);
}

TEST_F(ServerDeskTest, ABoxLeftOpenOnOneDeskDoesNotStopAnotherDesksSave)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    addLine(QStringLiteral("A usługa"), "1", "10");
    ASSERT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("1/01/2017"));
    // "Zapisz" with no purchaser chosen: while "Nabywca nie został wybrany."
    // stands, desk B saves a bill; it sees no box but the offer of a free number.
    QString output;
    ASSERT_TRUE(pressWhileAnotherDeskSaves("B", &output)) << output.toStdString();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Nabywca nie został wybrany.")});
    EXPECT_EQ(storedBills().value(QStringLiteral("1/01/2017")),
              QStringLiteral("B-0 doradztwo|B-0 usługa"));
    // Answered, desk A saves under the next free number.
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    press("btnZapisz");
    EXPECT_EQ(storedBills().value(QStringLiteral("2/01/2017")), QStringLiteral("A usługa"));

    // Question 8 over a stored number, left unanswered while desk B saves again.
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("A poprawka"), "1", "5");
    retype(find<QLineEdit>("edtWystawNumerDokumentu"), QStringLiteral("1/01/2017"));
    ASSERT_TRUE(pressWhileAnotherDeskSaves("C", &output, MessageAnswer::No))
            << output.toStdString();
    ASSERT_EQ(env.presenter().count(), 1) << boxTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Faktura o podanym numerze już istnieje w archiwum. Czy chcesz "
                             "nadpisać istniejący dokument?"));
    QMap<QString, QString> bills = storedBills();
    EXPECT_EQ(bills.value(QStringLiteral("1/01/2017")),
              QStringLiteral("B-0 doradztwo|B-0 usługa"));
    EXPECT_EQ(bills.value(QStringLiteral("3/01/2017")),
              QStringLiteral("C-0 doradztwo|C-0 usługa"));
    // The bill stays on the tab and goes out under the next free number.
    find<QAbstractButton>("btnRefreshNumberWystaw")->click();
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("4/01/2017"));
    saveWithNoBox();
    EXPECT_EQ(storedBills().value(QStringLiteral("4/01/2017")), QStringLiteral("A poprawka"));
}

TEST_F(ServerDeskTest, ASaveGivesUpWhileAnotherDeskHoldsTheNumberingAndKeepsTheBill)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    // Another desk's transaction holds the numbering rows and does not end.
    const QString holderName = QStringLiteral("otherDesk");
    const auto closeHolder = qScopeGuard([&] { QSqlDatabase::removeDatabase(holderName); });
    {
        QSqlDatabase holder =
                QSqlDatabase::cloneDatabase(data.module()->mainDatabase(), holderName);
        ASSERT_TRUE(holder.open()) << holder.lastError().text().toStdString();
        ASSERT_TRUE(holder.transaction());
        QSqlQuery lock(holder);
        ASSERT_TRUE(lock.exec(QStringLiteral("SELECT ID_NUMERACJI FROM NUMERACJE WITH LOCK")))
                << lock.lastError().text().toStdString();
        while (lock.next()) {
        }

        env.presenter().clear();
        saveBill(QStringLiteral("zajęta"));
        ASSERT_EQ(env.presenter().count(), 1) << boxTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(env.presenter().last().text.contains(
                QStringLiteral("baza danych jest zajęta")))
                << env.presenter().last().text.toStdString();
        EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 2);
        EXPECT_TRUE(storedBills().isEmpty());

        lock = QSqlQuery();
        ASSERT_TRUE(holder.commit());
        holder.close();
    }
    saveWithNoBox();
    EXPECT_EQ(storedBills().value(QStringLiteral("1/01/2017")),
              QStringLiteral("zajęta doradztwo|zajęta usługa"));
}

TEST_F(ServerDeskTest, TwoDesksChangingUsedPartiesWithinOneSecondKeepEveryVersion)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    // Both desks' clocks stand at 2017-01-31 14:05:09.
    saveBill(QStringLiteral("pierwszy"));
    ASSERT_TRUE(changeParties(QStringLiteral("A"))) << boxTexts().join('|').toStdString();
    saveBill(QStringLiteral("drugi"));
    QString output;
    ASSERT_TRUE(runWriters({order("B", 1)}, &output, partiesWriter)) << output.toStdString();

    const QString first = QStringLiteral("2017-01-31 14:05:09");
    const QString second = QStringLiteral("2017-01-31 14:05:10");
    EXPECT_EQ(partyRows(QStringLiteral("SPRZEDAWCY")),
              QStringList({QStringLiteral("FIRMA|Firma B"),
                           QStringLiteral("FIRMA") + first + QStringLiteral("|Firma Sp. z o.o."),
                           QStringLiteral("FIRMA") + second + QStringLiteral("|Firma A")}));
    EXPECT_EQ(partyRows(QStringLiteral("KONTRAHENCI")),
              QStringList({QStringLiteral("ACME|ACME B"),
                           QStringLiteral("ACME") + first + QStringLiteral("|ACME Sp. z o.o."),
                           QStringLiteral("ACME") + second + QStringLiteral("|ACME A")}));
    // Each bill keeps the parties as they were when it was issued.
    QSqlQuery bills(data.module()->mainDatabase());
    ASSERT_TRUE(bills.exec(QStringLiteral(
            "SELECT NR_FAKTURY || '|' || ID_SPRZEDAWCY2 || '|' || ID_KONTRAHENTA2 FROM FAKTURY "
            "ORDER BY NR_FAKTURY")));
    QStringList versions;
    while (bills.next())
        versions << bills.value(0).toString();
    EXPECT_EQ(versions,
              QStringList({QStringLiteral("1/01/2017|FIRMA%1|ACME%1").arg(first),
                           QStringLiteral("2/01/2017|FIRMA%1|ACME%1").arg(second)}));
}

// A server that stops answering (stopped where it is, as a hung server or a
// dead network path looks) keeps no press waiting without end: the tab's own
// checks answer at once, a save shows the wait cursor and, within the limit,
// one box that the server does not answer; nothing is stored, and once the
// server goes on the same bill is saved.
TEST_F(ServerDeskTest, ASaveWhileTheServerDoesNotAnswerIsToldWithinTheLimitAndGoesThroughAfter)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    addLine(QStringLiteral("cisza usługa"), "1", "10");
    addLine(QStringLiteral("cisza doradztwo"), "2", "7,5");
    server->stop();
    const auto resume = qScopeGuard([&] { server->resume(); });

    // No purchaser chosen: the tab's own check, with no wait on the server.
    env.presenter().clear();
    press("btnZapisz");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Nabywca nie został wybrany.")});

    server->resume();
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    server->stop();
    bool waitCursorShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        waitCursorShown = waitCursorShown || (cursor && cursor->shape() == Qt::WaitCursor);
    });
    watch.start(50);
    env.presenter().clear();
    QElapsedTimer clock;
    clock.start();
    press("btnZapisz");
    const qint64 waited = clock.elapsed();
    watch.stop();
    EXPECT_TRUE(waitCursorShown);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(boxTexts(), QStringList{serverSilentText()});
    // Told at the limit, not when the server goes on (it stays stopped until after this;
    // a margin for a loaded machine).
    EXPECT_LE(waited, (serverAnswerSeconds + 5) * 1000);
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 2);

    server->resume();
    EXPECT_TRUE(storedBills().isEmpty());
    saveWithNoBox();
    EXPECT_EQ(storedBills().value(QStringLiteral("1/01/2017")),
              QStringLiteral("cisza doradztwo|cisza usługa"));
}

// The server killed at moments spread over the save: a press tells at most one
// box, and that one says the connection was lost; no read on the way says a
// party or a numbering was not found; no bill is stored half, the numbers
// have no gap, and the save after the restart goes through.
TEST_F(ServerDeskTest, SavesCutByAKilledServerAreToldOnlyAsALostConnection)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    const auto notFound = [](const QString &text) {
        return text.contains(QStringLiteral("Nie znaleziono"));
    };
    const int rounds = 12;
    for (int round = 0; round < rounds && !HasFatalFailure(); ++round) {
        // Choosing the purchaser reads it; after a restart it may say the
        // connection was lost, never that the purchaser is not there.
        env.presenter().clear();
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        if (page->positionsGrid()->model()->rowCount() == 0) {
            addLine(QStringLiteral("r%1 usługa").arg(round), "1", "10");
            addLine(QStringLiteral("r%1 doradztwo").arg(round), "2", "7,5");
        }
        for (const QString &text : boxTexts())
            EXPECT_FALSE(notFound(text)) << round << text.toStdString();

        env.presenter().clear();
        const QString number = shown("edtWystawNumerDokumentu");
        const pid_t pid = pid_t(server->processId());
        std::thread killer([pid, round] {
            std::this_thread::sleep_for(std::chrono::milliseconds(40 * round));
            sendSignal(pid, SIGKILL);
        });
        press("btnZapisz");
        killer.join();
        // A lost connection, told as the save's outcome: not stored, stored
        // (the connection lost after the commit), not known yet (the commit's
        // answer lost with the server), or stored by an earlier press whose
        // answer was lost.
        const QStringList outcomes = {lostConnectionText(), storedLostConnectionText(number),
                                      unknownSaveText(number)};
        int boxes = 0;
        for (const MessageRequest &request : env.presenter().requests()) {
            // A save whose commit the server took before it died finds its
            // number stored: the offer of the next one is a question.
            if (request.icon == MessageIcon::Question)
                continue;
            ++boxes;
            EXPECT_TRUE(outcomes.contains(request.text)
                        || request.text.contains(QLatin1String("został zapisany, zanim")))
                    << round << " " << request.text.toStdString();
        }
        EXPECT_LE(boxes, 1) << round << boxTexts().join(QLatin1Char('|')).toStdString();

        server->kill();
        ASSERT_TRUE(server->start()) << server->skipReason().toStdString();
    }

    // The bill the last cut left on the tab, or a new one, goes through; a
    // bill whose save was not known to be stored is found stored or stored now.
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    if (page->positionsGrid()->model()->rowCount() == 0) {
        addLine(QStringLiteral("po usługa"), "1", "10");
        addLine(QStringLiteral("po doradztwo"), "2", "7,5");
    }
    env.presenter().clear();
    press("btnZapisz");
    for (const QString &text : boxTexts())
        EXPECT_TRUE(text.contains(QLatin1String("został zapisany, zanim"))) << text.toStdString();
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 0);
    const QMap<QString, QString> bills = storedBills();
    ASSERT_FALSE(bills.isEmpty());
    int number = 0;
    for (auto bill = bills.cbegin(); bill != bills.cend(); ++bill) {
        EXPECT_EQ(bill.value().count(QLatin1Char('|')), 1)
                << bill.key().toStdString() << " " << bill.value().toStdString();
        ++number;
        EXPECT_TRUE(bills.contains(QStringLiteral("%1/01/2017").arg(number)))
                << number << " " << QStringList(bills.keys()).join(' ').toStdString();
    }
}

// Two desks change the used purchaser at the same moment, round after round:
// each change is stored (the other desk's data kept as a version, as two
// changes on one desk keep them) or its desk is told in words that the
// purchaser was just changed at another desk; never that its data are wrong.
TEST_F(ServerDeskTest, TwoDesksChangingOneUsedPurchaserAtOnceStoreBothChangesOrSaySo)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    saveBill(QStringLiteral("użycie"));
    const QString checkYourData = QStringLiteral(
            "Wystąpił błąd podczas zapisywania.\nProszę sprawdzić wprowadzone dane i spróbować "
            "ponownie.");
    const QString changedElsewhere =
            QStringLiteral("Dane nabywcy ACME zostały właśnie zmienione na innym stanowisku");
    const int rounds = 20;
    const QDir folder(env.path(QString()));
    Writers writers = startWriters({order("B", rounds)}, roundsWriter);
    // Tag -> whether stored, and the boxes its desk showed.
    QMap<QString, std::pair<bool, QStringList>> changes;
    for (int round = 0; round < rounds && !HasFatalFailure(); ++round) {
        env.presenter().clear();
        ASSERT_TRUE(writeFile(folder.filePath(QStringLiteral("go-%1").arg(round)),
                              QStringLiteral("go")));
        const bool saved = changePurchaser(QStringLiteral("A-%1").arg(round));
        changes[QStringLiteral("A-%1").arg(round)] = {saved, boxTexts()};
        const QString done = folder.filePath(QStringLiteral("done-%1").arg(round));
        ASSERT_TRUE(waitForFile(done)) << round;
        QFile report(done);
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        QStringList parts = QString::fromUtf8(report.readAll()).split(QLatin1Char('\x1f'));
        const bool otherSaved = parts.takeFirst() == QStringLiteral("saved");
        parts.removeAll(QString());
        changes[QStringLiteral("B-%1").arg(round)] = {otherSaved, parts};
    }
    QString output;
    ASSERT_TRUE(waitForWriters(writers, &output)) << output.toStdString();

    const QStringList rows = partyRows(QStringLiteral("KONTRAHENCI"));
    for (auto change = changes.cbegin(); change != changes.cend(); ++change) {
        const QString company = QStringLiteral("|ACME ") + change.key();
        const auto stored = std::count_if(rows.cbegin(), rows.cend(), [&](const QString &row) {
            return row.endsWith(company);
        });
        const QStringList &boxes = change.value().second;
        EXPECT_FALSE(boxes.contains(checkYourData)) << change.key().toStdString();
        if (change.value().first) {
            EXPECT_EQ(stored, 1) << change.key().toStdString();
            EXPECT_TRUE(boxes.isEmpty()) << change.key().toStdString() << " "
                                         << boxes.join('|').toStdString();
        } else {
            EXPECT_EQ(stored, 0) << change.key().toStdString();
            ASSERT_EQ(boxes.size(), 1) << change.key().toStdString();
            EXPECT_TRUE(boxes.first().startsWith(changedElsewhere)) << boxes.first().toStdString();
        }
    }
    // The purchaser is one current row; the others are its kept versions.
    EXPECT_EQ(std::count_if(rows.cbegin(), rows.cend(),
                            [](const QString &row) { return row.startsWith("ACME|"); }),
              1);
}

namespace {

// Every row of every table of ours but the numbering counters (they start again
// after an import), in key order, as text.
QStringList everyRow(const QSqlDatabase &db)
{
    QStringList tables;
    QSqlQuery names(db);
    EXPECT_TRUE(names.exec(QStringLiteral(
            "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1")));
    while (names.next())
        tables << names.value(0).toString();
    tables.removeAll(QStringLiteral("NUMERACJE"));
    QStringList rows;
    for (const QString &table : tables) {
        QSqlQuery query(db);
        // Names from the engine's own catalogue.
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM ") + table
                               + QStringLiteral(" ORDER BY 1")))
                << table.toStdString();
        // Described once: each description reads the catalogue per numeric column.
        const int columns = query.record().count();
        while (query.next()) {
            QStringList values{table};
            for (int i = 0; i < columns; ++i)
                values << query.value(i).toString();
            rows << values.join(QLatin1Char('|'));
        }
    }
    // Rows equal in their first column come in no set order.
    rows.sort();
    return rows;
}

} // namespace

// The server killed while the desk works and "Nowy" pressed while it is gone
// (or a register read then): once the server is started again, "Nowy" reads
// the seller and the lists anew and "Zapisz" stores the bill; no box ever
// speaks of a missing seller or purchaser.
TEST_F(ServerDeskTest, TheIssuingTabFindsItsWayBackOnceTheServerAnswersAgain)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    const QString seller = form->issuingTab()->parties().vendor;
    ASSERT_FALSE(seller.isEmpty());
    const QStringList missingParty = {QStringLiteral("Sprzedawca nie został wybrany."),
                                      QStringLiteral("Nabywca nie został wybrany.")};
    const struct
    {
        const char *name;
        bool registerOpen;
    } rows[] = {{"issuing tab", false}, {"register page", true}};
    int stored = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.registerOpen)
            showPage(PageFaktury);
        server->kill();
        env.presenter().clear();
        if (row.registerOpen) {
            // The register read while the server is gone; then back to the tab.
            showPage(PageWystaw);
            showPage(PageFaktury);
            showPage(PageWystaw);
        }
        press("btnNowa");
        ASSERT_GE(env.presenter().count(), 1);
        EXPECT_EQ(env.presenter().last().text, ConnectionNotices::genericLostText());
        // What the tab read before stays while the connection is the cause.
        EXPECT_EQ(form->issuingTab()->parties().vendor, seller);

        ASSERT_TRUE(server->start()) << server->skipReason().toStdString();
        env.presenter().clear();
        press("btnNowa");
        EXPECT_EQ(boxTexts(), QStringList());
        EXPECT_EQ(form->issuingTab()->parties().vendor, seller);
        EXPECT_TRUE(form->issuingTab()->parties().vendorChoices.contains(seller));
        saveBill(QLatin1String(row.name).left(3));
        for (const QString &text : boxTexts())
            EXPECT_FALSE(missingParty.contains(text)) << text.toStdString();
        EXPECT_EQ(boxTexts(), QStringList());
        ++stored;
        const QMap<QString, QString> bills = storedBills();
        EXPECT_EQ(bills.size(), stored);
        EXPECT_EQ(bills.value(QStringLiteral("%1/01/2017").arg(stored)),
                  QLatin1String(row.name).left(3) + QStringLiteral(" doradztwo|")
                          + QLatin1String(row.name).left(3) + QStringLiteral(" usługa"));
    }
}

// The paid mark clicked while the server is gone: the desk says so in words,
// the box shows again what is stored and the row is unchanged once the server
// is back; the same click then marks it.
TEST_F(ServerDeskTest, APaidMarkThatCannotBeWrittenIsToldAndTheBoxShowsWhatIsStored)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    saveBill(QStringLiteral("znak"));
    const auto paidFlag = [this] {
        QSqlQuery query(data.module()->mainDatabase());
        return query.exec(QStringLiteral(
                       "SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = '1/01/2017'"))
                        && query.next()
                ? query.value(0).toString()
                : QStringLiteral("unreadable");
    };
    const QString stored = paidFlag();
    ASSERT_NE(stored, QStringLiteral("unreadable"));
    showPage(PageFaktury);
    auto *grid = find<RegisterGrid>("dbgrdFaktury0");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    clickRow(grid, 0);
    QCheckBox *paid = find<QCheckBox>("checkZaplacona0");
    const bool shown = paid->isChecked();

    server->kill();
    env.presenter().clear();
    QTest::mouseClick(paid, Qt::LeftButton);
    EXPECT_EQ(boxTexts(), QStringList{ConnectionNotices::genericLostText()});
    EXPECT_EQ(paid->isChecked(), shown);

    ASSERT_TRUE(server->start()) << server->skipReason().toStdString();
    ASSERT_TRUE(reopenIfLost(data.module()->mainDatabase()));
    EXPECT_EQ(paidFlag(), stored);

    env.presenter().clear();
    QTest::mouseClick(paid, Qt::LeftButton);
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_NE(paidFlag(), stored);
    EXPECT_EQ(paid->isChecked(), !shown);
}

// A database on a server whose file the firm named itself: the closing
// archive, and "Eksport danych" of the same file opened on this desk, each
// come back whole through "Import danych" into a fresh data folder.
TEST_F(ServerDeskTest, ArchivesOfADatabaseOnAServerComeBackWholeIntoAFreshFolder)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    const QString moved = env.path(QStringLiteral("serwer/nowyreal.fdb"));
    QDir().mkpath(env.path(QStringLiteral("serwer")));
    data.module()->disconnectDatabase(true);
    ASSERT_TRUE(QFile::rename(data.mainPath(), moved));
    connectThroughWindow(server->server(), moved, server->password());
    saveBill(QStringLiteral("serwer"));
    const QStringList original = everyRow(data.module()->mainDatabase());
    ASSERT_GT(original.size(), 5);

    // "Wyjście" with the day's archive due.
    ini->setDate(QStringLiteral("Admin"), QStringLiteral("Data_archiwizacji_local"),
                 currentDate().addDays(-40));
    QTest::mouseClick(form->toolbar()->button("btnWyjscie"), Qt::LeftButton);
    const QString archiveName = QStringLiteral("dane_Kortum_2017-01-31.zip");
    QDir().mkpath(env.path(QStringLiteral("archiwa")));
    const QString closing = env.path(QStringLiteral("archiwa/zamkniecie.zip"));
    ASSERT_TRUE(QFile::copy(configuration->dataFolder() + archiveName, closing));
    EXPECT_EQ(zipEntries(closing), QStringList{QStringLiteral("Kortum.fdb")});
    form.reset();
    data.module()->disconnectDatabase(true);
    server->kill();

    // The same file opened on this desk, as the server machine's own desk would.
    ini->setString(QStringLiteral("Connection"), QStringLiteral("Server"),
                   TFormDatabase::localServerName());
    ini->setString(QStringLiteral("Connection"), QStringLiteral("Database"), moved);
    ASSERT_TRUE(connectFromSettings());
    data.module()->setup(nullptr, nullptr, nullptr);
    openWindow(1);
    data.module()->setup(configuration.get(), ini.get(), &log);
    // What "Eksport danych" runs once its file is chosen.
    const QString exported = env.path(QStringLiteral("archiwa/eksport.zip"));
    ASSERT_TRUE(form->dataSafety()->exportImport().exportData(getDatabasePath(), exported));
    EXPECT_EQ(zipEntries(exported), QStringList{QStringLiteral("Kortum.fdb")});
    QString dialog;

    // A fresh data folder: a new empty database and no ini file.
    form.reset();
    data.module()->setup(nullptr, nullptr, nullptr);
    data.destroyModule();
    ASSERT_TRUE(QDir(configuration->dataFolder()).removeRecursively());
    QFile::remove(env.path(QStringLiteral("Kortum.ini")));
    TemporaryDataModule fresh;
    ASSERT_TRUE(fresh.isValid());
    openWindow(1);
    for (const QString &archive : {closing, exported}) {
        SCOPED_TRACE(archive.toStdString());
        env.presenter().clear();
        env.presenter().queueAnswer(MessageAnswer::Yes);
        answerFileDialog(archive, &dialog);
        QTest::mouseClick(form->toolbar()->button("btnMainImport"), Qt::LeftButton);
        EXPECT_EQ(env.presenter().last().text,
                  QStringLiteral("Dearchiwizacja zakończona powodzeniem!"));
        const QStringList imported = everyRow(formDatabase()->mainDatabase());
        EXPECT_EQ(imported, original);
    }
    form.reset();
}
