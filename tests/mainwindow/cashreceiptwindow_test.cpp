/*
 * Checks cash receipts and payment demands from the registers page: paying bills through the cash
 * window, the register of receipts, interest, and mail sent to a loopback SMTP server. Bills are
 * saved on the issuing page, chosen by row in their register, and handled in a window that
 * withWindow() opens and passes to a lambda. Receipts have their own counter and sub-tab and feed
 * the paid total of their bill, so a save or a delete is followed through the widgets, the KP and
 * FAKTURY tables and the counter. For mail, a lambda stands in for the dialog and sends directly;
 * it must be installed before the button is pressed.
 */
#include "registerpagefixture.h"
#include "../frame/mailtestserver.h"
#include "../printing/pdftext.h"

#include <auxdocs/ui/cashreceiptactions.h>
#include <auxdocs/ui/tformkasa.h>
#include <auxdocs/ui/tformwezwanie.h>
#include <frame/mailservice.h>
#include <frame/mailservicesenderdata.h>
#include <registers/registermodel.h>
#include <registers/registerstore.h>
#include <registers/ui/registergrid.h>

#include <QJsonArray>
#include <QLabel>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>

#include <functional>

namespace {

// The loopback SMTP server with an account and a mail service that trusts it.
struct LoopbackMail
{
    // Static, so that a test can take these options, add refused recipients and pass them to the
    // constructor before the server exists.
    static MailTestServer::Options options()
    {
        MailTestServer::Options options;
        // The same name and password are used in connect(); change both together or the login no
        // longer matches.
        options.users = {QStringLiteral("sprzedawca@firma.pl:Tajne hasło 1")};
        return options;
    }
    explicit LoopbackMail(const MailTestServer::Options &serverOptions = options())
        : server(serverOptions)
        , service(&log, true)
    {
        service.setCaFile(MailTestServer::caFile());
        // The check is replaced by a constant yes, so the tests do not depend on a network outside
        // this machine.
        service.setInternetCheck([] { return true; });
    }
    // The port is asked from the running server rather than fixed. The result is passed on, so the
    // mail lambdas can chain it with && and skip the message when the connection fails.
    bool connect()
    {
        return service.connect(QStringLiteral("sprzedawca@firma.pl"),
                               QStringLiteral("Tajne hasło 1"), QStringLiteral("127.0.0.1"),
                               server.port());
    }

    MailTestServer server;
    // Must stand before the service, which is given a pointer to it: members are built in this
    // order and destroyed in reverse, so the log outlives its user.
    Logging log;
    MailService service;
};

// The cash receipts, their register and the payment demand, reached from
// the registers page of a started main window.
class CashReceiptWindowTest : public RegisterPageTest
{
protected:
    void SetUp() override
    {
        // Done before the base SetUp(), so no register filter of an earlier test carries over into
        // this one.
        sortReset();
        RegisterPageTest::SetUp();
    }

    // The number the next receipt will get, loaded afresh on each call so that it shows what is
    // stored. It starts at 1 and stands at 3 after two receipts; -1 means that the scheme could
    // not be loaded.
    int kpCounter()
    {
        Numeration scheme;
        return scheme.load(QStringLiteral("standard"))
                ? scheme.counter(CounterFamily::CashReceipt) : -1;
    }
    // The email argument is the address to which this buyer's documents are later expected to go.
    // It is a separate field from the fixed general address in the same call, so the arguments
    // must keep their positions.
    void addPurchaser(const QString &ident, const QString &email)
    {
        Purchaser *purchaser = new Purchaser(
            ident, QStringLiteral("123-456-32-18"),
            Address(QStringLiteral("Polna"), QStringLiteral("5"), QStringLiteral("12"),
                    QStringLiteral("00-950"), QStringLiteral("Warszawa"),
                    QStringLiteral("Polska"), QStringLiteral("PL")),
            IdentityCard(), QStringLiteral("Jan Kowalski"), ident + QStringLiteral(" S.A."),
            QString(), QString(), QStringLiteral("biuro@example.pl"), QString(), QString(),
            QString(), 0, QString(), QString(), QString(), QString(), QString(), QString(),
            QString(), QString(), QString(), QString(), QString(), email, QString(), QString(),
            QString());
        ASSERT_TRUE(purchaser->insert());
        purchaser->release();
    }
    // Receipts of two buyers, through the issuing tab and the cash window: a bill
    // of 100 to ACME with 50 received and one of 200 to BETA with 80 received.
    void storeReceiptsOfTwoBuyers()
    {
        // The buyer has to be stored before a bill can name it.
        addPurchaser(QStringLiteral("BETA"), QStringLiteral("beta@example.pl"));
        saveBill("100");
        saveBill("200", QStringLiteral("BETA"));
        showPage(PageFaktury);
        // The register is refreshed before its rows are clicked, so that both new bills are there
        // to be found.
        QTest::mouseClick(find<QToolButton>("btnFakturyPRefresh"), Qt::LeftButton);
        // Both payments are partial, 50 of 100 and 80 of 200, so the bills stay unpaid and no
        // question about a paid bill comes up. The receipts become 1/01/2017/KP and 2/01/2017/KP.
        receive(0, QStringLiteral("1/01/2017"), QStringLiteral("50"));
        receive(1, QStringLiteral("2/01/2017"), QStringLiteral("80"));
    }
    // The bill on the register's row paid through "Kasa": the amount received, "Zapisz".
    void receive(int row, const QString &bill, const QString &amount)
    {
        clickRow("dbgrdFaktury0", row);
        withWindow<TFormKasa>(button("btnKasa"), [&](TFormKasa *window) {
            ASSERT_NE(window, nullptr);
            // Guards against paying the wrong bill when the order of the register is not what the
            // caller assumed. An ASSERT in the lambda ends only the lambda.
            ASSERT_EQ(child<QLineEdit>(window, "edtNumerFaktury")->text(), bill);
            type(child<QLineEdit>(window, "edtWplata0"), amount);
            QTest::mouseClick(child<QPushButton>(window, "btnZapisz"), Qt::LeftButton);
        });
    }
};

TEST_F(CashReceiptWindowTest, ReceiptsPayABillFromTheRegisterAndTheirRegisterDeletesAndRewinds)
{
    saveBill("100");
    showPage(PageFaktury);
    // The sub-tab of receipts stays hidden as long as there are none; it appears after the first
    // save and goes again with the last delete.
    EXPECT_FALSE(subTabs()->isTabVisible(8));
    EXPECT_EQ(subTabs()->tabText(8), QStringLiteral("Wpłaty KP"));

    // A partial payment: the amounts follow the typing, the receipt is kept.
    withWindow<TFormKasa>(button("btnKasa"), [&](TFormKasa *window) {
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Kasa"));
        EXPECT_EQ(child<QLineEdit>(window, "edtNumerKp")->text(), QStringLiteral("1/01/2017/KP"));
        EXPECT_EQ(child<QLineEdit>(window, "edtNumerFaktury")->text(),
                  QStringLiteral("1/01/2017"));
        EXPECT_EQ(child<QLineEdit>(window, "edtKwotaDoZaplaty")->text(),
                  QStringLiteral("100,00"));
        EXPECT_EQ(child<QLineEdit>(window, "edtCalkowitaWartoscFaktury")->text(),
                  QStringLiteral("100,00"));
        QLineEdit *received = child<QLineEdit>(window, "edtWplata0");
        EXPECT_EQ(window->focusWidget(), received);
        QLineEdit *change = child<QLineEdit>(window, "edtReszta");
        QLineEdit *remaining = child<QLineEdit>(window, "edtPozostalo");
        // 150 against 100 due gives 50,00 change and nothing remaining; 40 gives no change and
        // 60,00 remaining. At most one of the two fields is above zero.
        type(received, QStringLiteral("150"));
        EXPECT_EQ(change->text(), QStringLiteral("50,00"));
        EXPECT_EQ(remaining->text(), QStringLiteral("0,00"));
        type(received, QStringLiteral("40"));
        EXPECT_EQ(change->text(), QStringLiteral("0,00"));
        EXPECT_EQ(remaining->text(), QStringLiteral("60,00"));
        // A dot is taken as the decimal sign too, and the field is rewritten with a comma and two
        // places.
        type(received, QStringLiteral("12.5"));
        EXPECT_EQ(received->text(), QStringLiteral("12,50"));
        // Rounded once from the text, halves away from zero.
        type(received, QStringLiteral("987,645"));
        EXPECT_EQ(received->text(), QStringLiteral("987,65"));
        // The change is worked out from the rounded amount: 987,65 - 100,00 = 887,65.
        EXPECT_EQ(change->text(), QStringLiteral("887,65"));
        type(received, QStringLiteral("0,125"));
        EXPECT_EQ(received->text(), QStringLiteral("0,13"));
        EXPECT_EQ(remaining->text(), QStringLiteral("99,87"));
        // Text that is not a number counts as zero, so the whole 100,00 remains.
        type(received, QStringLiteral("abc"));
        EXPECT_EQ(received->text(), QStringLiteral("0,00"));
        EXPECT_EQ(remaining->text(), QStringLiteral("100,00"));
        // "Użyj tej kwoty" takes the amount due.
        QTest::mouseClick(child<QToolButton>(window, "btnKwotaDoZaplaty"), Qt::LeftButton);
        EXPECT_EQ(received->text(), QStringLiteral("100,00"));
        type(received, QStringLiteral("60"));
        picture(window, QStringLiteral("kasa"));
        QTest::mouseClick(child<QPushButton>(window, "btnZapisz"), Qt::LeftButton);
        EXPECT_FALSE(window->isVisible());
        // The receipt was saved all the same, as the next lines show. Rejected here means that the
        // bill is not yet paid in full; the payment that settles it ends with Accepted.
        EXPECT_EQ(window->result(), QDialog::Rejected);
    });
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("SELECT WPLACONO_KP FROM FAKTURY")).toDouble(), 60);
    EXPECT_FALSE(find<QCheckBox>("checkZaplacona0")->isChecked());
    EXPECT_EQ(find<QLineEdit>("edtPozostalo")->text(), QStringLiteral("40,00"));
    EXPECT_TRUE(subTabs()->isTabVisible(8));

    // 70 on the 40 left: change, nothing remains, the bill is paid.
    withWindow<TFormKasa>(button("btnKasa"), [&](TFormKasa *window) {
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(child<QLineEdit>(window, "edtNumerKp")->text(), QStringLiteral("2/01/2017/KP"));
        EXPECT_EQ(child<QLineEdit>(window, "edtKwotaDoZaplaty")->text(), QStringLiteral("40,00"));
        // 70,005 is rounded to 70,01, and 70,01 - 40,00 leaves 30,01 change.
        type(child<QLineEdit>(window, "edtWplata0"), QStringLiteral("70,005"));
        EXPECT_EQ(child<QLineEdit>(window, "edtReszta")->text(), QStringLiteral("30,01"));
        QTest::mouseClick(child<QPushButton>(window, "btnZapisz"), Qt::LeftButton);
        EXPECT_EQ(window->result(), QDialog::Accepted);
    });
    // The bill's total stops at its value: 60 + 70,01 would be 130,01, but 100 is stored. The
    // receipt itself keeps the full 70,01.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("SELECT WPLACONO_KP FROM FAKTURY")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("SELECT KWOTA FROM KP WHERE ID = '2/01/2017/KP'"))
                             .toDouble(),
                     70.01);
    // 0 in this column means paid.
    EXPECT_EQ(stored(QStringLiteral("SELECT ZAPLACONA FROM FAKTURY")).toInt(), 0);
    EXPECT_TRUE(find<QCheckBox>("checkZaplacona0")->isChecked());
    EXPECT_EQ(kpCounter(), 3);

    // A paid bill asks question 14 first; a stored number asks question 3 and
    // a No keeps the window open and the counter where it was.
    env.presenter().clear();
    // Answers are used in the order they are queued: Yes to saving on a paid bill, then No to
    // replacing the stored receipt.
    env.presenter().queueAnswer(MessageAnswer::Yes);
    env.presenter().queueAnswer(MessageAnswer::No);
    withWindow<TFormKasa>(button("btnKasa"), [&](TFormKasa *window) {
        ASSERT_NE(window, nullptr);
        type(child<QLineEdit>(window, "edtNumerKp"), QStringLiteral("1/01/2017/KP"));
        type(child<QLineEdit>(window, "edtWplata0"), QStringLiteral("5"));
        QTest::mouseClick(child<QPushButton>(window, "btnZapisz"), Qt::LeftButton);
        EXPECT_TRUE(window->isVisible());
        // The window is still open after the No, so the test has to close it itself.
        QTest::mouseClick(child<QPushButton>(window, "btnZamknij"), Qt::LeftButton);
    });
    EXPECT_EQ(boxTexts(),
              QStringList({QStringLiteral("Dokument powiązany z wpłatą KP jest już zapłacony. \n"
                                          "Czy mimo to chcesz zapisać wpłatę?"),
                           QStringLiteral("Przelew KP o podanym numerze już istnieje, czy "
                                          "chcesz zastąpić?")}));
    EXPECT_EQ(kpCounter(), 3);
    // The refused replacement must leave the first receipt at 60 and not at the 5 just typed.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("SELECT KWOTA FROM KP WHERE ID = '1/01/2017/KP'"))
                             .toDouble(),
                     60);

    // The register of receipts: both listed; the last one deleted.
    showSubTab(8);
    // The number in the grid's name is not the index of its sub-tab: this grid is on sub-tab 8.
    RegisterGrid *receipts = find<RegisterGrid>("dbgrdFaktury6");
    ASSERT_EQ(receipts->model()->rowCount(), 2);
    EXPECT_EQ(receipts->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("Numer rachunku"));
    EXPECT_EQ(receipts->model()->index(1, 2).data().toString(), QStringLiteral("70,01"));
    picture(form.get(), QStringLiteral("wplatykp"));
    EXPECT_FALSE(find<QToolButton>("btnWczytajFakture")->isVisible());
    // Reset here so that the two ways of opening a preview, the tool button and the panel, can be
    // counted one by one.
    previews = 0;
    QTest::mouseClick(find<QToolButton>("btnShowArchiveDocument"), Qt::LeftButton);
    EXPECT_EQ(previews, 1);
    QTest::mouseClick(find<QPushButton>("Panel6"), Qt::LeftButton);
    EXPECT_EQ(previews, 2);

    clickRow("dbgrdFaktury6", 1);
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(find<QToolButton>("btnWplatyKPDelete"), Qt::LeftButton);
    EXPECT_EQ(boxTexts(), QStringList({QStringLiteral("Czy na pewno usunąć wybraną pozycję?")}));
    ASSERT_EQ(receipts->model()->rowCount(), 1);
    // What the receipts left actually paid, though the total had been capped.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("SELECT WPLACONO_KP FROM FAKTURY")).toDouble(), 60);
    // Deleting the receipt with the highest number steps the counter back from 3 to 2.
    EXPECT_EQ(kpCounter(), 2);

    // The freed number is proposed again.
    showSubTab(0);
    withWindow<TFormKasa>(button("btnKasa"), [&](TFormKasa *window) {
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(child<QLineEdit>(window, "edtNumerKp")->text(), QStringLiteral("2/01/2017/KP"));
        // Esc closes without saving.
        QTest::keyClick(child<QLineEdit>(window, "edtWplata0"), Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
    });
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM KP")).toInt(), 1);

    // The last receipt deleted with the Delete key: the sub-tab goes.
    showSubTab(8);
    clickRow("dbgrdFaktury6", 0);
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::keyClick(receipts, Qt::Key_Delete);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM KP")).toInt(), 0);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("SELECT WPLACONO_KP FROM FAKTURY")).toDouble(), 0);
    EXPECT_FALSE(subTabs()->isTabVisible(8));
    // The page that was open has just been hidden, so the first sub-tab must become the current
    // one.
    EXPECT_EQ(subTabs()->currentIndex(), 0);
}

TEST_F(CashReceiptWindowTest, UnlinkedPaymentPrintsWithItsTitleAndStoresNothing)
{
    saveBill("100");
    showPage(PageFaktury);
    withWindow<TFormKasa>(button("btnKasa"), [&](TFormKasa *window) {
        ASSERT_NE(window, nullptr);
        QTabWidget *tabs = child<QTabWidget>(window, "PageControl1");
        QTabBar *bar = tabs->tabBar();
        // The second tab is for a payment without a bill. It has no save button, so printing is
        // the only result.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        EXPECT_FALSE(child<QPushButton>(window, "btnZapisz")->isVisible());
        EXPECT_EQ(child<QComboBox>(window, "cbbKasaSprzedawca")->currentText(),
                  QStringLiteral("FIRMA"));
        EXPECT_EQ(child<QComboBox>(window, "cbbKasaKontrahent")->currentText(),
                  QStringLiteral("ACME"));
        type(child<QLineEdit>(window, "edtWplata1"), QStringLiteral("987,645"));
        EXPECT_EQ(child<QLineEdit>(window, "edtWplata1")->text(), QStringLiteral("987,65"));
        type(child<QLineEdit>(window, "edtTytul"), QStringLiteral("Zaliczka na remont"));
        QTest::mouseClick(child<QPushButton>(window, "btnPDF"), Qt::LeftButton);
        EXPECT_TRUE(window->isVisible());
        QTest::mouseClick(child<QPushButton>(window, "btnZamknij"), Qt::LeftButton);
    });
    // Two spellings of the buyer's name are accepted. The double underscore stands where a linked
    // receipt has its number, as in Kasa_1_01_2017_KP.
    QString file = env.path(QStringLiteral("Kasa__ACME_S.A..pdf"));
    if (!QFile::exists(file))
        file = env.path(QStringLiteral("Kasa__ACME_Sp__z_o_o.pdf"));
    ASSERT_TRUE(QFile::exists(file)) << QDir(env.root()).entryList().join(' ').toStdString();
    const QString printed = pdfText(file);
    // Figures and words must both come from the rounded amount: 987,645 was typed, so 65/100 is
    // expected after the words.
    for (const char *expected :
         {"987,65", "dziewięćset osiemdziesiąt siedem zł 65/100", "Zaliczka na remont"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected)))
            << expected << "\n" << printed.toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM KP")).toInt(), 0);
    // Printing an unlinked payment uses up no receipt number.
    EXPECT_EQ(kpCounter(), 1);
}

TEST_F(CashReceiptWindowTest, PaymentDemandRefusedByTheServerIsTold)
{
    MailTestServer::Options options = LoopbackMail::options();
    // The refusal has to be in the options before the server is built from them.
    options.refusedRecipients = {QStringLiteral("faktury@acme.pl")};
    LoopbackMail mail(options);
    ASSERT_TRUE(mail.server.isRunning());
    auto *cash = form->findChild<CashReceiptActions *>();
    ASSERT_NE(cash, nullptr);
    cash->setMailService(&mail.service);
    // Takes the place of the mail dialog: it connects and sends at once with the sender's own
    // subject and text, and its result tells the caller whether the mail went out.
    cash->setMailDialog([&](MailServiceSenderData &sender, bool, const QString &to) {
        return mail.connect()
               && mail.service.setMessage(sender.senderName, to, sender.subject, sender.text,
                                          false, false, false);
    });
    saveBill("1000");
    showPage(PageFaktury);
    QTest::mouseClick(find<QToolButton>("btnFakturyPRefresh"), Qt::LeftButton);
    clickRow("dbgrdFaktury0", 0);

    env.presenter().clear();
    withWindow<TFormWezwanie>(button("btnWezwanie"), [&](TFormWezwanie *window) {
        ASSERT_NE(window, nullptr);
        QTest::mouseClick(child<QPushButton>(window, "btnEmail"), Qt::LeftButton);
        // The demand window stays open after the failed mail, so it is closed by hand.
        QTest::mouseClick(child<QPushButton>(window, "btnAnuluj"), Qt::LeftButton);
    });

    EXPECT_TRUE(mail.server.mails().isEmpty());
    // One failure must lead to one message, not to a second one from another layer.
    ASSERT_EQ(env.presenter().count(), 1);
    const QString told = env.presenter().last().text;
    // Only the beginning is compared, which leaves room for the server's own reply after it.
    EXPECT_TRUE(told.startsWith(QStringLiteral("Nie udało się wysłać wiadomości e-mail na adres "
                                               "faktury@acme.pl.\nSerwer poczty odrzucił adres "
                                               "odbiorcy faktury@acme.pl.")))
            << told.toStdString();
}

TEST_F(CashReceiptWindowTest, PaymentDemandFromSelectedBillsCountsInterestAndRemembersItsTexts)
{
    LoopbackMail mail;
    ASSERT_TRUE(mail.server.isRunning());
    MailService &service = mail.service;
    auto *cash = form->findChild<CashReceiptActions *>();
    ASSERT_NE(cash, nullptr);
    cash->setMailService(&service);
    // Filled by the lambda below, so that the choice of template can be checked after the window
    // has closed.
    QString subject;
    cash->setMailDialog([&](MailServiceSenderData &sender, bool, const QString &to) {
        subject = sender.subject;
        return mail.connect()
               && service.setMessage(sender.senderName, to, sender.subject, sender.text, false,
                                     false, false);
    });

    saveBill("1000");
    saveBill("500");
    // The first bill is made long overdue in the table itself, while the second keeps its later
    // due date. The register is then refreshed before the rows are chosen.
    exec(QStringLiteral("UPDATE FAKTURY SET DATA_PL = '2016-01-15' WHERE NR_FAKTURY = '1/01/2017'"));
    showPage(PageFaktury);
    QTest::mouseClick(find<QToolButton>("btnFakturyPRefresh"), Qt::LeftButton);
    clickRow("dbgrdFaktury0", 0);
    clickRow("dbgrdFaktury0", 1, Qt::ControlModifier);
    picture(form.get(), QStringLiteral("rachunki"));

    withWindow<TFormWezwanie>(button("btnWezwanie"), [&](TFormWezwanie *window) {
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Wezwanie do zapłaty"));
        EXPECT_EQ(child<QLabel>(window, "lblDluznik")->text(), QStringLiteral("ACME Sp. z o.o."));
        // On first use the window opens on the demand, tab 1; the reminder is tab 0.
        EXPECT_EQ(child<QTabWidget>(window, "PageControl1")->currentIndex(), 1);
        EXPECT_EQ(child<QPlainTextEdit>(window, "MemoPrzypomnienie")->toPlainText(),
                  QStringLiteral("Przypominamy o zaległych rachunkach. Prosimy o jak najszybszą "
                                 "wpłatę."));
        QTableWidget *grid = child<QTableWidget>(window, "DBGrid1");
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Numer rachunku"));
        // Every title whole in its column.
        for (int column = 0; column < grid->columnCount(); ++column) {
            // Hidden columns are skipped because Qt reports their width as 0, which would fail the
            // comparison.
            if (grid->isColumnHidden(column))
                continue;
            const QTableWidgetItem *title = grid->horizontalHeaderItem(column);
            EXPECT_GE(grid->columnWidth(column),
                      QFontMetrics(title->font()).horizontalAdvance(title->text()))
                << title->text().toStdString();
        }
        EXPECT_TRUE(grid->isColumnHidden(3));
        EXPECT_TRUE(grid->isColumnHidden(5));
        ASSERT_EQ(grid->rowCount(), 2);
        QLineEdit *rate = child<QLineEdit>(window, "edtOdsetkiProcent");
        rate->setFocus();
        QTest::keyClick(rate, Qt::Key_A, Qt::ControlModifier);
        // The typed dot turns into a comma while the field is being edited, before any Return or
        // change of focus.
        QTest::keyClicks(rate, QStringLiteral("8.5"));
        EXPECT_EQ(rate->text(), QStringLiteral("8,5"));
        QTest::keyClick(rate, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(rate, QStringLiteral("8"));
        QDateEdit *until = child<QDateEdit>(window, "DataDo");
        until->setFocus();
        until->setDate(QDate(2016, 3, 15));
        QTest::mouseClick(child<QCheckBox>(window, "checkShowInterest"), Qt::LeftButton);
        EXPECT_FALSE(grid->isColumnHidden(5));
        EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("1000,00"));
        // 1000 × 8% × 59 / 365 = 12,93. From 15 January to 15 March 2016 there are 60 days, which
        // would give 13,15, so one day fewer is charged.
        EXPECT_EQ(grid->item(0, 5)->text(), QStringLiteral("12,93"));
        // The second bill is due after the count-until date.
        EXPECT_EQ(grid->item(1, 5)->text(), QStringLiteral("0,00"));
        // Both bills and the interest: 1000 + 500 + 12,93. With the interest hidden again the sum
        // falls back to 1500,00.
        EXPECT_EQ(child<QLineEdit>(window, "edtRazem")->text(), QStringLiteral("1512,93"));
        picture(window, QStringLiteral("wezwanie"));
        QTest::mouseClick(child<QCheckBox>(window, "checkShowInterest"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(window, "edtRazem")->text(), QStringLiteral("1500,00"));

        // A reminder with its own text as PDF; the texts stay for next time.
        QTabBar *kinds = child<QTabWidget>(window, "PageControl1")->tabBar();
        QTest::mouseClick(kinds, Qt::LeftButton, {}, kinds->tabRect(0).center());
        QPlainTextEdit *text = child<QPlainTextEdit>(window, "MemoPrzypomnienie");
        text->setFocus();
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        text->insertPlainText(QStringLiteral("Prosimy o wpłatę."));
        // A real line break is typed because the text must survive being stored and read back in
        // two lines, as the reopened window shows further down.
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, QStringLiteral("Druga linia"));
        QTest::mouseClick(child<QPushButton>(window, "btnPDF"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(window, "btnEmail"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(window, "btnAnuluj"), Qt::LeftButton);
    });
    EXPECT_TRUE(QFile::exists(env.path(QStringLiteral("Przypomnienie_2017-01-31_ACME Sp. z o.o..pdf"))))
        << QDir(env.root()).entryList().join(' ').toStdString();
    // 0 is the index of the reminder tab. The default of -1 makes a missing entry fail the check.
    EXPECT_EQ(ini->getInt(QStringLiteral("Wezwanie"), QStringLiteral("Rodzaj"), -1), 0);
    // The reminder went to the buyer's document address with the seller's
    // reminder template and the letter attached.
    EXPECT_EQ(subject, QStringLiteral("Temat 3"));
    const QList<QJsonObject> mails = mail.server.mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails.first()[QStringLiteral("envelopeTo")].toArray().first().toString().contains(
        QStringLiteral("faktury@acme.pl")));
    const QJsonArray attachments = mails.first()[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_TRUE(attachments.first()[QStringLiteral("filename")].toString().startsWith(
        QStringLiteral("Przypomnienie_2017-01-31_ACME")));

    withWindow<TFormWezwanie>(button("btnWezwanie"), [&](TFormWezwanie *window) {
        ASSERT_NE(window, nullptr);
        // Both the kind of letter and its text were kept, although the window was left with the
        // cancel button.
        EXPECT_EQ(child<QTabWidget>(window, "PageControl1")->currentIndex(), 0);
        EXPECT_EQ(child<QPlainTextEdit>(window, "MemoPrzypomnienie")->toPlainText(),
                  QStringLiteral("Prosimy o wpłatę.\nDruga linia"));
        QTest::keyClick(child<QLineEdit>(window, "edtOdsetkiProcent"), Qt::Key_Escape);
    });

    // A paid bill in the selection: its warning and no window.
    QTest::mouseClick(find<QCheckBox>("checkZaplacona0"), Qt::LeftButton);
    clickRow("dbgrdFaktury0", 0);
    clickRow("dbgrdFaktury0", 1, Qt::ControlModifier);
    env.presenter().clear();
    withWindow<TFormWezwanie>(button("btnWezwanie"),
                              [&](TFormWezwanie *window) { EXPECT_EQ(window, nullptr); });
    EXPECT_EQ(boxTexts(),
              QStringList({QStringLiteral("Faktura nr 2/01/2017 jest oznaczona jako zapłacona i "
                                          "nie można do niej wystawić wezwania do zapłaty.")}));

    // An unpaid bill of another buyer beside the first: notice 43 and no window.
    addPurchaser(QStringLiteral("BETA"), QStringLiteral("beta@example.pl"));
    showPage(PageWystaw);
    saveBill("700", QStringLiteral("BETA"));
    showPage(PageFaktury);
    QTest::mouseClick(find<QToolButton>("btnFakturyPRefresh"), Qt::LeftButton);
    clickRow("dbgrdFaktury0", 0);
    // Row 1 is left out on purpose: it was marked paid above and would bring up its own warning
    // instead of the one about different buyers.
    clickRow("dbgrdFaktury0", 2, Qt::ControlModifier);
    env.presenter().clear();
    withWindow<TFormWezwanie>(button("btnWezwanie"),
                              [&](TFormWezwanie *window) { EXPECT_EQ(window, nullptr); });
    EXPECT_EQ(boxTexts(), QStringList({QStringLiteral("Wybrano dokumenty różnych nabywców!")}));
}

TEST_F(CashReceiptWindowTest, SelectedReceiptsGoToTheirOwnBuyersByMailAndTwoSellersAreRefused)
{
    LoopbackMail mail;
    ASSERT_TRUE(mail.server.isRunning());
    MailService &service = mail.service;

    storeReceiptsOfTwoBuyers();
    showPage(PageFaktury);
    ASSERT_TRUE(subTabs()->isTabVisible(8));
    showSubTab(8);

    auto *cash = form->findChild<CashReceiptActions *>();
    ASSERT_NE(cash, nullptr);
    cash->setMailService(&service);
    bool perReceipt = false;
    cash->setMailDialog([&](MailServiceSenderData &sender, bool recipientPerCall,
                            const QString &to) {
        // Keeps the flag the caller passed, then hands it on to setMessage(). With several
        // receipts it must be true, as each goes to its own buyer.
        perReceipt = recipientPerCall;
        return mail.connect()
               && service.setMessage(sender.senderName, to, QStringLiteral("KP"),
                                     QStringLiteral("W załączeniu dowód wpłaty."), false, false,
                                     recipientPerCall);
    });
    clickRow("dbgrdFaktury6", 0);
    clickRow("dbgrdFaktury6", 1, Qt::ControlModifier);
    QTest::mouseClick(find<QToolButton>("btnEmailArchiveDocument"), Qt::LeftButton);
    EXPECT_TRUE(perReceipt);
    const QList<QJsonObject> mails = mail.server.mails();
    ASSERT_EQ(mails.size(), 2);
    // The pairs stand in register order, and the mails are expected in that order too: first ACME
    // with receipt 1, then BETA with receipt 2.
    const char *expected[][2] = {{"faktury@acme.pl", "Kasa_1_01_2017_KP"},
                                 {"beta@example.pl", "Kasa_2_01_2017_KP"}};
    for (int i = 0; i < 2; ++i) {
        const QJsonArray to = mails.at(i)[QStringLiteral("envelopeTo")].toArray();
        ASSERT_EQ(to.size(), 1);
        EXPECT_TRUE(to.first().toString().contains(QLatin1String(expected[i][0])))
            << to.first().toString().toStdString();
        const QJsonArray attachments = mails.at(i)[QStringLiteral("attachments")].toArray();
        ASSERT_EQ(attachments.size(), 1);
        EXPECT_TRUE(attachments.first()[QStringLiteral("filename")].toString().startsWith(
            QLatin1String(expected[i][1])));
    }

    // The filter with "Większa" than 0: every receipt; the invoice search
    // narrows the list at each key.
    QTest::mouseClick(find<QCheckBox>("checkFiltruj8"), Qt::LeftButton);
    RegisterGrid *receipts = find<RegisterGrid>("dbgrdFaktury6");
    QTest::mouseClick(find<QRadioButton>("rgSortKwota8_1"), Qt::LeftButton);
    // The first option leaves nothing and the second leaves both receipts, so the list follows the
    // chosen comparison at once.
    EXPECT_EQ(receipts->model()->rowCount(), 0);
    QTest::mouseClick(find<QRadioButton>("rgSortKwota8_2"), Qt::LeftButton);
    EXPECT_EQ(receipts->model()->rowCount(), 2);
    QLineEdit *search = find<QLineEdit>("edtKasaSzukajPoNumerzeFaktury");
    search->setFocus();
    // The search goes by the bill's number, here 2/01/2017, which is the bill of the second
    // receipt.
    QTest::keyClicks(search, QStringLiteral("2/01"));
    ASSERT_EQ(receipts->model()->rowCount(), 1);
    EXPECT_EQ(receipts->model()->index(0, 0).data().toString(), QStringLiteral("2/01/2017/KP"));
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    // The search has to be emptied first, or it would hide the first receipt and the amount filter
    // would prove nothing.
    QTest::keyClick(search, Qt::Key_Backspace);
    QLineEdit *amount = find<QLineEdit>("edtKwotaKasa");
    amount->setFocus();
    QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
    // The letter is dropped, so the field reads 60. Of the receipts over 50 and 80 only the second
    // is larger.
    QTest::keyClicks(amount, QStringLiteral("6x0"));
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_EQ(amount->text(), QStringLiteral("60"));
    ASSERT_EQ(receipts->model()->rowCount(), 1);
    EXPECT_EQ(receipts->model()->index(0, 0).data().toString(), QStringLiteral("2/01/2017/KP"));
    QTest::mouseClick(find<QCheckBox>("checkFiltruj8"), Qt::LeftButton);
    EXPECT_EQ(receipts->model()->rowCount(), 2);

    // A receipt for a bill of another seller beside the first: notice 44, nothing sent.
    VendorBuilder builder;
    builder.ident = QStringLiteral("INNA");
    Vendor *other = builder.build();
    ASSERT_TRUE(other->insert());
    other->release();
    showPage(PageWystaw);
    // "Nowy" reads the sellers again.
    press("btnNowa");
    emit find<QComboBox>("cbbWystawSprzedawca")->textActivated(QStringLiteral("INNA"));
    // Checked before saving, as a bill saved under the old seller would make the refusal below
    // impossible to test.
    ASSERT_EQ(form->issuingTab()->parties().vendor, QStringLiteral("INNA"));
    saveBill("300", QStringLiteral("BETA"));
    // The number is looked up by seller instead of being assumed; receive() then uses it to
    // confirm that row 2 is this bill.
    const QString third = stored(QStringLiteral(
            "SELECT NR_FAKTURY FROM FAKTURY WHERE ID_SPRZEDAWCY = 'INNA'")).toString();
    ASSERT_FALSE(third.isEmpty());
    showPage(PageFaktury);
    showSubTab(0);
    QTest::mouseClick(find<QToolButton>("btnFakturyPRefresh"), Qt::LeftButton);
    receive(2, third, QStringLiteral("30"));
    showSubTab(8);
    ASSERT_EQ(find<RegisterGrid>("dbgrdFaktury6")->model()->rowCount(), 3);
    clickRow("dbgrdFaktury6", 0);
    // Rows 0 and 2 are receipts of two different sellers, and the buyers differ as well; the
    // message expected is the one about sellers.
    clickRow("dbgrdFaktury6", 2, Qt::ControlModifier);
    env.presenter().clear();
    QTest::mouseClick(find<QToolButton>("btnEmailArchiveDocument"), Qt::LeftButton);
    EXPECT_EQ(boxTexts(), QStringList({QStringLiteral(
                              "Wybrano dokumenty wystawione przez różnych sprzedawców, proszę "
                              "zaznaczyć dokumenty wystawione przez jednego sprzedawcę.")}));
    // Still the two mails from the first part of the test: the refusal comes before anything is
    // sent.
    EXPECT_EQ(mail.server.mails().size(), 2);
}

} // namespace

TEST_F(CashReceiptWindowTest, SelectedReceiptsWithARefusedBuyerAreSummedUpInOneMessage)
{
    MailTestServer::Options options = LoopbackMail::options();
    // Only BETA is refused, so one of the two mails can still be delivered.
    options.refusedRecipients = {QStringLiteral("beta@example.pl")};
    LoopbackMail mail(options);
    ASSERT_TRUE(mail.server.isRunning());
    storeReceiptsOfTwoBuyers();
    showPage(PageFaktury);
    showSubTab(8);
    auto *cash = form->findChild<CashReceiptActions *>();
    ASSERT_NE(cash, nullptr);
    cash->setMailService(&mail.service);
    cash->setMailDialog([&](MailServiceSenderData &sender, bool recipientPerCall,
                            const QString &to) {
        // The connection is made anew for each call, so a call that follows a refused one does not
        // rely on the earlier connection.
        return mail.connect()
               && mail.service.setMessage(sender.senderName, to, QStringLiteral("KP"),
                                          QStringLiteral("W załączeniu dowód wpłaty."), false,
                                          false, recipientPerCall);
    });
    clickRow("dbgrdFaktury6", 0);
    clickRow("dbgrdFaktury6", 1, Qt::ControlModifier);
    // Clears the requests of the preparation, so the list compared below holds only what the
    // mailing itself reports.
    env.presenter().clear();
    QTest::mouseClick(find<QToolButton>("btnEmailArchiveDocument"), Qt::LeftButton);

    // The mail to ACME arrived even though the other one failed.
    EXPECT_EQ(mail.server.mails().size(), 1);
    // One message reports the whole run: the count first, then the failures with receipt, address
    // and the server's reply, and last the receipts that went out. A separate box for the refused
    // buyer would make this list longer and fail the test.
    EXPECT_EQ(boxTexts(),
              QStringList({QStringLiteral(
                      "Wysłano 1 z 2 wiadomości e-mail.\n\n"
                      "Nie wysłano:\n"
                      "- 2/01/2017/KP (beta@example.pl): Serwer poczty odrzucił adres odbiorcy "
                      "beta@example.pl. Odpowiedź serwera: 550 5.1.1 <beta@example.pl>: "
                      "Recipient address rejected: no such user\n\n"
                      "Wysłano:\n"
                      "- 1/01/2017/KP (faktury@acme.pl)")}));
}
