#include "serverdeskfixture.h"
#include "waitwatch.h"

#include <database/connectionfailures.h>
#include <documents/ui/tformfindtowary.h>
#include <documents/ui/tformnumeration.h>
#include <documents/ui/tformvendor.h>
#include <issuing/controller/saveunit.h>
#include <mainwindow/ui/maintoolbar.h>
#include <mainwindow/ui/tformlogin.h>
#include <masterdata/towar.h>
#include <masterdata/ui/choicelistmodel.h>
#include <masterdata/ui/tformfindpurchaser.h>
#include <masterdata/ui/tformpurchaser.h>
#include <masterdata/ui/tformware.h>
#include <platform/clock.h>
#include <platform/messagepresenter.h>
#include <registers/registermodel.h>
#include <registers/ui/registergrid.h>
#include <support/firebirdtestserver.h>
#include <support/processids.h>

#include <QCursor>
#include <QDirIterator>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// A desk whose database server stops where it is (SIGSTOP, as a hung server
// or a dead network path looks): every road of the user that would wait on
// it shows the wait cursor, keeps the window answering and, once the limit
// has passed, tells in one box that the server does not answer. Nothing is
// done half, and once the server goes on the same road goes through.

namespace {

} // namespace

class ServerWaitsTest : public ServerDeskTest
{
protected:
    void TearDown() override
    {
        if (server)
            server->resume();
        ServerDeskTest::TearDown();
    }

    bool startServer()
    {
        server = std::make_unique<FirebirdTestServer>();
        if (server->fileMissing())
            ADD_FAILURE() << server->skipReason().toStdString();
        return server->isRunning();
    }
    void connectThroughWindow()
    {
        ServerDeskTest::connectThroughWindow(server->server(), data.mainPath(), server->password());
    }
    // One bill, stored without a box.
    void saveBill(const QString &tag)
    {
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        addLine(tag + QStringLiteral(" usługa"), "1", "10");
        addLine(tag + QStringLiteral(" doradztwo"), "2", "7,5");
        env.presenter().clear();
        press("btnZapisz");
        ASSERT_TRUE(told().isEmpty()) << told().join(QLatin1Char('|')).toStdString();
    }
    // The boxes that told something (the questions left out).
    QStringList told()
    {
        QStringList texts;
        for (const MessageRequest &request : env.presenter().requests()) {
            if (request.icon != MessageIcon::Question)
                texts.append(request.text);
        }
        return texts;
    }
    // Files under the folder whose names match the pattern.
    static QStringList filesIn(const QString &folder, const QString &pattern)
    {
        QStringList files;
        QDirIterator found(folder, {pattern}, QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (found.hasNext())
            files.append(found.next());
        return files;
    }

    // The row of the register grid that shows the text in a cell; -1 for none.
    static int rowShowing(QAbstractItemView *grid, const QString &text)
    {
        const QAbstractItemModel *model = grid->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                if (model->index(row, column).data().toString() == text)
                    return row;
            }
        }
        return -1;
    }

    // Whether a cell of the row shows the text (no other row is read).
    static bool rowShows(QAbstractItemView *grid, int row, const QString &text)
    {
        const QAbstractItemModel *model = grid->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->index(row, column).data().toString() == text)
                return true;
        }
        return false;
    }

    // Runs the road with the server stopped: the wait cursor comes up, the
    // window keeps answering and one box tells `silence`. The server then goes
    // on, and the action in which the silence was told ends.
    void runStopped(const std::function<void()> &road, const QString &silence)
    {
        // A field left by the road (its editing finished) is left while the
        // server answers, and the action before (its answer held until the
        // event loop runs) ends.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        QCoreApplication::processEvents();
        env.presenter().clear();
        server->stop();
        {
            // A road that does not give up would wait for as long as the server
            // stays stopped: after many times the limit it is let go, and the
            // road is seen to have waited.
            std::mutex mutex;
            std::condition_variable ended;
            bool returned = false;
            std::atomic<bool> letGo{false};
            std::thread watchdog([&, pid = server->processId()] {
                std::unique_lock<std::mutex> lock(mutex);
                if (!ended.wait_for(lock, std::chrono::seconds(60),
                                    [&returned] { return returned; })) {
                    letGo = true;
                    sendSignal(pid, SIGCONT);
                }
            });
            const WaitWatch watch;
            road();
            {
                const std::lock_guard<std::mutex> lock(mutex);
                returned = true;
            }
            ended.notify_one();
            watchdog.join();
            EXPECT_FALSE(letGo) << "the road waited for the stopped server";
            EXPECT_TRUE(watch.waitCursorShown());
            EXPECT_GT(watch.ticks(), 0);
        }
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(told(), QStringList{silence});
        server->resume();
        QCoreApplication::processEvents();
        env.presenter().clear();
    }

    // Runs the road; a dialog of the kind that it opens meanwhile is handed to
    // `inside` (and closed after it, if still open). Whether one was opened.
    template <typename Dialog>
    bool withDialog(const std::function<void()> &road,
                    const std::function<void(Dialog *)> &inside = {})
    {
        bool opened = false;
        whenModal<Dialog>([&](Dialog *dialog) {
            opened = true;
            if (inside)
                inside(dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        road();
        // The dialog's loop did not run: the check above is let go.
        QCoreApplication::processEvents();
        return opened;
    }
    static QPushButton *buttonOf(QWidget *dialog, const QString &text)
    {
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == text)
                return button;
        }
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }

    std::unique_ptr<FirebirdTestServer> server;
};

// Each road in turn, on one server: the bills stored before stay as they were
// after every stopped road, and the road then goes through.
TEST_F(ServerWaitsTest, EveryRoadOnAStoppedServerIsToldOnceAndGoesThroughAfter)
{
    if (!startServer())
        GTEST_SKIP() << server->skipReason().toStdString();
    ASSERT_NO_FATAL_FAILURE(connectThroughWindow());
    ASSERT_NO_FATAL_FAILURE(saveBill(QStringLiteral("A")));
    ASSERT_NO_FATAL_FAILURE(saveBill(QStringLiteral("B")));
    // A second purchaser and goods, as their editors store them.
    {
        std::unique_ptr<Purchaser, void (*)(Purchaser *)> beta(
                newAcmePurchaser(QStringLiteral("BETA"), QStringLiteral("Beta S.A.")),
                [](Purchaser *purchaser) { purchaser->release(); });
        ASSERT_TRUE(beta->insert());
        towar goods(QStringLiteral("USLUGA"), QStringLiteral("Usługa"), QString(),
                    QStringLiteral("szt."), QString(), QString(), 0, -1, 10, 12.3,
                    QStringLiteral("23"), QString(), 1, QStringLiteral("USLUGA"), QString(),
                    false);
        ASSERT_TRUE(goods.save(towar()));
    }
    const QMap<QString, QString> stored{
            {QStringLiteral("1/01/2017"), QStringLiteral("A doradztwo|A usługa")},
            {QStringLiteral("2/01/2017"), QStringLiteral("B doradztwo|B usługa")}};
    ASSERT_EQ(storedBills(), stored);
    const QString silence = ConnectionNotices::genericSilentText();
    auto *purchaser = find<QComboBox>("cbbWystawNabywca");

    {
        SCOPED_TRACE("choosing the purchaser");
        ASSERT_EQ(purchaser->currentText(), QString());
        runStopped([&] { emit purchaser->textActivated(QStringLiteral("ACME")); }, silence);
        EXPECT_EQ(purchaser->currentText(), QString());
        emit purchaser->textActivated(QStringLiteral("ACME"));
        EXPECT_EQ(purchaser->currentText(), QStringLiteral("ACME"));
        EXPECT_TRUE(told().isEmpty());
    }
    {
        SCOPED_TRACE("a search typed in the purchaser search \"?\"");
        const auto search = [&](const std::function<void(TFormFindPurchaser *)> &inside) {
            return withDialog<TFormFindPurchaser>([&] { clickTool("btnSzukajNabywcyWystaw"); },
                                                  inside);
        };
        QString foundBefore;
        QString foundStopped;
        EXPECT_TRUE(search([&](TFormFindPurchaser *dialog) {
            auto *find = dialog->findChild<QLineEdit *>();
            QTest::keyClicks(find, QStringLiteral("BE"));
            foundBefore = dialog->statusText();
            runStopped([&] { QTest::keyClicks(find, QStringLiteral("T")); }, silence);
            foundStopped = dialog->statusText();
        }));
        EXPECT_FALSE(foundBefore.isEmpty());
        EXPECT_EQ(foundStopped, foundBefore);
        EXPECT_EQ(purchaser->currentText(), QStringLiteral("ACME"));
        // After: the search finds and "Wczytaj" takes the purchaser.
        EXPECT_TRUE(search([&](TFormFindPurchaser *dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit *>(), QStringLiteral("BETA"));
            buttonOf(dialog, QStringLiteral("Wczytaj"))->click();
        }));
        EXPECT_EQ(purchaser->currentText(), QStringLiteral("BETA"));
        EXPECT_TRUE(told().isEmpty()) << told().join(QLatin1Char('|')).toStdString();
    }
    QAbstractItemModel *lines = page->positionsGrid()->model();
    {
        SCOPED_TRACE("goods added as a line with \"+\"");
        emit find<QComboBox>("cbbWystawTowary")->textActivated(QStringLiteral("USLUGA"));
        ASSERT_EQ(lines->rowCount(), 0);
        runStopped([&] { clickTool("btnDodajTowar"); }, silence);
        EXPECT_EQ(lines->rowCount(), 0);
        clickTool("btnDodajTowar");
        EXPECT_TRUE(told().isEmpty()) << told().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(lines->rowCount(), 1);
        EXPECT_EQ(lines->index(0, positionColumnOf(QStringLiteral("NAZWA"))).data().toString(),
                  QStringLiteral("Usługa"));
    }
    {
        SCOPED_TRACE("the goods search \"?\"");
        bool opened = true;
        runStopped([&] { opened = withDialog<TFormFindTowary>(
                                 [&] { clickTool("btnSzukajTowaryWystaw"); }); },
                   silence);
        EXPECT_FALSE(opened);
        QString found;
        EXPECT_TRUE(withDialog<TFormFindTowary>([&] { clickTool("btnSzukajTowaryWystaw"); },
                                                [&](TFormFindTowary *dialog) {
                                                    found = dialog->statusText();
                                                }));
        EXPECT_EQ(found, QStringLiteral("Znaleziono 1 towar."));
        EXPECT_EQ(lines->rowCount(), 1);
        EXPECT_TRUE(told().isEmpty()) << told().join(QLatin1Char('|')).toStdString();
    }
    {
        // The editors read their record as they open: none opens while the
        // server is silent, each opens after it goes on.
        const std::function<bool(const char *)> vendorEditor = [&](const char *button) {
            return withDialog<TFormVendor>([&] { clickTool(button); });
        };
        const std::function<bool(const char *)> purchaserEditor = [&](const char *button) {
            return withDialog<TFormPurchaser>([&] { clickTool(button); });
        };
        const std::function<bool(const char *)> goodsEditor = [&](const char *button) {
            return withDialog<TFormWare>([&] { clickTool(button); });
        };
        const struct
        {
            const char *button;
            const std::function<bool(const char *)> &opens;
        } editors[] = {{"btnEdytujSprzedawceWystaw", vendorEditor},
                       {"btnDodajNabywce", purchaserEditor},
                       {"btnEdytujKontrahentaWystaw", purchaserEditor},
                       {"btnEdytujTowarWystaw", goodsEditor}};
        for (const auto &editor : editors) {
            SCOPED_TRACE(editor.button);
            bool opened = true;
            runStopped([&] { opened = editor.opens(editor.button); }, silence);
            EXPECT_FALSE(opened);
            EXPECT_TRUE(editor.opens(editor.button));
            EXPECT_TRUE(told().isEmpty()) << told().join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(purchaser->currentText(), QStringLiteral("BETA"));
        EXPECT_EQ(lines->rowCount(), 1);
    }
    {
        SCOPED_TRACE("a quantity typed where the stock is checked");
        towar::setWarehouseMode(true);
        const auto office = qScopeGuard([] { towar::setWarehouseMode(false); });
        const auto quantity = [&] {
            return lines->index(0, positionColumnOf(QStringLiteral("ILOSC"))).data().toString();
        };
        const QString before = quantity();
        ASSERT_FALSE(before.startsWith(QLatin1Char('5')));
        runStopped([&] { typeIntoCell(0, "ILOSC", QStringLiteral("5")); }, silence);
        EXPECT_EQ(quantity(), before);
        typeIntoCell(0, "ILOSC", QStringLiteral("5"));
        EXPECT_TRUE(told().isEmpty()) << told().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(quantity().startsWith(QLatin1Char('5'))) << quantity().toStdString();
    }
    {
        SCOPED_TRACE("the numbering dialog \"#\"");
        const QString proposed = shown("edtWystawNumerDokumentu");
        bool opened = true;
        runStopped([&] { opened = withDialog<TFormNumeration>(
                                 [&] { clickTool("btnEdytujNumeracjeWystaw"); }); },
                   silence);
        EXPECT_FALSE(opened);
        QString scheme;
        EXPECT_TRUE(withDialog<TFormNumeration>([&] { clickTool("btnEdytujNumeracjeWystaw"); },
                                                [&](TFormNumeration *dialog) {
                                                    scheme = dialog->cbbIdent->currentText();
                                                    dialog->btnOK->click();
                                                }));
        EXPECT_EQ(scheme, QStringLiteral("standard"));
        EXPECT_TRUE(told().isEmpty()) << told().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(shown("edtWystawNumerDokumentu"), proposed);
    }
    {
        SCOPED_TRACE("a save asked whether to replace a stored bill");
        addLine(QStringLiteral("C usługa"), "3", "4");
        typeInto("edtWystawNumerDokumentu", QStringLiteral("1/01/2017"));
        runStopped(
                [&] {
                    env.presenter().queueAnswer(MessageAnswer::Yes);
                    const AwayFromDesk stopped(
                            env.presenter(),
                            [&] {
                                QCoreApplication::processEvents();
                                server->stop();
                            },
                            true);
                    // The server answers the save's first question and stops
                    // while the user is asked.
                    server->resume();
                    press("btnZapisz");
                },
                serverSilentText());
        EXPECT_EQ(storedBills(), stored);
        EXPECT_EQ(lines->rowCount(), 2);
        env.presenter().queueAnswer(MessageAnswer::Yes);
        press("btnZapisz");
        EXPECT_TRUE(told().isEmpty()) << told().join(QLatin1Char('|')).toStdString();
        QMap<QString, QString> replaced = stored;
        replaced[QStringLiteral("1/01/2017")] = QStringLiteral("C usługa|Usługa");
        EXPECT_EQ(storedBills(), replaced);
        press("btnNowa");
    }
    const QMap<QString, QString> kept = storedBills();
    {
        SCOPED_TRACE("the register read on the page switch");
        runStopped([&] { showPage(PageFaktury); }, silence);
        showPage(PageWystaw);
        showPage(PageFaktury);
        EXPECT_TRUE(told().isEmpty());
        EXPECT_EQ(find<RegisterGrid>("dbgrdFaktury0")->model()->rowCount(), 2);
    }
    auto *grid = find<RegisterGrid>("dbgrdFaktury0");
    {
        SCOPED_TRACE("\"Popraw dokument\"");
        clickRow(grid, rowShowing(grid, QStringLiteral("2/01/2017")));
        const QString proposed = find<QLineEdit>("edtWystawNumerDokumentu")->text();
        runStopped([&] { clickTool("btnWczytajFakture"); }, silence);
        EXPECT_EQ(form->mainPages()->currentIndex(), PageFaktury);
        EXPECT_EQ(shown("edtWystawNumerDokumentu"), proposed);
        clickTool("btnWczytajFakture");
        EXPECT_TRUE(told().isEmpty());
        ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
        EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("2/01/2017"));
        press("btnNowa");
        showPage(PageFaktury);
    }
    {
        SCOPED_TRACE("the PDF of a stored bill");
        clickRow(grid, rowShowing(grid, QStringLiteral("2/01/2017")));
        const auto pdfs = [this] { return filesIn(env.root(), QStringLiteral("*.pdf")).size(); };
        const auto before = pdfs();
        runStopped([&] { clickTool("btnPDFArchiveDocument"); }, silence);
        EXPECT_EQ(pdfs(), before);
        env.presenter().queueAnswer(MessageAnswer::Yes);
        clickTool("btnPDFArchiveDocument");
        EXPECT_TRUE(told().isEmpty()) << told().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(pdfs(), before + 1);
    }
    {
        SCOPED_TRACE("the purchasers register scrolled to rows not read yet");
        // More purchasers than a register reads at its open, as the editor stores them.
        const int added = RegisterModel::blockSize() + 20;
        for (int i = 1; i <= added; ++i) {
            const QString ident = QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
            std::unique_ptr<Purchaser, void (*)(Purchaser *)> party(
                    newAcmePurchaser(ident, QStringLiteral("Firma ") + ident),
                    [](Purchaser *purchaser) { purchaser->release(); });
            ASSERT_TRUE(party->insert());
        }
        showPage(PageNabywcy);
        auto *parties = find<RegisterGrid>("DBGrid_Kontrahenci");
        RegisterModel *model = parties->registerModel();
        const int last = model->rowCount() - 1;
        ASSERT_EQ(last, added + 1);
        ASSERT_LT(model->cachedRowCount(), model->rowCount());
        QScrollBar *bar = parties->verticalScrollBar();
        const auto scrollTo = [&](QAbstractSlider::SliderAction action) {
            bar->triggerAction(action);
            QCoreApplication::processEvents();
        };
        const int held = model->cachedRowCount();
        // Scrolled down, up and down again while the server stays stopped: one box.
        runStopped(
                [&] {
                    scrollTo(QAbstractSlider::SliderToMaximum);
                    scrollTo(QAbstractSlider::SliderToMinimum);
                    scrollTo(QAbstractSlider::SliderToMaximum);
                },
                silence);
        EXPECT_EQ(model->cachedRowCount(), held);
        EXPECT_TRUE(rowShows(parties, 0, QStringLiteral("ACME")));
        EXPECT_FALSE(rowShows(parties, last, QStringLiteral("P%1").arg(added)));
        // Scrolled again once it goes on: the rows are read.
        scrollTo(QAbstractSlider::SliderToMinimum);
        scrollTo(QAbstractSlider::SliderToMaximum);
        EXPECT_TRUE(told().isEmpty()) << told().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(rowShows(parties, last, QStringLiteral("P%1").arg(added)));
        showPage(PageFaktury);
    }
    EXPECT_EQ(storedBills(), kept);
    press("btnNowa");
    {
        SCOPED_TRACE("the purchaser list scrolled to entries not read yet");
        showPage(PageWystaw);
        auto *choices = qobject_cast<ChoiceListModel *>(purchaser->model());
        ASSERT_NE(choices, nullptr);
        // Reached, the list shows its first piece of the purchasers added above.
        QTest::mouseClick(purchaser->lineEdit(), Qt::LeftButton);
        ASSERT_TRUE(choices->isPaged());
        ASSERT_TRUE(choices->canFetchMore(QModelIndex()));
        const int held = choices->rowCount();
        ASSERT_EQ(held, ChoiceListModel::PieceSize);
        purchaser->showPopup();
        QScrollBar *bar = purchaser->view()->verticalScrollBar();
        const auto scrollTo = [&](QAbstractSlider::SliderAction action) {
            bar->triggerAction(action);
            QCoreApplication::processEvents();
        };
        // Scrolled down, up and down again while the server stays stopped: one box.
        runStopped(
                [&] {
                    scrollTo(QAbstractSlider::SliderToMaximum);
                    scrollTo(QAbstractSlider::SliderToMinimum);
                    scrollTo(QAbstractSlider::SliderToMaximum);
                },
                silence);
        EXPECT_EQ(choices->rowCount(), held);
        EXPECT_EQ(choices->index(0).data().toString(), QStringLiteral("ACME"));
        // Scrolled again once it goes on: the next piece is read.
        scrollTo(QAbstractSlider::SliderToMinimum);
        scrollTo(QAbstractSlider::SliderToMaximum);
        EXPECT_TRUE(told().isEmpty()) << told().join(QLatin1Char('|')).toStdString();
        EXPECT_GT(choices->rowCount(), held);
        purchaser->hidePopup();
    }
    {
        SCOPED_TRACE("the closing archive at \"Wyjście\"");
        const QString key = QStringLiteral("Data_archiwizacji_local");
        const QDate due = currentDate().addDays(-40);
        ini->setDate(QStringLiteral("Admin"), key, due);
        const QString folder = configuration->dataFolder();
        const QString text = QStringLiteral(
                "Serwer bazy danych nie odpowiada.\nArchiwum danych nie zostało zapisane; "
                "zostanie zapisane przy następnym zamknięciu programu. Sprawdź, czy serwer "
                "działa i czy sieć jest sprawna.");
        runStopped([&] { QTest::mouseClick(form->toolbar()->button("btnWyjscie"),
                                           Qt::LeftButton); },
                   text);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(ini->getDate(QStringLiteral("Admin"), key, QDate()), due);
        EXPECT_TRUE(filesIn(folder, QStringLiteral("dane_*")).isEmpty());
        EXPECT_TRUE(filesIn(folder, QStringLiteral("*.part")).isEmpty());

        // The next closing makes the archive that stayed due.
        ASSERT_NO_FATAL_FAILURE(openWindow(1));
        // The data module reads the new window's services, as in the program.
        data.module()->setup(configuration.get(), ini.get(), &log);
        QTest::mouseClick(form->toolbar()->button("btnWyjscie"), Qt::LeftButton);
        EXPECT_TRUE(told().isEmpty()) << told().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(ini->getDate(QStringLiteral("Admin"), key, QDate()), currentDate());
        EXPECT_EQ(filesIn(folder, QStringLiteral("dane_*.zip")).size(), 1);
    }
    EXPECT_EQ(storedBills(), kept);
}
