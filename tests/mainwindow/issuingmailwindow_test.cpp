// "E - mail" on the issuing page, reached and driven as a user does, over a loopback
// SMTP server.
#include "issuingwindowfixture.h"
#include "whenmodal.h"

#include "loopbackmailaccount.h"

#include <frame/mailservice.h>
#include <frame/ui/colors.h>
#include <frame/ui/tformmailserviceconfig.h>

#include <QJsonArray>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTimer>

#include <functional>

namespace {

// The window of the bills edition with a mail service trusting the test server, and a
// purchaser group "Stali" of two purchasers, each with its own invoice address.
class IssuingMailWindowTest : public IssuingWindowTest
{
protected:
    // The server options are handed on to the account, so a derived fixture changes how the server
    // behaves by passing its own. Nothing listens yet after construction; the server is started in
    // SetUp.
    explicit IssuingMailWindowTest(
            const MailTestServer::Options &server = LoopbackMailAccount::options())
        : account(server)
    {
    }
    // The order matters: the inserts need the database that prepareData sets up, and the window is
    // opened last, when the mail service, the colours and the group's rows are already in place.
    void SetUp() override
    {
        prepareData();
        ASSERT_TRUE(account.start());
        // The pointer only borrows the service held inside the account, so it is good no longer
        // than this fixture.
        mailService = &account.service;
        colors = getColors();
        // IDENT is what the bills are checked against later, and EMAIL2 is the address the test
        // server sees as the envelope recipient.
        exec(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NIP, EMAIL2, WIDOCZNY, "
                            "USUNIETY) VALUES ('BETA', 'Beta', '526-000-12-46', "
                            "'beta@example.pl', 1, 0)"));
        exec(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NIP, EMAIL2, WIDOCZNY, "
                            "USUNIETY) VALUES ('GAMMA', 'Gamma', '725-000-14-83', "
                            "'gamma@example.pl', 1, 0)"));
        exec(QStringLiteral("INSERT INTO GRUPYK (IDENT, OPIS) VALUES ('Stali', 'stali klienci')"));
        for (const char *member : {"BETA", "GAMMA"})
            exec(QStringLiteral("INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) "
                                "VALUES ('Stali', '%1')")
                         .arg(QLatin1String(member)));
        openWindow(1);
    }
    // The ASSERT leaves only this helper, so the rest of SetUp still runs after a failed insert;
    // googletest then skips the test body because of the fatal failure.
    void exec(const QString &sql)
    {
        QSqlQuery query(data.module()->mainDatabase());
        ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
    }
    // A failed query, an unknown number and a bill without a purchaser all give an empty string,
    // so a comparison with a real identifier fails in each of these cases. Trimming keeps blanks
    // around the stored value out of the comparison.
    QString storedPurchaser(const QString &number)
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(QStringLiteral("SELECT ID_KONTRAHENTA FROM FAKTURY WHERE NR_FAKTURY = ?"));
        query.addBindValue(number);
        return query.exec() && query.next() ? query.value(0).toString().trimmed() : QString();
    }
    // Fills the account of the test server into the dialog and sends.
    void sendThrough(TFormMailServiceConfig *dialog)
    {
        // <NR> in the subject is replaced by the document's number for each mail: bill 1/01/2017
        // goes out as "Rachunek 1/01/2017".
        dialog->edtMailTemat->setText(QStringLiteral("Rachunek <NR>"));
        account.sendThrough(dialog);
    }

    // Chooses the purchaser or "-- wszyscy --" of the group "Stali" and types one line.
    void composeBill(const QString &purchaser)
    {
        // The click toggles the box, which starts ticked, so this unticks it; a second call in the
        // same test would tick it again. The group is chosen before the purchaser because "--
        // wszyscy --" and the members are looked up in the purchaser combo for that group.
        find<QCheckBox>("checkCzysc")->click();
        chooseEntry("cbbWystawGrupyNabywcow", QStringLiteral("Stali"));
        chooseEntry("cbbWystawNabywca", purchaser);
        addLine(QStringLiteral("Usługa księgowa"), "2", "150");
    }
    // "E - mail" on the page, the account typed into the mail dialog.
    void clickMail()
    {
        // Arranged before the click, since the click does not return while the modal dialog is
        // open and nobody else would fill it in.
        whenModal<TFormMailServiceConfig>([&](TFormMailServiceConfig *dialog) {
            sendThrough(dialog);
        });
        QTest::mouseClick(find<QPushButton>("sbtnMail"), Qt::LeftButton);
    }
    // Keeps the order in which the messages were shown. Questions and plain information are left
    // out, so one warning here does not mean that one message was shown in all.
    QList<MessageRequest> warnings()
    {
        QList<MessageRequest> result;
        for (const MessageRequest &request : env.presenter().requests()) {
            if (request.icon == MessageIcon::Warning)
                result.append(request);
        }
        return result;
    }

    LoopbackMailAccount account;
};

// The group's second purchaser's mail server refuses its address.
class IssuingMailRefusedWindowTest : public IssuingMailWindowTest
{
protected:
    // The options come from a static function because they are needed for the base class's
    // constructor, before this object exists.
    IssuingMailRefusedWindowTest()
        : IssuingMailWindowTest(refusingGamma())
    {
    }
    static MailTestServer::Options refusingGamma()
    {
        MailTestServer::Options options = LoopbackMailAccount::options();
        // Only this recipient is turned down, so a mail to the whole group still reaches BETA and
        // the outcome is mixed.
        options.refusedRecipients = {QStringLiteral("gamma@example.pl")};
        return options;
    }
};

// A server that takes the bill and never confirms it, with short limits.
class IssuingMailStallWindowTest : public IssuingMailWindowTest
{
protected:
    IssuingMailStallWindowTest()
        : IssuingMailWindowTest(stalling())
    {
    }
    static MailTestServer::Options stalling()
    {
        MailTestServer::Options options = LoopbackMailAccount::options();
        // The message itself arrives and is counted by the server; what the client waits for in
        // vain is the answer after it.
        options.dataFault = MailTestServer::DataFault::StallAfter;
        return options;
    }
    void SetUp() override
    {
        // Set before the base SetUp, so the limits hold before the server runs and the window
        // opens. They are in milliseconds; the second one, 10000, is the "10 s" the user reads in
        // the warning.
        account.service.setTimeouts(5000, 10000);
        IssuingMailWindowTest::SetUp();
    }
};

} // namespace

TEST_F(IssuingMailWindowTest, MailToEveryPurchaserOfTheGroupGivesEachItsOwnBill)
{
    IssuingTabController *tab = form->issuingTab();
    find<QCheckBox>("checkCzysc")->click();
    ASSERT_FALSE(find<QCheckBox>("checkCzysc")->isChecked());
    chooseEntry("cbbWystawGrupyNabywcow", QStringLiteral("Stali"));
    QComboBox *purchaser = find<QComboBox>("cbbWystawNabywca");
    ASSERT_EQ(purchaser->itemText(0), QStringLiteral("-- wszyscy --"));
    chooseEntry("cbbWystawNabywca", QStringLiteral("-- wszyscy --"));
    addLine(QStringLiteral("Usługa księgowa"), "2", "150");
    EXPECT_EQ(tab->header().number, QStringLiteral("1/01/2017"));

    // Starts as false, so the test also fails if the mail dialog never appears and the handler
    // does not run.
    bool perPurchaser = false;
    whenModal<TFormMailServiceConfig>([&](TFormMailServiceConfig *dialog) {
        // Read before sending, while the dialog is still as the page opened it. A disabled
        // recipient box or an empty one will do: no single address may stand for the whole group.
        perPurchaser = !dialog->edtOdbiorcaMail->isEnabled()
                       || dialog->edtOdbiorcaMail->text().isEmpty();
        sendThrough(dialog);
    });
    QTest::mouseClick(find<QPushButton>("sbtnMail"), Qt::LeftButton);
    EXPECT_TRUE(perPurchaser);

    // Two bills under their own numbers, nothing overwritten and no question asked.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 2);
    // The first member takes the number the page already showed, and the second takes the next
    // one.
    EXPECT_EQ(storedPurchaser(QStringLiteral("1/01/2017")), QStringLiteral("BETA"));
    EXPECT_EQ(storedPurchaser(QStringLiteral("2/01/2017")), QStringLiteral("GAMMA"));
    for (const MessageRequest &request : env.presenter().requests())
        EXPECT_NE(request.icon, MessageIcon::Question) << request.text.toStdString();
    // The counter holds the next free number: bills 1 and 2 are used up, so it stands at 3.
    EXPECT_EQ(invoiceCounter(), 3);

    // Each purchaser has the mail with its own bill.
    const QList<QJsonObject> mails = account.server.mails();
    // Fatal on purpose, because the loop below reads mails 0 and 1 by index.
    ASSERT_EQ(mails.size(), 2);
    // For each mail: the address, the number in the subject and the start of the attachment's file
    // name, in which the slashes of the number have become underscores, so 2/01/2017 gives
    // 2_01_2017.
    const QStringList expected[] = {{QStringLiteral("beta@example.pl"), QStringLiteral("1/01/2017"),
                                     QStringLiteral("Rachunek_1_01_2017")},
                                    {QStringLiteral("gamma@example.pl"), QStringLiteral("2/01/2017"),
                                     QStringLiteral("Rachunek_2_01_2017")}};
    for (int i = 0; i < 2; ++i) {
        const QJsonArray to = mails.at(i)[QStringLiteral("envelopeTo")].toArray();
        ASSERT_EQ(to.size(), 1);
        EXPECT_TRUE(to.first().toString().contains(expected[i].at(0)))
                << to.first().toString().toStdString();
        EXPECT_EQ(mails.at(i)[QStringLiteral("subject")].toString(),
                  QStringLiteral("Rachunek ") + expected[i].at(1));
        const QJsonArray attachments = mails.at(i)[QStringLiteral("attachments")].toArray();
        ASSERT_EQ(attachments.size(), 1);
        // Only the beginning is compared, which leaves the rest of the file name open.
        EXPECT_TRUE(attachments.first()[QStringLiteral("filename")].toString().startsWith(
                expected[i].at(2)));
    }
    // The page shows the last purchaser and the next free number.
    EXPECT_EQ(purchaser->currentText(), QStringLiteral("GAMMA"));
    EXPECT_EQ(tab->header().number, QStringLiteral("3/01/2017"));
}

TEST_F(IssuingMailRefusedWindowTest, RefusedAddressOfTheBillIsToldWithTheServersReply)
{
    // A single purchaser, so the refusal is told as a message of its own and not as a summary, and
    // the bill gets the first number, 1/01/2017.
    composeBill(QStringLiteral("GAMMA"));
    clickMail();

    EXPECT_TRUE(account.server.mails().isEmpty());
    const QList<MessageRequest> told = warnings();
    ASSERT_EQ(told.size(), 1);
    const QString text = told.first().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Nie udało się wysłać wiadomości e-mail z "
                                               "dokumentem 1/01/2017 na adres "
                                               "gamma@example.pl.\n")))
            << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Serwer poczty odrzucił adres odbiorcy "
                                             "gamma@example.pl.")))
            << text.toStdString();
    // The reply is matched only up to its status codes, so the server's wording after them may
    // vary here.
    EXPECT_TRUE(text.contains(QStringLiteral("Odpowiedź serwera: 550 5.1.1"))) << text.toStdString();
    // The bill is kept under its number; only the mail failed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);
}

// BETA's mail goes through and GAMMA's is refused, yet the sending does not stop and does not warn
// per purchaser. The single text counts 1 of 2, lists the failures first with their reason, then
// the successes. GAMMA's bill has its number 2/01/2017 although its mail failed.
TEST_F(IssuingMailRefusedWindowTest, MailToTheGroupSumsUpWhatWentAndWhatNotInOneMessage)
{
    composeBill(QStringLiteral("-- wszyscy --"));
    clickMail();

    const QList<QJsonObject> mails = account.server.mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails.first()[QStringLiteral("envelopeTo")].toArray().first().toString().contains(
            QStringLiteral("beta@example.pl")));
    const QList<MessageRequest> told = warnings();
    ASSERT_EQ(told.size(), 1);
    // Compared as a whole, so the order of the two lists, the blank lines and the server's full
    // reply are all fixed by this test.
    EXPECT_EQ(told.first().text,
              QStringLiteral("Wysłano 1 z 2 wiadomości e-mail.\n\n"
                             "Nie wysłano:\n"
                             "- 2/01/2017 (gamma@example.pl): Serwer poczty odrzucił adres "
                             "odbiorcy gamma@example.pl. Odpowiedź serwera: 550 5.1.1 "
                             "<gamma@example.pl>: Recipient address rejected: no such user\n\n"
                             "Wysłano:\n"
                             "- 1/01/2017 (beta@example.pl)"));
}

TEST_F(IssuingMailStallWindowTest, UnconfirmedBillIsToldWithinTheLimitAndNotSentTwice)
{
    composeBill(QStringLiteral("BETA"));
    QElapsedTimer clock;
    clock.start();
    clickMail();
    // A hang detector, not a timing: the limits are 5 s and 10 s.
    EXPECT_LT(clock.elapsed(), 30000);

    // The server did receive the bill, so sending it again could give the purchaser the same mail
    // twice.
    EXPECT_EQ(account.server.mails().size(), 1);
    // Each SMTP message begins with a MAIL command, so a count of one shows that no second attempt
    // was even started.
    EXPECT_EQ(account.server.commandCount(QStringLiteral("MAIL")), 1);
    const QList<MessageRequest> told = warnings();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().text.contains(
            QStringLiteral("Serwer poczty nie potwierdził przyjęcia wiadomości w ciągu 10 s.")))
            << told.first().text.toStdString();
}
