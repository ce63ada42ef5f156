/*
 * Drives the mail dialog through its widgets and handlers with a recording mail service and a
 * password store in memory, then checks the old password files, the keychain store and the
 * progress window. A dialog takes its fields from the sender data, the ini and the store while it
 * is built, so a test prepares these before calling newForm. After a click on send the test looks
 * at the recorded calls, the store and the ini, and often builds a second dialog to see what was
 * remembered.
 */
#include <frame/configuration.h>
#include <frame/imailservice.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/mailpassword.h>
#include <frame/messages.h>
#include <frame/ui/colors.h>
#include <frame/ui/keychainpasswordstore.h>
#include <frame/ui/tformmailserviceconfig.h>
#include <frame/ui/tformmailservicesend.h>
#include <support/testenvironment.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

#include <memory>

namespace {

// Stands in for the mail service and records connect and setMessage as one text each, so a single
// comparison covers order and arguments. The send methods refuse and leave no record, so a test
// cannot see from calls whether they were used.
class FakeMailService : public IMailService
{
public:
    bool connect(const QString &login, const QString &password, const QString &host,
                 quint16 port) override
    {
        // The call is recorded before the result is returned, so a refused connect counts too.
        calls.append(QStringLiteral("connect %1|%2|%3|%4").arg(login, password, host).arg(port));
        return connectResult;
    }
    void disconnect() override {}
    bool setMessage(const QString &senderName, const QString &recipients,
                    const QString &subject, const QString &body, bool copyToSelf,
                    bool printAfterSend, bool recipientPerCall) override
    {
        // The three flags follow each other without a separator: 010 means no copy, print after
        // sending, no recipient per call. Chained arg calls fill the lowest placeholder left, so
        // the test texts must not contain a percent sign followed by a digit.
        calls.append(QStringLiteral("setMessage %1|%2|%3|%4|%5%6%7")
                             .arg(senderName, recipients, subject, body)
                             .arg(copyToSelf)
                             .arg(printAfterSend)
                             .arg(recipientPerCall));
        return true;
    }
    bool send(const QStringList &, AttachmentFiles) override { return false; }
    bool sendFile(const QString &, AttachmentFiles) override { return false; }
    bool sendReports(const QList<IBasicReport *> &, const QString &, const QString &,
                     bool) override
    {
        return false;
    }
    bool sendReport(IBasicReport *, const QString &, const QString &, bool) override
    {
        return false;
    }
    bool sendDocument(IBrindelMailReport *, const QString &, const QString &, bool) override
    {
        return false;
    }
    bool isValidEmail(const QString &) const override { return true; }
    QString lastFailure() const override { return QString(); }
    QString recipients() const override { return QString(); }

    bool connectResult = true;
    QStringList calls;
};

// Keeps passwords per account in memory. The fixture's account has a field of its own, which tests
// can set, compare and reset directly; other accounts go to the map. An unknown account reads as
// no value, which differs from an empty password.
class MemoryPasswordStore : public IMailPasswordStore
{
public:
    bool isAvailable() override { return available; }
    std::optional<QString> read(const QString &account) override
    {
        if (account == fixtureAccount)
            return password;
        const auto found = others.find(account);
        return found == others.end() ? std::nullopt : std::optional<QString>(found->second);
    }
    bool write(const QString &account, const QString &text) override
    {
        if (account == fixtureAccount)
            password = text;
        else
            others[account] = text;
        return true;
    }
    void remove(const QString &account) override
    {
        if (account == fixtureAccount)
            password.reset();
        else
            others.erase(account);
    }

    // Changes only what isAvailable answers; read and write go on working, so it is up to the
    // dialog to respect it.
    bool available = true;
    // The password of the fixture's seller account; the other accounts' in others.
    const QString fixtureAccount =
            mailPasswordAccount(QStringLiteral("smtp.firma.pl"), QStringLiteral("sprzedawca@firma.pl"));
    std::optional<QString> password;
    std::map<QString, QString> others;
};

class MailDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QFile creates no folders, so the one that holds the program path has to exist before a
        // test writes files there.
        QDir().mkpath(m_env.path(QStringLiteral("program")));
        m_configuration.reset(newConfiguration(1, QStringLiteral("2017.00"),
                                               m_env.path(QStringLiteral("program/kortum"))));
        m_ini = std::make_unique<IniFile>(m_env.path(QStringLiteral("test.ini")), nullptr);
        // This address and the server below must match fixtureAccount in the store; otherwise the
        // remembered password would land in others and the tests would look at the wrong place.
        m_sender.senderEmail = QStringLiteral("sprzedawca@firma.pl");
        m_sender.senderName = QStringLiteral("Firma");
        m_sender.smtpServer = QStringLiteral("smtp.firma.pl");
        m_sender.port = 587;
        m_sender.subject = QStringLiteral("Faktura <NR>");
        m_sender.text = QStringLiteral("Dzień dobry\nw załączeniu faktura");
    }

    // Builds a new dialog from the present state of the fixture, which is how a test sees what an
    // earlier dialog left behind. The dialog gets pointers to fixture members, so it must not
    // outlive the test.
    std::unique_ptr<TFormMailServiceConfig> newForm(bool recipientPerCall = false,
                                                    const QString &recipient = "jan@klient.pl")
    {
        return std::make_unique<TFormMailServiceConfig>(nullptr, recipient, recipientPerCall,
                                                        m_sender, &m_log, &m_colors,
                                                        m_ini.get(), m_configuration.get(),
                                                        &m_service, &m_store);
    }

    QString mailDat() const { return m_configuration->mailPasswordFilePath(); }
    QString hasloIni() const { return m_configuration->legacyMailIniPath(); }

    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Declared first, so it is destroyed last, after the objects that work with files in its
    // folder.
    TestEnvironment m_env;
    struct ConfigurationRelease
    {
        // The configuration is given back through release instead of being deleted.
        void operator()(IConfiguration *c) const { c->release(); }
    };
    std::unique_ptr<IConfiguration, ConfigurationRelease> m_configuration;
    std::unique_ptr<IniFile> m_ini;
    Logging m_log;
    Colors m_colors;
    FakeMailService m_service;
    MemoryPasswordStore m_store;
    MailServiceSenderData m_sender;
};

TEST_F(MailDialogTest, FillsFieldsFromSenderDataAndIni)
{
    // Only the copy flag is stored, so the print box below shows the value for a missing key.
    m_ini->setBool(QStringLiteral("Admin"), QStringLiteral("em_kopia"), true);
    auto form = newForm();

    EXPECT_EQ(form->windowTitle(), QStringLiteral("Wyślij e-mail"));
    EXPECT_EQ(form->size(), QSize(433, 510));
    EXPECT_EQ(form->edtNadawcaMail->text(), m_sender.senderEmail);
    EXPECT_EQ(form->edtNadawcaServer->text(), m_sender.smtpServer);
    EXPECT_EQ(form->edtNadawcaPort->text(), QStringLiteral("587"));
    EXPECT_EQ(form->edtNadawcaNazwa->text(), m_sender.senderName);
    EXPECT_EQ(form->edtMailTemat->text(), m_sender.subject);
    EXPECT_EQ(form->edtMailText->toPlainText(), m_sender.text);
    EXPECT_EQ(form->edtOdbiorcaMail->text(), QStringLiteral("jan@klient.pl"));
    // The form is never shown, and isVisible would be false for every child; isHidden tells
    // whether the panel itself was hidden.
    EXPECT_FALSE(form->panelReceiver->isHidden());
    EXPECT_TRUE(form->checkCopy->isChecked());
    EXPECT_FALSE(form->checkPrint->isChecked());
    EXPECT_TRUE(form->edtNadawcaPassword->text().isEmpty());
    EXPECT_FALSE(form->checkPassword->isChecked());
    EXPECT_TRUE(form->checkPassword->isEnabled());
    EXPECT_TRUE(newForm(true)->panelReceiver->isHidden());
}

TEST_F(MailDialogTest, RememberedPasswordComesFromTheKeyringMasked)
{
    m_store.password = QStringLiteral("tajne");
    auto form = newForm();

    EXPECT_EQ(form->edtNadawcaPassword->text(), QStringLiteral("tajne"));
    EXPECT_EQ(form->edtNadawcaPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(form->checkPassword->isChecked());
    // One handler switches both ways, so the second click has to mask the text again.
    form->btnShowClick();
    EXPECT_EQ(form->edtNadawcaPassword->echoMode(), QLineEdit::Normal);
    form->btnShowClick();
    EXPECT_EQ(form->edtNadawcaPassword->echoMode(), QLineEdit::Password);
}

TEST_F(MailDialogTest, OldPasswordFilesMoveToTheKeyringAndAreDeleted)
{
    // With both old files present mail.dat wins, yet both are deleted; a leftover haslo.ini would
    // keep a password on disk.
    writeBytes(mailDat(), scrambleText(QStringLiteral("z mail.dat")).toLatin1());
    writeBytes(hasloIni(), "[Mail]\nMail=z haslo.ini\n");
    auto form = newForm();
    EXPECT_EQ(form->edtNadawcaPassword->text(), QStringLiteral("z mail.dat"));
    EXPECT_TRUE(form->checkPassword->isChecked());
    EXPECT_EQ(m_store.password, QStringLiteral("z mail.dat"));
    EXPECT_FALSE(QFile::exists(mailDat()));
    EXPECT_FALSE(QFile::exists(hasloIni()));

    // With the store empty and mail.dat gone, haslo.ini is the only source left. A password in the
    // store would hide whether the file was read.
    m_store.password.reset();
    writeBytes(hasloIni(), "[Mail]\nMail=z haslo.ini\n");
    EXPECT_EQ(newForm()->edtNadawcaPassword->text(), QStringLiteral("z haslo.ini"));
    EXPECT_EQ(m_store.password, QStringLiteral("z haslo.ini"));
    EXPECT_FALSE(QFile::exists(hasloIni()));

    // The older ini without the key: empty password, the box still on.
    m_store.password.reset();
    writeBytes(hasloIni(), "[Mail]\n");
    form = newForm();
    EXPECT_TRUE(form->edtNadawcaPassword->text().isEmpty());
    EXPECT_TRUE(form->checkPassword->isChecked());
}

TEST_F(MailDialogTest, WithoutKeyringTheRememberBoxIsDisabledWithAHint)
{
    m_store.available = false;
    writeBytes(mailDat(), scrambleText(QStringLiteral("stare")).toLatin1());
    auto form = newForm();

    EXPECT_FALSE(form->checkPassword->isEnabled());
    EXPECT_FALSE(form->checkPassword->isChecked());
    EXPECT_TRUE(form->checkPassword->toolTip().contains(QStringLiteral("magazynu haseł")));
    // The old file is used once for this dialog and does not stay on disk.
    EXPECT_EQ(form->edtNadawcaPassword->text(), QStringLiteral("stare"));
    EXPECT_FALSE(QFile::exists(mailDat()));
}

TEST_F(MailDialogTest, EachSellersAccountKeepsItsOwnPassword)
{
    m_store.password = QStringLiteral("hasło firmy");
    m_sender.senderEmail = QStringLiteral("biuro@druga.pl");
    m_sender.smtpServer = QStringLiteral("poczta.druga.pl");
    // The account is made of server and address, so this seller finds no password although the
    // fixture's account has one.
    auto form = newForm();
    EXPECT_TRUE(form->edtNadawcaPassword->text().isEmpty());
    form->edtNadawcaPassword->setText(QStringLiteral("hasło drugiej"));
    form->checkPassword->setChecked(true);
    form->sbtnMailClick();
    ASSERT_EQ(form->result(), QDialog::Accepted);

    // Saving for the second seller must not touch the first one's entry; switching the sender data
    // back below shows the same through the dialog.
    EXPECT_EQ(m_store.password, QStringLiteral("hasło firmy"));
    EXPECT_EQ(newForm()->edtNadawcaPassword->text(), QStringLiteral("hasło drugiej"));
    m_sender.senderEmail = QStringLiteral("sprzedawca@firma.pl");
    m_sender.smtpServer = QStringLiteral("smtp.firma.pl");
    EXPECT_EQ(newForm()->edtNadawcaPassword->text(), QStringLiteral("hasło firmy"));
}

TEST_F(MailDialogTest, SendConnectsSetsTheMessageAndRemembersThePassword)
{
    auto form = newForm();
    // Blanks around the address and the server are dropped before connecting. Those around the
    // password are kept, as they may belong to it, both in the call and in the store.
    form->edtNadawcaMail->setText(QStringLiteral("  sprzedawca@firma.pl "));
    form->edtNadawcaServer->setText(QStringLiteral(" smtp.firma.pl "));
    form->edtNadawcaPassword->setText(QStringLiteral(" hasło "));
    form->checkPassword->setChecked(true);
    form->checkPrint->setChecked(true);

    form->sbtnMailClick();

    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The list is compared as a whole, so connect has to come first and nothing else may be
    // recorded. The final 010 comes from the ticked print box alone.
    EXPECT_EQ(m_service.calls,
              QStringList({QStringLiteral("connect sprzedawca@firma.pl| hasło |smtp.firma.pl|587"),
                           QStringLiteral("setMessage Firma|jan@klient.pl|Faktura <NR>|"
                                          "Dzień dobry\nw załączeniu faktura|010")}));
    EXPECT_EQ(m_store.password, QStringLiteral(" hasło "));
    EXPECT_TRUE(m_ini->getBool(QStringLiteral("Admin"), QStringLiteral("em_druk"), false));

    // Unticked: the remembered password goes, the next dialog starts empty.
    form = newForm();
    // The box starts ticked here because the first dialog stored a password; unticking it and
    // sending must delete the entry, not just skip the saving.
    form->checkPassword->setChecked(false);
    form->sbtnMailClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(m_store.password.has_value());
    form = newForm();
    EXPECT_TRUE(form->edtNadawcaPassword->text().isEmpty());
    EXPECT_FALSE(form->checkPassword->isChecked());
}

TEST_F(MailDialogTest, FailedConnectKeepsTheDialogOpenAndStillSavesTheCheckBoxes)
{
    m_service.connectResult = false;
    auto form = newForm();
    form->checkCopy->setChecked(true);
    // The dialog has to be shown, or the check that it is still visible after the failure would
    // mean nothing.
    form->show();

    form->sbtnMailClick();

    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(form->result(), QDialog::Accepted);
    // Only the connect was recorded: after a refusal no message is set.
    EXPECT_EQ(m_service.calls.size(), 1);
    EXPECT_TRUE(m_ini->getBool(QStringLiteral("Admin"), QStringLiteral("em_kopia"), false));
    // The button and the progress bar must return to their state before the click, so that the
    // user can correct the data and try again.
    EXPECT_TRUE(form->sbtnMail->isEnabled());
    EXPECT_TRUE(form->progressBar->isHidden());

    // A port that is no number is reported and "Wyślij" stays usable.
    form->edtNadawcaPort->setText(QStringLiteral("58x"));
    form->sbtnMailClick();
    // The count is still 1 from the first attempt, so the port 58x stopped the click before any
    // connect.
    EXPECT_EQ(m_service.calls.size(), 1);
    EXPECT_EQ(m_env.presenter().count(), 1);
    EXPECT_TRUE(form->sbtnMail->isEnabled());

    // "Anuluj" stores nothing.
    form->checkPrint->setChecked(true);
    form->btnAnulujClick();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    // The print box was ticked after the last send attempt, so a true value here could only come
    // from cancelling.
    EXPECT_FALSE(m_ini->getBool(QStringLiteral("Admin"), QStringLiteral("em_druk"), false));
}

TEST_F(MailDialogTest, CollapsesOnActivationWhenEverythingIsFilled)
{
    // The other fields are filled by the fixture; without a password the dialog would stay
    // expanded.
    m_store.password = QStringLiteral("tajne");
    auto form = newForm();
    form->move(100, 200);
    form->formActivate();

    ASSERT_TRUE(form->isCollapsed());
    // Collapsing takes 386 off the height, from 510 to 124, and moves the window down by 160, from
    // 200 to 360. Expanding below must restore both 510 and 200.
    EXPECT_EQ(form->height(), 510 - 386);
    EXPECT_EQ(form->y(), 360);
    EXPECT_EQ(form->panelSender->height(), 20);
    EXPECT_EQ(form->lblSender->text(), m_sender.senderEmail);
    EXPECT_EQ(form->lblReceiver->text(), QStringLiteral("jan@klient.pl"));
    // The summary joins the subject and the first line of the text; the dots stand for the second
    // line.
    EXPECT_EQ(form->lblMailContent->text(), QStringLiteral("Faktura <NR>: Dzień dobry..."));
    EXPECT_FALSE(form->lblMailContent->isHidden());
    EXPECT_TRUE(form->btnMinimize->isHidden());
    EXPECT_FALSE(form->btnMaximize->isHidden());

    form->btnMaximizeClick();
    EXPECT_FALSE(form->isCollapsed());
    EXPECT_EQ(form->height(), 510);
    EXPECT_EQ(form->y(), 200);
    EXPECT_EQ(form->panelMail->height(), 218);
    EXPECT_TRUE(form->lblMailContent->isHidden());
    EXPECT_FALSE(form->btnMinimize->isHidden());
}

TEST_F(MailDialogTest, StaysExpandedWhileAFieldIsEmpty)
{
    // Recipient per call without a recipient text: nothing to show there.
    m_store.password = QStringLiteral("tajne");
    auto form = newForm(true, QString());
    form->formActivate();
    EXPECT_FALSE(form->isCollapsed());

    // Now the recipient is filled and the password is missing, which alone is enough to keep the
    // dialog expanded.
    m_store.password.reset();
    form = newForm();
    form->formActivate();
    EXPECT_FALSE(form->isCollapsed());
}

TEST_F(MailDialogTest, LeavingTheSenderAddressChecksItAndGuessesTheServer)
{
    auto form = newForm();
    form->edtNadawcaMail->setText(QStringLiteral("ktos@gmail.com"));
    // Setting the text does not leave the field, so the handler is called by hand.
    form->edtNadawcaMailExit();
    EXPECT_EQ(form->edtNadawcaServer->text(), QStringLiteral("smtp.gmail.com"));
    EXPECT_EQ(form->edtNadawcaPort->text(), QStringLiteral("465"));

    // An unknown domain is no error: the server found before stays and no message appears.
    form->edtNadawcaMail->setText(QStringLiteral("ktos@nieznana.pl"));
    form->edtNadawcaMailExit();
    EXPECT_EQ(form->edtNadawcaServer->text(), QStringLiteral("smtp.gmail.com"));
    EXPECT_EQ(m_env.presenter().count(), 0);

    // Nothing follows the at sign, so the address is refused: the field is emptied and message 12
    // is shown.
    form->edtNadawcaMail->setText(QStringLiteral("ktos@"));
    form->edtNadawcaMailExit();
    EXPECT_TRUE(form->edtNadawcaMail->text().isEmpty());
    ASSERT_EQ(m_env.presenter().count(), 1);
    EXPECT_EQ(m_env.presenter().last().text, messageOf(12).text);
}

TEST(MailPassword, ScrambleRoundTripAndOldFileLimits)
{
    // The size must not change, as the old reader's limit of 30 applies to the scrambled text as
    // well as to the plain one.
    for (const QString &text : {QString(), QStringLiteral("abc"), QStringLiteral("Haslo 123!")}) {
        EXPECT_EQ(unscrambleText(scrambleText(text)), text);
        EXPECT_EQ(scrambleText(text).size(), text.size());
    }
    // Fixed bytes catch a change of the scheme that a round trip would miss, since files already
    // on disk must stay readable.
    EXPECT_EQ(scrambleText(QStringLiteral("ab")).toLatin1(), QByteArray("\x5d\x5c"));

    TestEnvironment env;
    const QString dat = env.path(QStringLiteral("mail.dat"));
    const QString none = env.path(QStringLiteral("haslo.ini"));
    EXPECT_FALSE(readLegacyMailPassword(dat, none).has_value());
    // Longer than 30 characters: the old reader kept the last 30.
    const QString longPassword = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
    {
        // The inner block closes the file, so its bytes are on disk before the reader opens it.
        QFile file(dat);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(scrambleText(longPassword).toLatin1());
    }
    // The text has 36 characters, so the first six, 012345, are lost and the result starts with 6.
    EXPECT_EQ(readLegacyMailPassword(dat, none), longPassword.right(30));
}

TEST(MailPassword, KeychainWithoutASessionBusIsUnavailable)
{
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // qgetenv gives an empty value both for an unset and for an empty variable; this flag tells
    // them apart when the old state is restored.
    const bool had = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    // The bus address is replaced before the store is built, so that the store meets a socket that
    // does not exist.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kortum-test-bus");
    KeychainPasswordStore store(QStringLiteral("Kortum test"), QStringLiteral("none"));
    // EXPECT is used here rather than ASSERT, which would leave the test before the variable is
    // restored and spoil later tests in the same process.
    EXPECT_FALSE(store.isAvailable());
    EXPECT_FALSE(store.read(QStringLiteral("a")).has_value());
    EXPECT_FALSE(store.write(QStringLiteral("a"), QStringLiteral("x")));
    if (had)
        qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST(MailSendWindow, IsASmallBorderlessProgressWindow)
{
    TFormMailServiceSend window(nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Mail"));
    EXPECT_EQ(window.size(), QSize(400, 109));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    const auto *label = window.findChild<QLabel *>();
    // findChild gives null when there is no label, and the ASSERT stops the test before the
    // pointer is used.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Trwa wysyłanie"));
    EXPECT_TRUE(label->font().bold());
    const auto *bar = window.findChild<QProgressBar *>();
    ASSERT_NE(bar, nullptr);
    // With the minimum at 0 too, a maximum of 0 makes QProgressBar show a moving busy sign instead
    // of a percentage.
    EXPECT_EQ(bar->maximum(), 0);
}

} // namespace
