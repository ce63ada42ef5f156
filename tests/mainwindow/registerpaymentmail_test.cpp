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
    // Runs the named item of the named pop-up menu of a register's grid.
    void popupItem(const char *name, const char *menuName = "PopupMenu1")
    {
        auto *menu = form->findChild<QMenu *>(QLatin1String(menuName));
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

// The pro-forma register has the same pop-up items and link for its own documents,
// through the code the bills register uses.
TEST_F(RegisterPaymentMailTest, ProFormaRegisterSendsThePaymentMailsOfItsOwnDocument)
{
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Usługa księgowa"), "1", "100");
    QTest::mouseClick(find<QCheckBox>("checkProforma"), Qt::LeftButton);
    const QString number = shown("edtWystawNumerDokumentu");
    ASSERT_EQ(number, QStringLiteral("1/01/2017/pro"));
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_PROFORMA")), 1);

    showPage(PageFaktury);
    showSubTab(2);
    RegisterGrid *proFormas = find<RegisterGrid>("dbgrdFaktury1");
    ASSERT_EQ(proFormas->model()->rowCount(), 1);
    clickRow(proFormas, 0);
    env.presenter().clear();
    popupItem("sendInfoExpiredPaymentDate2", "PopupdbgrdFaktury1");
    EXPECT_EQ(env.presenter().last().text, noticeOf(64).text);

    env.setNow(QDateTime(currentDate().addDays(21), QTime(9, 0)));
    env.presenter().queueAnswer(MessageAnswer::Yes);
    whenModal<TFormMailServiceConfig>([this](TFormMailServiceConfig *dialog) {
        sendThrough(dialog);
    });
    clickRow(proFormas, 0);
    popupItem("sendInfoExpiredPaymentDate2", "PopupdbgrdFaktury1");
    QList<QJsonObject> mails = account.server.mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails.at(0)[QStringLiteral("subject")].toString(), QStringLiteral("Temat 3"));
    EXPECT_TRUE(mails.at(0)[QStringLiteral("attachments")].toArray().isEmpty());

    // Paid: the link sends the confirmation, and so does the pop-up.
    QTest::mouseClick(find<QCheckBox>("checkZaplacona2"), Qt::LeftButton);
    env.presenter().clear();
    popupItem("sendInfoExpiredPaymentDate2", "PopupdbgrdFaktury1");
    EXPECT_EQ(env.presenter().last().text, noticeOf(41).text);
    for (int sent = 2; sent <= 3; ++sent) {
        env.presenter().queueAnswer(MessageAnswer::Yes);
        whenModal<TFormMailServiceConfig>([this](TFormMailServiceConfig *dialog) {
            sendThrough(dialog);
        });
        clickRow(proFormas, 0);
        if (sent == 2)
            QTest::mouseClick(find<QPushButton>("lblWyslijPotwierdzenie2"), Qt::LeftButton);
        else
            popupItem("Wy2", "PopupdbgrdFaktury1");
        mails = account.server.mails();
        ASSERT_EQ(mails.size(), sent);
        EXPECT_EQ(mails.last()[QStringLiteral("subject")].toString(), QStringLiteral("Temat 2"));
        EXPECT_TRUE(mails.last()[QStringLiteral("body")].toString().contains(
                QStringLiteral("Treść 2")));
    }
    // The mails went out from the stored pro forma: it stays the only one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_PROFORMA")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 0);
}

// The advance and foreign registers of the invoicing edition share the pop-up's
// payment mails; registers without them (purchases) have no confirmation link.
TEST_F(RegisterPaymentMailTest, AdvanceAndForeignRegistersHaveThePaymentMailItems)
{
    openWindow(0);
    const struct
    {
        const char *menu;
        const char *confirmation;
        const char *overdue;
        const char *link;
    } registers[] = {
        {"PopupdbgrdFaktury1", "Wy2", "sendInfoExpiredPaymentDate2", "lblWyslijPotwierdzenie2"},
        {"PopupdbgrdFaktury3", "Wy5", "sendInfoExpiredPaymentDate5", "lblWyslijPotwierdzenie5"},
        {"PopupdbgrdFakturyZagraniczne", "Wy10", "sendInfoExpiredPaymentDate10",
         "lblWyslijPotwierdzenie10"},
    };
    for (const auto &entry : registers) {
        auto *menu = form->findChild<QMenu *>(QLatin1String(entry.menu));
        ASSERT_NE(menu, nullptr) << entry.menu;
        QStringList items;
        for (QAction *action : menu->actions())
            items << action->objectName() + QLatin1Char('=') + action->text();
        EXPECT_TRUE(items.contains(QLatin1String(entry.confirmation)
                                   + QStringLiteral("=Wyślij informację potwierdzającą wpłatę")))
                << items.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(items.contains(QLatin1String(entry.overdue)
                                   + QStringLiteral("=Wyślij informację o upływie terminu "
                                                    "płatności")))
                << items.join(QLatin1Char(',')).toStdString();
        EXPECT_NE(form->findChild<QPushButton *>(QLatin1String(entry.link)), nullptr)
                << entry.link;
        // An empty register: nothing to check the term of.
        env.presenter().clear();
        popupItem(entry.overdue, entry.menu);
        EXPECT_EQ(env.presenter().last().text, noticeOf(39).text) << entry.menu;
    }
    EXPECT_EQ(form->findChild<QPushButton *>(QStringLiteral("lblWyslijPotwierdzenie3")), nullptr);
    EXPECT_TRUE(account.server.mails().isEmpty());
}
