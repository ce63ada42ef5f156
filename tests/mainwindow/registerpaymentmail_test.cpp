// The payment mails of the bills register (the confirmation of a payment and the
// notice of an overdue one), reached through the register's pop-up and link and sent
// over a loopback SMTP server.
#include "registerpagefixture.h"
#include "whenmodal.h"

#include "loopbackmailaccount.h"

#include <frame/mailservice.h>
#include <frame/notices.h>
#include <frame/ui/colors.h>
#include <frame/ui/tformmailserviceconfig.h>
#include <platform/clock.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>

namespace {

// Bills saved through the issuing page of the bills edition, whose seller keeps the
// builder's mail templates ("Temat 1" … "Temat 4"), and a mail service trusting the
// test server.
class RegisterPaymentMailTest : public RegisterPageTest
{
protected:
    void SetUp() override
    {
        prepareData();
        ASSERT_TRUE(account.start());
        mailService = &account.service;
        colors = getColors();
        openWindow(1);
    }
    void sendThrough(TFormMailServiceConfig *dialog)
    {
        subjectShown = dialog->edtMailTemat->text();
        account.sendThrough(dialog);
    }
    RegisterGrid *grid() { return find<RegisterGrid>("dbgrdFaktury0"); }
    // Runs the pop-up item of the register's grid with the first bill current.
    void popupItem(const char *name)
    {
        auto *menu = form->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
        ASSERT_NE(menu, nullptr);
        QAction *action = nullptr;
        for (QAction *candidate : menu->actions()) {
            if (candidate->objectName() == QLatin1String(name))
                action = candidate;
        }
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    LoopbackMailAccount account;
    QString subjectShown;
};

} // namespace

TEST_F(RegisterPaymentMailTest, ConfirmationAndOverdueNoticeUseTheSellersTemplatesWithoutPdf)
{
    // Payable on the day of issue: not overdue on that day.
    saveBill("100");
    showPage(PageFaktury);
    ASSERT_EQ(grid()->model()->rowCount(), 1);
    clickRow(grid(), 0);

    // An unpaid bill whose term has not passed gets no overdue notice.
    env.presenter().clear();
    popupItem("Wylijprzypomnienieoupywajcymterminiepatnoci1");
    EXPECT_EQ(env.presenter().last().text, noticeOf(64).text);
    EXPECT_TRUE(account.server.mails().isEmpty());

    // Three weeks later the same bill is overdue: the notice goes with template 3.
    env.setNow(QDateTime(currentDate().addDays(21), QTime(9, 0)));
    env.presenter().queueAnswer(MessageAnswer::Yes);
    whenModal<TFormMailServiceConfig>([this](TFormMailServiceConfig *dialog) {
        sendThrough(dialog);
    });
    popupItem("Wylijprzypomnienieoupywajcymterminiepatnoci1");
    EXPECT_EQ(subjectShown, QStringLiteral("Temat 3"));
    QList<QJsonObject> mails = account.server.mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails.at(0)[QStringLiteral("subject")].toString(), QStringLiteral("Temat 3"));
    EXPECT_TRUE(mails.at(0)[QStringLiteral("body")].toString().contains(
            QStringLiteral("Treść 3")));
    EXPECT_TRUE(mails.at(0)[QStringLiteral("attachments")].toArray().isEmpty());

    // Paid with the mouse: no overdue notice any more, but a confirmation by the link.
    clickRow(grid(), 0);
    QTest::mouseClick(find<QCheckBox>("checkZaplacona0"), Qt::LeftButton);
    env.presenter().clear();
    popupItem("Wylijprzypomnienieoupywajcymterminiepatnoci1");
    EXPECT_EQ(env.presenter().last().text, noticeOf(41).text);
    EXPECT_EQ(account.server.mails().size(), 1);

    env.presenter().queueAnswer(MessageAnswer::Yes);
    whenModal<TFormMailServiceConfig>([this](TFormMailServiceConfig *dialog) {
        sendThrough(dialog);
    });
    clickRow(grid(), 0);
    QPushButton *link = find<QPushButton>("lblWyslijPotwierdzenie0");
    ASSERT_TRUE(link->isVisible());
    ASSERT_TRUE(link->isEnabled());
    QTest::mouseClick(link, Qt::LeftButton);
    mails = account.server.mails();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails.at(1)[QStringLiteral("subject")].toString(), QStringLiteral("Temat 2"));
    EXPECT_TRUE(mails.at(1)[QStringLiteral("body")].toString().contains(
            QStringLiteral("Treść 2")));
    EXPECT_TRUE(mails.at(1)[QStringLiteral("attachments")].toArray().isEmpty());
    const QJsonArray to = mails.at(1)[QStringLiteral("envelopeTo")].toArray();
    ASSERT_EQ(to.size(), 1);
    EXPECT_TRUE(to.first().toString().contains(QStringLiteral("faktury@acme.pl")))
            << to.first().toString().toStdString();

    // The pop-up's confirmation item sends the same mail.
    env.presenter().queueAnswer(MessageAnswer::Yes);
    whenModal<TFormMailServiceConfig>([this](TFormMailServiceConfig *dialog) {
        sendThrough(dialog);
    });
    clickRow(grid(), 0);
    popupItem("Wy1");
    ASSERT_EQ(account.server.mails().size(), 3);
    EXPECT_EQ(account.server.mails().at(2)[QStringLiteral("subject")].toString(),
              QStringLiteral("Temat 2"));
}
