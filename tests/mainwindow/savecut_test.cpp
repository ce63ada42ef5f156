#include "serverdeskfixture.h"

#include <support/answercutproxy.h>
#include <support/processids.h>

// A save cut by a killed server at each of its moments: before anything is
// written, just before the commit, with the commit done and its answer lost,
// with the commit answered, and in the reads of the next document (at a
// request spread over them from round to round). Each press
// tells "zapisany" exactly when its bill is stored and "nie został zapisany"
// (or that it is not known yet) only when it is not; pressed again, nothing is
// stored twice; and once the server is back the next document is saved
// without "Nowy".

namespace {

struct CutMoment
{
    const char *name;
    SaveUnit::Stage stage;
    // The commit goes through and its answer is cut on the way back.
    bool answerCut;
    // The server is back before the desk looks at what it stored; else only
    // after the press.
    bool backAtOnce;
    // How many bills are pressed: the moments the user meets most are
    // repeated more often.
    int rounds = 3;
    // Cut at a request of the next document's reads, spread over them from
    // round to round, rather than as they begin.
    bool spread = false;
};

void PrintTo(const CutMoment &moment, std::ostream *out)
{
    *out << moment.name;
}

// Waits, on the calling thread and over a connection of its own, until the
// server has committed the bill (a minute at most: a commit that failed
// there is cut all the same).
void waitUntilCommitted(quint16 port, const QString &password, const QString &path,
                        const QString &number)
{
    const QString name = QStringLiteral("committed");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port);
        db.setDatabaseName(path);
        db.setUserName(FirebirdTestServer::user());
        db.setPassword(password);
        QDeadlineTimer deadline(60000);
        if (db.open()) {
            while (!deadline.hasExpired()) {
                QSqlQuery query(db);
                query.prepare(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ?"));
                query.addBindValue(number);
                if (query.exec() && query.next() && query.value(0).toInt() > 0)
                    break;
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

class SaveCutTest : public ServerDeskTest, public ::testing::WithParamInterface<CutMoment>
{
protected:
    void TearDown() override
    {
        SaveUnit::setStageHook({});
        ServerDeskTest::TearDown();
    }
    // The bills holding a line of the tag, as the server holds them, read over
    // a connection of the test's own.
    QStringList billsOf(const QString &tag)
    {
        QStringList numbers;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"),
                                                        QStringLiteral("truth"));
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(server->port());
            db.setDatabaseName(data.mainPath());
            db.setUserName(FirebirdTestServer::user());
            db.setPassword(server->password());
            if (!db.open()) {
                ADD_FAILURE() << db.lastError().text().toStdString();
            } else {
                QSqlQuery query(db);
                EXPECT_TRUE(query.prepare(QStringLiteral(
                        "SELECT NR_FAKTURY FROM WYST_POZYCJE WHERE NAZWA = ? ORDER BY 1")));
                query.addBindValue(tag + QStringLiteral(" usługa"));
                EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
                while (query.next())
                    numbers << query.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("truth"));
        return numbers;
    }
    // The server back, as a user would see it up again.
    void bringServerBack()
    {
        if (!server->isRunning() || !server->answersAttachment(30)) {
            server->kill();
            ASSERT_TRUE(server->start()) << server->skipReason().toStdString();
        }
    }
    void compose(const QString &tag)
    {
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        addLine(tag + QStringLiteral(" usługa"), "1", "10");
        addLine(tag + QStringLiteral(" doradztwo"), "2", "7,5");
    }
    bool told(const QString &text)
    {
        return boxTexts().contains(text);
    }
    bool toldStored(const QString &number)
    {
        for (const QString &text : boxTexts()) {
            if (text.contains(QStringLiteral("Dokument %1 został zapisany").arg(number)))
                return true;
        }
        return false;
    }
};

TEST_P(SaveCutTest, EveryPressTellsWhetherItsBillIsStoredAndNothingIsStoredTwice)
{
    const CutMoment moment = GetParam();
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    AnswerCutProxy proxy(server->port());
    ASSERT_TRUE(proxy.isListening());
    connectThroughWindow(QStringLiteral("127.0.0.1/%1").arg(proxy.port()), data.mainPath(),
                         server->password());
    const QString notStoredText = lostConnectionText();
    const int rounds = moment.rounds;
    const bool backAtOnce = moment.backAtOnce;
    // The requests of the reads that follow a save, counted on uncut ones (the
    // fewer of two: the first reads some things once only): the cut of each
    // round falls at another of them.
    int readsRequests = 0;
    for (int measured = 0; moment.spread && measured < 2; ++measured) {
        int atReads = 0;
        SaveUnit::setStageHook([&](SaveUnit::Stage stage) {
            if (stage == SaveUnit::Stage::NextDocument)
                atReads = proxy.requests();
        });
        compose(QStringLiteral("pomiar %1").arg(measured));
        saveWithNoBox();
        SaveUnit::setStageHook({});
        const int requests = proxy.requests() - atReads;
        readsRequests = measured == 0 ? requests : qMin(readsRequests, requests);
    }
    if (moment.spread) {
        ASSERT_GT(readsRequests, 2);
    }
    // A spread cut falls among requests whose count moves with the machine's
    // load (a busy client sends several in one go): a press whose reads ended
    // before its request is let through and another one is cut, until the
    // rounds have been cut.
    int cuts = 0;
    int round = 0;
    for (; (moment.spread ? cuts < rounds && round < 3 * rounds : round < rounds)
           && !HasFatalFailure();
         ++round) {
        SCOPED_TRACE(QStringLiteral("round %1").arg(round).toStdString());
        const QString tag = QStringLiteral("r%1").arg(round);
        ASSERT_EQ(page->positionsGrid()->model()->rowCount(), 0);
        compose(tag);
        // A number proposed after a save whose reads were cut is proposed anew
        // at the press: the bill's number is the one it is stored or kept under.
        QString number = shown("edtWystawNumerDokumentu");
        bool cut = false;
        const qint64 pid = server->processId();
        const quint16 port = server->port();
        const QString password = server->password();
        const QString path = data.mainPath();
        SaveUnit::setStageHook([&](SaveUnit::Stage stage) {
            if (moment.answerCut) {
                if (stage == SaveUnit::Stage::Committing && !cut) {
                    cut = true;
                    // The commit goes out with what the client deferred: the
                    // server is killed once the bill is there, before the desk
                    // hears of it.
                    const QString committing = shown("edtWystawNumerDokumentu");
                    proxy.armAnswerCut([=] {
                        waitUntilCommitted(port, password, path, committing);
                        sendSignal(pid, SIGKILL);
                    });
                } else if (stage == SaveUnit::Stage::AnswerLost && backAtOnce) {
                    server->kill();
                    EXPECT_TRUE(server->start()) << server->skipReason().toStdString();
                }
                return;
            }
            if (stage != moment.stage || cut)
                return;
            cut = true;
            if (moment.spread) {
                // From the first request of the reads over their first half.
                const int at = 1 + round % qMax(1, readsRequests / 2);
                proxy.armCutAtRequest(proxy.requests() + at,
                                      [pid] { sendSignal(pid, SIGKILL); });
                return;
            }
            server->kill();
            if (backAtOnce) {
                EXPECT_TRUE(server->start()) << server->skipReason().toStdString();
            }
        });
        env.presenter().clear();
        press("btnZapisz");
        SaveUnit::setStageHook({});
        ASSERT_TRUE(cut) << boxTexts().join(QLatin1Char('|')).toStdString();
        if (moment.answerCut) {
            EXPECT_TRUE(proxy.answerCut());
        }
        if (moment.spread && !proxy.requestCut()) {
            // The reads ended before their request: an uncut save.
            proxy.armCutAtRequest(0, {});
            EXPECT_EQ(boxTexts(), QStringList()) << boxTexts().join('|').toStdString();
            EXPECT_EQ(billsOf(tag).size(), 1);
            continue;
        }
        ++cuts;
        const QStringList texts = boxTexts();
        bringServerBack();
        const QStringList stored = billsOf(tag);
        ASSERT_LE(stored.size(), 1) << stored.join(' ').toStdString();
        number = stored.isEmpty() ? shown("edtWystawNumerDokumentu") : stored.first();
        const QString unknown = unknownSaveText(number);
        if (!stored.isEmpty()) {
            EXPECT_FALSE(told(notStoredText)) << texts.join('|').toStdString();
            // A commit answered needs no word; one whose answer was lost is told.
            if (moment.stage != SaveUnit::Stage::Committed
                && moment.stage != SaveUnit::Stage::NextDocument) {
                EXPECT_TRUE(toldStored(number) || told(unknown)) << texts.join('|').toStdString();
            }
        } else {
            EXPECT_FALSE(toldStored(number)) << texts.join('|').toStdString();
            EXPECT_TRUE(told(notStoredText) || told(unknown)) << texts.join('|').toStdString();
            // The bill stays as the user made it, its purchaser too.
            EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 2);
            EXPECT_EQ(form->issuingTab()->parties().purchaser, QStringLiteral("ACME"));
        }
        EXPECT_LE(texts.size(), 1) << texts.join('|').toStdString();

        // Pressed again once the server is back: a bill not stored is stored
        // now, one stored is told so and not stored a second time.
        if (stored.isEmpty() || told(unknown)) {
            env.presenter().clear();
            press("btnZapisz");
            const QStringList again = billsOf(tag);
            EXPECT_EQ(again, QStringList{number}) << boxTexts().join('|').toStdString();
            if (stored.isEmpty()) {
                EXPECT_EQ(boxTexts(), QStringList());
            } else {
                EXPECT_TRUE(toldStored(number)) << boxTexts().join('|').toStdString();
            }
        }
        // The tab goes on as after any save: a new document.
        EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 0);
    }

    // The next document is saved without "Nowy", under the next number (one
    // proposed while the server was gone is proposed anew at the press).
    compose(QStringLiteral("po"));
    saveWithNoBox();
    EXPECT_EQ(cuts, rounds);
    EXPECT_EQ(billsOf(QStringLiteral("po")),
              QStringList{QStringLiteral("%1/01/2017").arg(round + 1 + (moment.spread ? 2 : 0))});
}

// Each moment with the server back at once and back only after the press, as
// cases of their own that ctest runs side by side.
INSTANTIATE_TEST_SUITE_P(
        Moments, SaveCutTest,
        ::testing::Values(
                CutMoment{"RowsLocked", SaveUnit::Stage::Locked, false, false},
                CutMoment{"RowsLockedBackAtOnce", SaveUnit::Stage::Locked, false, true},
                CutMoment{"BeforeTheCommit", SaveUnit::Stage::Committing, false, false},
                CutMoment{"BeforeTheCommitBackAtOnce", SaveUnit::Stage::Committing, false, true},
                CutMoment{"CommitDoneAnswerLost", SaveUnit::Stage::Committing, true, false, 5},
                CutMoment{"CommitDoneAnswerLostBackAtOnce", SaveUnit::Stage::Committing, true,
                          true, 5},
                CutMoment{"CommitAnswered", SaveUnit::Stage::Committed, false, false, 5},
                CutMoment{"CommitAnsweredBackAtOnce", SaveUnit::Stage::Committed, false, true, 5},
                CutMoment{"ReadsOfTheNextDocument", SaveUnit::Stage::NextDocument, false, false,
                          10, true},
                CutMoment{"ReadsOfTheNextDocumentBackAtOnce", SaveUnit::Stage::NextDocument, false,
                          true}),
        [](const ::testing::TestParamInfo<CutMoment> &info) {
            return std::string(info.param.name);
        });
