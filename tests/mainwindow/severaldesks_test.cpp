#include "registerclicks.h"
#include "serverdeskfixture.h"

#include <database/mainschema.h>
#include <database/schemaupgrade.h>
#include <database/schemaupgradelock.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/ui/tformmemobox.h>
#include <masterdata/towar.h>

#include <QPlainTextEdit>
#include <QScopeGuard>

#include <functional>

// Two desks, each a program of its own on one Firebird server, where one
// stands on what the other changes: a purchaser removed at one desk while the
// other stores the first bill for it, one note written at both desks at once,
// and a desk that connects while the other upgrades the database. Each meeting
// is repeated at moments spread from round to round; the verdict holds
// whichever desk comes first.

namespace {

const char *const otherDesk = "SeveralDesksWriter.PlaysTheOtherDesk";

QString purchaserOf(int round)
{
    return QStringLiteral("P%1").arg(round);
}

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList boxesIn(const QString &path)
{
    QStringList boxes = readFile(path).split(QLatin1Char('\x1f'));
    boxes.removeAll(QString());
    return boxes;
}

// Where desk B's "Usuń" meets desk A's save of the first bill for the purchaser:
// before the press, at once, after the save's checks (before its locks), with
// the rows locked, just before the commit and after it.
enum class Meeting {
    RemovedFirst,
    AtOnce,
    AfterTheChecks,
    RowsLocked,
    BeforeTheCommit,
    AfterTheCommit
};
constexpr int meetings = 6;
constexpr int removalRounds = 18;

// The registers whose "Notatka" the desks write, one a round in turn.
enum class NoteOf { Purchaser, Seller, Goods, Bill };
constexpr int noteRounds = 12;
const char *const notedBill = "1/01/2017";

// Every third round the note read is long: the other desk's note joined with
// the typed line no longer fits the column.
QString baseNote(int round)
{
    QString base = QStringLiteral("notatka %1").arg(round);
    if (round % 3 == 2)
        base += QLatin1Char('\n') + QString(200, QLatin1Char('x'));
    return base;
}

QString lineOf(bool deskA, int round)
{
    return QStringLiteral("%1 %2").arg(deskA ? QLatin1Char('A') : QLatin1Char('B')).arg(round);
}

// The "Notatka" button of the round's record, its row chosen; null when the
// row is not there.
QAbstractButton *noteButton(TFormMain *main, NoteOf kind)
{
    switch (kind) {
    case NoteOf::Purchaser:
        if (MasterRegisterPage *page = chooseRegisterRow(main, PageNabywcy, QStringLiteral("NOTA")))
            return page->btnNote;
        return nullptr;
    case NoteOf::Seller:
        if (MasterRegisterPage *page =
                    chooseRegisterRow(main, PageSprzedawcy, QStringLiteral("FIRMA")))
            return page->btnNote;
        return nullptr;
    case NoteOf::Goods:
        if (MasterRegisterPage *page =
                    chooseRegisterRow(main, PageTowary, QStringLiteral("NOTOWANY")))
            return page->btnNote;
        return nullptr;
    case NoteOf::Bill:
        if (RegisterGrid *grid = chooseBill(main, QLatin1String(notedBill)))
            return billsButton(grid, QStringLiteral("Notatka"), QString());
        return nullptr;
    }
    return nullptr;
}

// What one desk did with its note window in a round.
struct NoteRound
{
    bool storedAtFirst = false;
    // After a refusal: the text the window showed, and whether the next "OK"
    // stored it (a text too long for the column is told, nothing written).
    QString joined;
    bool joinedStored = false;
    bool shortenedStored = false;
    QStringList boxes;

    QString encoded() const
    {
        return QStringList{QString::number(storedAtFirst), joined, QString::number(joinedStored),
                           QString::number(shortenedStored), boxes.join(QLatin1Char('\x1e'))}
                .join(QLatin1Char('\x1f'));
    }
    static NoteRound decoded(const QString &text)
    {
        const QStringList parts = text.split(QLatin1Char('\x1f'));
        NoteRound round;
        if (parts.size() != 5)
            return round;
        round.storedAtFirst = parts.at(0) == QLatin1String("1");
        round.joined = parts.at(1);
        round.joinedStored = parts.at(2) == QLatin1String("1");
        round.shortenedStored = parts.at(3) == QLatin1String("1");
        round.boxes = parts.at(4).split(QLatin1Char('\x1e'));
        round.boxes.removeAll(QString());
        return round;
    }
};

// "Notatka" opened on the round's record: the desk's line added below what
// the window shows, `meet` run, "OK". A refused "OK" leaves the window open
// with the other desk's note joined: that is pressed again, and when it is too
// long for the column (told), shortened to the desks' lines and pressed again.
NoteRound writeNote(TFormMain *main, RecordingPresenter &presenter, NoteOf kind,
                    const QString &line, const std::function<void()> &meet)
{
    NoteRound round;
    QAbstractButton *button = noteButton(main, kind);
    EXPECT_NE(button, nullptr);
    if (!button)
        return round;
    presenter.clear();
    bool shown = false;
    whenModal<TFormMemoBox>([&](TFormMemoBox *box) {
        shown = true;
        QPlainTextEdit *memo = box->memo();
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText(QLatin1Char('\n') + line);
        meet();
        QTest::mouseClick(box->okButton(), Qt::LeftButton);
        round.storedAtFirst = !box->isVisible();
        if (box->isVisible()) {
            round.joined = memo->toPlainText();
            QTest::mouseClick(box->okButton(), Qt::LeftButton);
            round.joinedStored = !box->isVisible();
        }
        if (box->isVisible()) {
            // The user keeps the desks' lines only.
            QStringList kept;
            for (const QString &text : memo->toPlainText().split(QLatin1Char('\n'))) {
                if (text.startsWith(QLatin1String("A ")) || text.startsWith(QLatin1String("B ")))
                    kept << text;
            }
            memo->setPlainText(kept.join(QLatin1Char('\n')));
            QTest::mouseClick(box->okButton(), Qt::LeftButton);
            round.shortenedStored = !box->isVisible();
        }
        if (box->isVisible())
            box->reject();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(shown);
    for (const MessageRequest &request : presenter.requests())
        round.boxes << request.text;
    return round;
}

QString storedNote(NoteOf kind)
{
    QSqlQuery query(DbContext::main().database());
    switch (kind) {
    case NoteOf::Purchaser:
        query.exec(QStringLiteral("SELECT NOTATKA FROM KONTRAHENCI WHERE IDENT = 'NOTA'"));
        break;
    case NoteOf::Seller:
        query.exec(QStringLiteral("SELECT NOTATKA FROM SPRZEDAWCY WHERE IDENT = 'FIRMA'"));
        break;
    case NoteOf::Goods:
        query.exec(QStringLiteral("SELECT NOTATKA FROM TOWARY WHERE IDENT = 'NOTOWANY'"));
        break;
    case NoteOf::Bill:
        query.exec(QStringLiteral("SELECT NOTATKA FROM FAKTURY WHERE NR_FAKTURY = '%1'")
                           .arg(QLatin1String(notedBill)));
        break;
    }
    return query.next() ? query.value(0).toString() : QStringLiteral("<none>");
}

// The versions the upgraded database is set back to, from round to round,
// and the moment of the upgrade (the how many-th look for a stop) at which the
// other desk connects.
constexpr int upgradeRounds = 10;
constexpr int upgradeFrom = 146;

} // namespace

class SeveralDesksTest : public ServerDeskTest
{
protected:
    // Runs a statement over a connection of the test's own (the desks being
    // disconnected): for states no road of the program reaches.
    void runOnServer(const QString &sql)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"),
                                                        QStringLiteral("aside"));
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(server->port());
            db.setDatabaseName(data.mainPath());
            db.setUserName(FirebirdTestServer::user());
            db.setPassword(server->password());
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("aside"));
    }
};

// The other desk of the tests below: a program of its own, started with its
// order in the environment, whose tag says which part it plays.
class OtherDesk : public WriterDesk
{
protected:
    void work(const WriterOrder &order) override
    {
        if (order.tag == QLatin1String("upgrade")) {
            upgradeInRounds(order);
            return;
        }
        connectThroughWindow(order.server, order.path, order.password);
        if (order.tag == QLatin1String("remove"))
            removeInRounds(order);
        else
            writeNotesInRounds(order);
    }

private:
    // Presses "Usuń pozycję" on the round's purchaser in its register, the
    // question answered yes, once the other desk says go.
    void removeInRounds(const WriterOrder &order)
    {
        for (int n = 0; n < order.bills && !HasFatalFailure(); ++n) {
            ASSERT_TRUE(waitForFile(roundFile(order.folder, "go", n)));
            MasterRegisterPage *page = chooseRegisterRow(form.get(), PageNabywcy, purchaserOf(n));
            ASSERT_NE(page, nullptr) << n;
            env.presenter().clear();
            env.presenter().queueAnswer(MessageAnswer::Yes);
            ASSERT_TRUE(writeFile(roundFile(order.folder, "b-pressed", n), QStringLiteral("1")));
            QTest::mouseClick(page->btnDelete, Qt::LeftButton);
            ASSERT_TRUE(writeFile(roundFile(order.folder, "b-done", n),
                                  boxTexts().join(QLatin1Char('\x1f'))));
        }
    }
    // Writes its line into the round's note at the moment the other desk
    // writes its own, and says what its window did.
    void writeNotesInRounds(const WriterOrder &order)
    {
        for (int n = 0; n < order.bills && !HasFatalFailure(); ++n) {
            ASSERT_TRUE(waitForFile(roundFile(order.folder, "a-base", n)));
            const NoteRound round = writeNote(
                    form.get(), env.presenter(), NoteOf(n % 4), lineOf(false, n), [&] {
                        ASSERT_TRUE(writeFile(roundFile(order.folder, "b-read", n),
                                              QStringLiteral("1")));
                        ASSERT_TRUE(waitForFile(roundFile(order.folder, "go", n)));
                        // The moment of this desk's "OK" moves from round to round.
                        QThread::msleep(unsigned(n % 4) * 2);
                    });
            ASSERT_TRUE(writeFile(roundFile(order.folder, "b-done", n), round.encoded()));
        }
    }
    // Connects to the database set back to an older version, so that its
    // connection upgrades it; at the round's moment of the upgrade it lets the
    // other desk connect and goes on.
    void upgradeInRounds(const WriterOrder &order)
    {
        for (int n = 0; n < order.bills && !HasFatalFailure(); ++n) {
            ASSERT_TRUE(waitForFile(roundFile(order.folder, "round", n)));
            int looks = 0;
            // The program's upgrade, as main() installs it, with the look for a
            // stop as the moment the other desk connects: the first two come
            // before the lock is taken, the later ones between the steps.
            TFormDatabase::setSchemaUpgrade([&](TFormDatabase &module) {
                QSqlDatabase db = module.mainDatabase();
                if (!db.isOpen())
                    db.open();
                updateDatabase(db, getLogging(), getConfiguration(), getIniFile(),
                               upgradeSteps(), [&] {
                                   if (++looks == 3 + n % 5) {
                                       writeFile(roundFile(order.folder, "upgrading", n),
                                                 QStringLiteral("1"));
                                       waitForFile(roundFile(order.folder, "b-connecting", n));
                                   }
                                   return false;
                               });
            });
            const bool connected = pressConnect(order.server, order.path, order.password);
            TFormDatabase::setSchemaUpgrade({});
            ASSERT_TRUE(connected) << boxTexts().join(QLatin1Char('|')).toStdString();
            ASSERT_TRUE(QFileInfo::exists(roundFile(order.folder, "upgrading", n)));
            data.module()->disconnectDatabase(true);
            ASSERT_TRUE(writeFile(roundFile(order.folder, "a-done", n),
                                  boxTexts().join(QLatin1Char('\x1f'))));
        }
    }
};

TEST(SeveralDesksWriter, PlaysTheOtherDesk)
{
    const WriterOrder order = WriterDesk::order();
    if (order.bills == 0)
        GTEST_SKIP() << "a writer desk of the server tests; they start it themselves";
    OtherDesk desk;
    desk.serve(order);
}

TEST_F(SeveralDesksTest, ARemovalMeetingTheFirstBillForItsPurchaserNeverLeavesTheBillNamingNoOne)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    // The purchasers of the rounds, none named by a document yet, stored as the
    // editor stores them.
    for (int n = 0; n < removalRounds; ++n) {
        Purchaser *purchaser = newAcmePurchaser(purchaserOf(n), QStringLiteral("Firma %1").arg(n));
        ASSERT_TRUE(purchaser->insert());
        purchaser->release();
    }
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    const QString folder = env.path(QString());
    Writers deskB = startWriters({order("remove", removalRounds)}, otherDesk);
    auto writersEnd = qScopeGuard([&] {
        QString output;
        EXPECT_TRUE(waitForWriters(deskB, &output)) << output.toStdString();
    });
    const QString usedText = messageOf(79).text;
    int billsKept = 0;
    int billsRefused = 0;
    for (int n = 0; n < removalRounds && !HasFatalFailure(); ++n) {
        const Meeting meeting = Meeting(n % meetings);
        const QString purchaser = purchaserOf(n);
        SCOPED_TRACE(QStringLiteral("round %1, meeting %2").arg(n).arg(int(meeting)).toStdString());
        press("btnNowa");
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(purchaser);
        ASSERT_EQ(form->issuingTab()->parties().purchaser, purchaser);
        addLine(QStringLiteral("usługa %1").arg(n), "1", "10");
        const auto go = [&] {
            ASSERT_TRUE(writeFile(roundFile(folder, "go", n), QStringLiteral("1")));
        };
        const auto theyPressed = [&] {
            ASSERT_TRUE(waitForFile(roundFile(folder, "b-pressed", n)));
        };
        const auto theyAreDone = [&] {
            ASSERT_TRUE(waitForFile(roundFile(folder, "b-done", n)));
        };
        if (meeting == Meeting::RemovedFirst) {
            go();
            theyAreDone();
        } else if (meeting == Meeting::AtOnce) {
            go();
        } else {
            const SaveUnit::Stage stage =
                    meeting == Meeting::AfterTheChecks    ? SaveUnit::Stage::Locking
                    : meeting == Meeting::RowsLocked      ? SaveUnit::Stage::Locked
                    : meeting == Meeting::BeforeTheCommit ? SaveUnit::Stage::Committing
                                                          : SaveUnit::Stage::Committed;
            SaveUnit::setStageHook([&, stage](SaveUnit::Stage reached) {
                if (reached != stage)
                    return;
                go();
                // Before the locks the removal goes through whole; after them it
                // meets the save's lock.
                if (stage == SaveUnit::Stage::Committed || stage == SaveUnit::Stage::Locking)
                    theyAreDone();
                else
                    theyPressed();
            });
        }
        env.presenter().clear();
        press("btnZapisz");
        SaveUnit::setStageHook({});
        const QStringList myBoxes = boxTexts();
        theyAreDone();
        const QStringList theirBoxes = boxesIn(roundFile(folder, "b-done", n));

        const int bills = count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY "
                                               "WHERE ID_KONTRAHENTA = ?"),
                                {purchaser});
        const int rows = count(QStringLiteral("SELECT COUNT(*) FROM KONTRAHENCI WHERE IDENT = ?"),
                               {purchaser});
        // Never a bill naming a purchaser that is gone; one of the two gives
        // way and its desk is told.
        EXPECT_FALSE(bills > 0 && rows == 0) << myBoxes.join('|').toStdString();
        if (bills > 0) {
            ++billsKept;
            EXPECT_TRUE(myBoxes.isEmpty()) << myBoxes.join('|').toStdString();
            EXPECT_EQ(count(QStringLiteral("SELECT USUNIETY FROM KONTRAHENCI WHERE IDENT = ?"),
                            {purchaser}),
                      1);
            EXPECT_TRUE(theirBoxes.contains(usedText)) << theirBoxes.join('|').toStdString();
        } else {
            ++billsRefused;
            EXPECT_EQ(rows, 0);
            EXPECT_EQ(myBoxes, QStringList{QStringLiteral("Nie znaleziono nabywcy.")})
                    << myBoxes.join('|').toStdString();
            // The bill stays on the tab as the user made it.
            EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 1);
        }
        // A removal that came first leaves nothing to save; a save that locked
        // the purchaser first is seen by the removal, which only flags it.
        if (meeting == Meeting::RemovedFirst || meeting == Meeting::AfterTheChecks) {
            EXPECT_EQ(bills, 0);
        } else if (meeting != Meeting::AtOnce) {
            EXPECT_EQ(bills, 1);
        }
    }
    EXPECT_GT(billsKept, 0);
    EXPECT_GT(billsRefused, 0);
}

TEST_F(SeveralDesksTest, ANoteWrittenAtTwoDesksAtOnceKeepsBothLinesAndCutsNothing)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    ASSERT_TRUE(storeService(QStringLiteral("NOTOWANY")));
    Purchaser *noted = newAcmePurchaser(QStringLiteral("NOTA"));
    ASSERT_TRUE(noted->insert());
    noted->release();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    saveBill(QStringLiteral("N"));
    ASSERT_EQ(storedNote(NoteOf::Bill), QString());
    const QString folder = env.path(QString());
    Writers deskB = startWriters({order("notes", noteRounds)}, otherDesk);
    auto writersEnd = qScopeGuard([&] {
        QString output;
        EXPECT_TRUE(waitForWriters(deskB, &output)) << output.toStdString();
    });
    for (int n = 0; n < noteRounds && !HasFatalFailure(); ++n) {
        const NoteOf kind = NoteOf(n % 4);
        SCOPED_TRACE(QStringLiteral("round %1, register %2").arg(n).arg(int(kind)).toStdString());
        // The note both desks read, written through the register's own window.
        const QString base = baseNote(n);
        QAbstractButton *button = noteButton(form.get(), kind);
        ASSERT_NE(button, nullptr);
        whenModal<TFormMemoBox>([&](TFormMemoBox *box) {
            box->memo()->setPlainText(base);
            QTest::mouseClick(box->okButton(), Qt::LeftButton);
            if (box->isVisible())
                box->reject();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(storedNote(kind), base);
        ASSERT_TRUE(writeFile(roundFile(folder, "a-base", n), QStringLiteral("1")));

        const NoteRound mine =
                writeNote(form.get(), env.presenter(), kind, lineOf(true, n), [&] {
                    ASSERT_TRUE(waitForFile(roundFile(folder, "b-read", n)));
                    ASSERT_TRUE(writeFile(roundFile(folder, "go", n), QStringLiteral("1")));
                });
        ASSERT_TRUE(waitForFile(roundFile(folder, "b-done", n)));
        const NoteRound theirs = NoteRound::decoded(readFile(roundFile(folder, "b-done", n)));

        // Both read the same note: one "OK" is stored, the other desk is told
        // the field, shown the stored note with its own line below, whole.
        ASSERT_NE(mine.storedAtFirst, theirs.storedAtFirst)
                << mine.boxes.join('|').toStdString() << " / "
                << theirs.boxes.join('|').toStdString();
        const bool iWasFirst = mine.storedAtFirst;
        const NoteRound &told = iWasFirst ? theirs : mine;
        const QString firstLine = lineOf(iWasFirst, n);
        const QString laterLine = lineOf(!iWasFirst, n);
        ASSERT_FALSE(told.boxes.isEmpty());
        EXPECT_TRUE(told.boxes.first().contains(QStringLiteral("(pole „Notatka”)")))
                << told.boxes.first().toStdString();
        EXPECT_EQ(told.joined,
                  base + QLatin1Char('\n') + firstLine + QLatin1Char('\n') + laterLine);
        const QString stored = storedNote(kind);
        if (told.joined.size() <= 250) {
            // Its next "OK" keeps both.
            EXPECT_TRUE(told.joinedStored);
            EXPECT_EQ(stored, told.joined);
        } else {
            // Too long for the column: told before anything is written, the
            // window keeping every character; shortened, it is stored.
            EXPECT_FALSE(told.joinedStored);
            EXPECT_TRUE(told.boxes.contains(QStringLiteral(
                    "Notatka ma %1 znaków, a zmieści się w niej najwyżej 250.\n"
                    "Skróć ją i naciśnij „OK” ponownie.")
                                                    .arg(told.joined.size())))
                    << told.boxes.join('|').toStdString();
            EXPECT_TRUE(told.shortenedStored);
            EXPECT_EQ(stored, firstLine + QLatin1Char('\n') + laterLine);
        }
        EXPECT_TRUE(stored.contains(lineOf(true, n))) << stored.toStdString();
        EXPECT_TRUE(stored.contains(lineOf(false, n))) << stored.toStdString();
    }
}

TEST_F(SeveralDesksTest, ADeskConnectingDuringAnotherDesksUpgradeWaitsForItAndThenSaves)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    data.module()->disconnectDatabase(true);
    const QString folder = env.path(QString());
    Writers deskA = startWriters({order("upgrade", upgradeRounds)}, otherDesk);
    auto writersEnd = qScopeGuard([&] {
        QString output;
        EXPECT_TRUE(waitForWriters(deskA, &output)) << output.toStdString();
    });
    TFormDatabase::setSchemaUpgrade(&runSchemaUpgrade);
    const auto noUpgrade = qScopeGuard([] { TFormDatabase::setSchemaUpgrade({}); });
    for (int n = 0; n < upgradeRounds && !HasFatalFailure(); ++n) {
        SCOPED_TRACE(QStringLiteral("round %1").arg(n).toStdString());
        // A database an earlier program left: no road writes an older version.
        runOnServer(QStringLiteral("UPDATE VERSION SET VERSION = %1").arg(upgradeFrom));
        ASSERT_TRUE(writeFile(roundFile(folder, "round", n), QStringLiteral("1")));
        ASSERT_TRUE(waitForFile(roundFile(folder, "upgrading", n)));
        env.presenter().clear();
        const bool connected = pressConnect(server->server(), data.mainPath(), server->password(),
                                            [&] {
                                                writeFile(roundFile(folder, "b-connecting", n),
                                                          QStringLiteral("1"));
                                            });
        ASSERT_TRUE(waitForFile(roundFile(folder, "a-done", n)));
        const QStringList theirBoxes = boxesIn(roundFile(folder, "a-done", n));
        EXPECT_TRUE(theirBoxes.isEmpty()) << theirBoxes.join('|').toStdString();
        if (!connected) {
            // Waited past the limit: told to connect again, and not left
            // connected to a database it cannot use.
            EXPECT_EQ(boxTexts(), QStringList{upgradeElsewhereText()});
            EXPECT_FALSE(isConnected());
            env.presenter().clear();
            ASSERT_TRUE(pressConnect(server->server(), data.mainPath(), server->password()))
                    << boxTexts().join('|').toStdString();
        } else {
            // Waited for the other desk: no box, the version it wrote.
            EXPECT_EQ(boxTexts(), QStringList()) << boxTexts().join('|').toStdString();
        }
        EXPECT_TRUE(isDatabaseUsable()) << getErrorKind();
        EXPECT_EQ(count(QStringLiteral("SELECT VERSION FROM VERSION")), MainSchema::currentVersion);
        // And the desk saves.
        press("btnNowa");
        env.presenter().clear();
        saveBill(QStringLiteral("u%1").arg(n));
        EXPECT_EQ(boxTexts(), QStringList()) << boxTexts().join('|').toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), n + 1);
        data.module()->disconnectDatabase(true);
    }
}
