// The frame's small windows reached from the main window as a user reaches them.
#include "issuingwindowfixture.h"
#include "whenmodal.h"

#include "../frame/httpstestserver.h"
#include "../frame/mailtestserver.h"
#include "../frame/recordingopener.h"

#include <frame/mailservice.h>
#include <mainwindow/ui/maintoolbar.h>
#include <frame/ui/tformabout.h>
#include <frame/ui/tformannouncement.h>
#include <frame/ui/tformcalculate.h>
#include <frame/ui/tformmailserviceconfig.h>
#include <frame/ui/tformsuggestions.h>
#include <platform/opener.h>

#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QComboBox>
#include <QCheckBox>
#include <QJsonObject>
#include <QFileInfo>
#include <QTabBar>
#include <QTimer>

#include <functional>

namespace {

// Drives the main window's toolbar, corner buttons and tabs with simulated clicks and keys, then
// checks what the windows behind them show, open, send or store. A modal window holds up the click
// that opens it, so a test first hands whenModal a handler that works the window and closes it,
// and only then clicks; results leave the handler through captured locals. Links end in the list
// of recorded URLs instead of a browser, and mail and version checks talk to servers run by the
// test. Settings go through the inherited ini, and messages are read back from the presenter in
// env.
class FrameWindowsTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        IssuingWindowTest::SetUp();
        setOpener(std::make_unique<RecordingOpener>(&opened));
    }
    // The opener and the mail factory are set outside the fixture object, so they would outlast
    // the test. The recorder also writes through a pointer to opened, a member that dies with the
    // fixture, so it is taken out before the base class clears up.
    void TearDown() override
    {
        setOpener(nullptr);
        TFormSuggestions::setMailServiceFactory(nullptr);
        IssuingWindowTest::TearDown();
    }
    // Clicks the middle of the tab as a user would, rather than setting the current page directly,
    // so the tab bar's own handling runs too. The index must be that of an existing tab, as
    // tabRect has no usable rectangle for another.
    void clickTab(int index)
    {
        QTabBar *bar = form->mainPages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    // The feedback's mail service trusts the test CA and finds the machine on line.
    static void useTestMailServices()
    {
        TFormSuggestions::setMailServiceFactory([] {
            auto service = std::make_unique<MailService>(nullptr, true);
            service->setCaFile(MailTestServer::caFile());
            // Fixing the answer keeps the mail tests independent of whether the machine running
            // them has a network.
            service->setInternetCheck([] { return true; });
            return std::unique_ptr<IMailService>(std::move(service));
        });
    }
    void set(const char *section, const char *key, const QString &value)
    {
        ini->setString(QLatin1String(section), QLatin1String(key), value);
    }
    // Creates the missing parent folders first, since QFile does not make them. An existing file
    // is overwritten, and the content is flushed when the local QFile is destroyed on return, so
    // the caller can use the path at once.
    QString writeFile(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    // The URLs handed to the opener, in order. Tests compare its size as well, so that a page
    // opened twice or too early is noticed.
    QList<QUrl> opened;
};

} // namespace

TEST_F(FrameWindowsTest, InfoShowsTheProgramAndItsPages)
{
    QToolButton *info = form->toolbar()->button("btnMainInfo");
    ASSERT_TRUE(info->isEnabled());
    QStringList seen;
    // The handler must be in place before the click below: the click returns only when the window
    // has closed, and Escape at the end of the handler is what closes it.
    whenModal<TFormAbout>([&seen](TFormAbout *about) {
        seen << about->windowTitle() << about->lblName->text() << about->lblVersion->text();
        QTest::mouseClick(about->btnPage, Qt::LeftButton);
        QTest::keyClick(about, Qt::Key_Escape);
    });
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_EQ(seen, (QStringList{"Info", "Kortum Zenwick", "wer. 2017.00"}));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toString(), QStringLiteral("https://") + configuration->homePage());
}

TEST_F(FrameWindowsTest, KalkulacjeOpensOneCalculator)
{
    QToolButton *button = form->toolbar()->button("btnMainKalkulacje");
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QList<TFormCalculate *> windows = form->findChildren<TFormCalculate *>();
    ASSERT_EQ(windows.size(), 1);
    TFormCalculate *calculator = windows.first();
    EXPECT_TRUE(calculator->isVisible());
    // Being non-modal, the calculator needs no whenModal handler and is worked directly after the
    // click.
    EXPECT_FALSE(calculator->isModal());

    QTest::keyClicks(calculator->edtNetto, QStringLiteral("12.5"));
    QTest::keyClick(calculator->edtNetto, Qt::Key_Return);
    // Net to gross at 23%: 12.5 × 1.23 = 15.375, shown rounded as 15,38. A point is accepted on
    // input, while the result is written with a comma.
    EXPECT_EQ(calculator->edtBrutto->text(), QStringLiteral("15,38"));
    // Switching to gross turns the calculation round: 123 / 1.23 = 100,00. The gross field still
    // holds the earlier result, so it is selected first and the typing replaces it.
    QTest::mouseClick(calculator->rbBrutto, Qt::LeftButton);
    calculator->edtBrutto->selectAll();
    QTest::keyClicks(calculator->edtBrutto, QStringLiteral("123"));
    QTest::keyClick(calculator->edtBrutto, Qt::Key_Return);
    EXPECT_EQ(calculator->edtNetto->text(), QStringLiteral("100,00"));
    QTest::keyClicks(calculator->edtCalkowita, QStringLiteral("50"));
    QTest::keyClicks(calculator->edtJednostkowa, QStringLiteral("0"));
    QTest::keyClick(calculator->edtJednostkowa, Qt::Key_Return);
    // A total of 50 at a unit price of 0 has no quantity; the calculator answers 0 instead of
    // dividing.
    EXPECT_EQ(calculator->edtIlosc->text(), QStringLiteral("0"));

    QTest::keyClick(calculator->edtNetto, Qt::Key_Escape);
    EXPECT_FALSE(calculator->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    // Escape only hides the calculator. The second click brings back the same object, so the list
    // of children is unchanged and the last gross value is still there.
    EXPECT_EQ(form->findChildren<TFormCalculate *>(), windows);
    EXPECT_TRUE(calculator->isVisible());
    EXPECT_EQ(calculator->edtBrutto->text(), QStringLiteral("123,00"));
}

TEST_F(FrameWindowsTest, SugestieMailsTheRemarksWithTheSettingsThroughTheUsersAccount)
{
    // The account in the third argument must match the login typed into the mail window below. The
    // fifth argument lists the recipients the server refuses, none here.
    MailTestServer server({MailTestServer::Mode::StartTls, MailTestServer::Certificate::Good,
                           {QStringLiteral("jan@firma.pl:tajne")}, false, {},
                           MailTestServer::DataFault::None});
    ASSERT_TRUE(server.isRunning());
    useTestMailServices();
    set("Feedback", "Address", QStringLiteral("uwagi@selvantor.example"));
    // Both files have to exist before sending, because the attachments checked at the end are made
    // from them.
    const QString iniPath = writeFile(configuration->iniFilePath(), "[Admin]\nKolumny=10\n");
    const QString logPath =
            writeFile(configuration->logFilePath(), "ERROR: 2017-01-31 14:05:09 coś\n");

    QToolButton *button = form->cornerButtons()->button("btnSugestie");
    ASSERT_TRUE(button->isEnabled());
    bool mailDialogShown = false;
    // A wrong reply address stops before any connection; then the real one.
    whenModal<TFormSuggestions>([this, &server, &mailDialogShown](TFormSuggestions *feedback) {
        EXPECT_EQ(feedback->windowTitle(), QStringLiteral("Podziel się uwagami"));
        feedback->memoText->setPlainText(QStringLiteral("Proszę o ciemny motyw."));
        feedback->cbbMailAdress->setCurrentText(QStringLiteral("jan(at)firma"));
        QTest::mouseClick(feedback->btnSend, Qt::LeftButton);
        EXPECT_EQ(env.presenter().last().text, QStringLiteral("Wybrano niewłaściwy adres e-mail"));
        // The count of connections, not just the message, shows that the bad address was caught
        // before the server was contacted.
        EXPECT_EQ(server.connectionCount(), 0);
        EXPECT_TRUE(feedback->isVisible());

        feedback->cbbMailAdress->setCurrentText(QStringLiteral("jan@firma.pl"));
        QTest::mouseClick(feedback->chkAttachIni, Qt::LeftButton);
        // Registered from inside the outer handler, just before the second send, because the mail
        // window opens on top of the feedback window while that one is still running.
        whenModal<TFormMailServiceConfig>([&server, &mailDialogShown](TFormMailServiceConfig *mail) {
            mailDialogShown = true;
            // Recipient and subject come filled in from the settings and from the program's name
            // and version; the sender's account is entered by hand below.
            EXPECT_EQ(mail->edtOdbiorcaMail->text(), QStringLiteral("uwagi@selvantor.example"));
            EXPECT_EQ(mail->edtMailTemat->text(), QStringLiteral("Uwagi Kortum Zenwick 2017.00"));
            mail->edtNadawcaMail->setText(QStringLiteral("jan@firma.pl"));
            mail->edtNadawcaServer->setText(QStringLiteral("127.0.0.1"));
            mail->edtNadawcaPort->setText(QString::number(server.port()));
            mail->edtNadawcaPassword->setText(QStringLiteral("tajne"));
            QTest::mouseClick(mail->sbtnMail, Qt::LeftButton);
        });
        QTest::mouseClick(feedback->btnSend, Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);

    // Expectations inside a handler that never runs cannot fail, so the flag proves the mail
    // window did appear.
    EXPECT_TRUE(mailDialogShown);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Wiadomość została wysłana!"));
    const QList<QJsonObject> mails = server.mails();
    ASSERT_EQ(mails.size(), 1);
    const QJsonObject mail = mails.first();
    EXPECT_EQ(mail.value("subject").toString(), QStringLiteral("Uwagi Kortum Zenwick 2017.00"));
    EXPECT_TRUE(mail.value("envelopeTo").toArray().first().toString().contains(
            QStringLiteral("uwagi@selvantor.example")));
    QString body = mail.value("body").toString();
    // Mail travels with CRLF line ends; they are reduced to plain newlines so the text can be
    // compared with ordinary literals.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_TRUE(body.startsWith(QStringLiteral("Uwagi Kortum Zenwick 2017.00 ")))
            << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("\nProszę o ciemny motyw.\n\n\n"
                                             "Adres e-mail nadawcy: jan@firma.pl")))
            << body.toStdString();
    QStringList names;
    for (const QJsonValue &attachment : mail.value("attachments").toArray())
        names << attachment.toObject().value("filename").toString();
    // The comparison covers order too: the copy of the settings comes first, then the log under
    // its own name.
    EXPECT_EQ(names, (QStringList{"Kortum_copy.ini", QFileInfo(logPath).fileName()}));
    // Nothing of the user's is consumed, nothing is left behind.
    EXPECT_TRUE(QFile::exists(logPath));
    EXPECT_TRUE(QFile::exists(iniPath));
    // The settings are attached as a copy under another name, and that copy must be gone from the
    // data folder after sending.
    EXPECT_FALSE(QFile::exists(configuration->dataFolder() + "Kortum_copy.ini"));
    EXPECT_TRUE(form->findChildren<TFormSuggestions *>().isEmpty());
}

TEST_F(FrameWindowsTest, SugestieWithoutTheBoxSendsNoFiles)
{
    MailTestServer server({MailTestServer::Mode::StartTls, MailTestServer::Certificate::Good,
                           {QStringLiteral("jan@firma.pl:tajne")}, false, {},
                           MailTestServer::DataFault::None});
    ASSERT_TRUE(server.isRunning());
    useTestMailServices();
    // With a log present, the empty attachment list at the end comes from the unticked box and not
    // from a lack of files.
    writeFile(configuration->logFilePath(), "ERROR: x\n");
    // Without a destination in the settings nothing is sent.
    whenModal<TFormSuggestions>([this, &server](TFormSuggestions *feedback) {
        feedback->cbbMailAdress->setCurrentText(QStringLiteral("jan@firma.pl"));
        QTest::mouseClick(feedback->btnSend, Qt::LeftButton);
        EXPECT_TRUE(env.presenter().last().text.startsWith(
                QStringLiteral("Nie ustawiono adresu, na który mają trafiać uwagi")));
        EXPECT_EQ(server.connectionCount(), 0);
        set("Feedback", "Address", QStringLiteral("uwagi@selvantor.example"));
        // The destination was stored while the feedback window was already open, so the second
        // send works only if the setting is read at the time of sending.
        whenModal<TFormMailServiceConfig>([&server](TFormMailServiceConfig *mail) {
            mail->edtNadawcaMail->setText(QStringLiteral("jan@firma.pl"));
            mail->edtNadawcaServer->setText(QStringLiteral("127.0.0.1"));
            mail->edtNadawcaPort->setText(QString::number(server.port()));
            mail->edtNadawcaPassword->setText(QStringLiteral("tajne"));
            mail->sbtnMail->click();
        });
        QTest::mouseClick(feedback->btnSend, Qt::LeftButton);
    });
    QTest::mouseClick(form->cornerButtons()->button("btnSugestie"), Qt::LeftButton);
    const QList<QJsonObject> mails = server.mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails.first().value("attachments").toArray().isEmpty());
}

TEST_F(FrameWindowsTest, SugestieRefusedByTheServerIsToldAndTheWindowStaysOpen)
{
    // The login is accepted but the feedback address is on the refused list, so sending fails at
    // the recipient and not at the connection or password.
    MailTestServer server({MailTestServer::Mode::StartTls, MailTestServer::Certificate::Good,
                           {QStringLiteral("jan@firma.pl:tajne")}, false,
                           {QStringLiteral("uwagi@selvantor.example")},
                           MailTestServer::DataFault::None});
    ASSERT_TRUE(server.isRunning());
    useTestMailServices();
    set("Feedback", "Address", QStringLiteral("uwagi@selvantor.example"));
    bool stayedOpen = false;
    whenModal<TFormSuggestions>([this, &server, &stayedOpen](TFormSuggestions *feedback) {
        feedback->cbbMailAdress->setCurrentText(QStringLiteral("jan@firma.pl"));
        whenModal<TFormMailServiceConfig>([&server](TFormMailServiceConfig *mail) {
            mail->edtNadawcaMail->setText(QStringLiteral("jan@firma.pl"));
            mail->edtNadawcaServer->setText(QStringLiteral("127.0.0.1"));
            mail->edtNadawcaPort->setText(QString::number(server.port()));
            mail->edtNadawcaPassword->setText(QStringLiteral("tajne"));
            mail->sbtnMail->click();
        });
        // Clearing right before the send makes the count of one below stand for this attempt
        // alone.
        env.presenter().clear();
        QTest::mouseClick(feedback->btnSend, Qt::LeftButton);
        // Noted inside the handler, since the window is closed by the reject that follows and
        // could not be asked afterwards.
        stayedOpen = feedback->isVisible() && feedback->btnSend->isEnabled();
        feedback->reject();
    });
    QTest::mouseClick(form->cornerButtons()->button("btnSugestie"), Qt::LeftButton);

    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(server.mails().isEmpty());
    ASSERT_EQ(env.presenter().count(), 1);
    // The message has three parts: the failure, the refused recipient, and the server's reply word
    // for word.
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Nie udało się wysłać wiadomości e-mail.\n"
                             "Serwer poczty odrzucił adres odbiorcy uwagi@selvantor.example.\n"
                             "Odpowiedź serwera: 550 5.1.1 <uwagi@selvantor.example>: Recipient "
                             "address rejected: no such user"));
}

// Points the update settings at a local HTTPS server and reads the outcome from the settings page.
// The settings must be written before openWindow when the check at start is under test, since it
// runs while the window opens.
class VersionCheckWindowTest : public FrameWindowsTest
{
protected:
    void useServer(const HttpsTestServer &server, bool atStart)
    {
        set("Update", "VersionFileAddress", server.address(QStringLiteral("/Wersje/Kortum.ver")));
        set("Update", "CaFile", MailTestServer::caFile());
        set("Update", "DownloadPage", QStringLiteral("www.selvantor.example/pobierz"));
        ini->setBool(QStringLiteral("Admin"), QStringLiteral("Aktualizacja"), atStart);
    }
    // Brings the settings tab forward so the button is on screen for a click. The page is checked
    // with EXPECT because gtest's ASSERT macros need a function returning void.
    QPushButton *checkButton()
    {
        clickTab(PageUstawienia);
        EXPECT_EQ(form->mainPages()->currentIndex(), PageUstawienia);
        return find<QPushButton>("pnlAktualizuj");
    }
};

TEST_F(VersionCheckWindowTest, NewerVersionIsOfferedAtStartAndTheDownloadPageOpened)
{
    HttpsTestServer server;
    server.answer("/Wersje/Kortum.ver", "2017.01");
    useServer(server, true);
    // Queued before the window opens, because the question about the new version is asked during
    // opening.
    env.presenter().queueAnswer(MessageAnswer::No);
    openWindow(1);
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().caption, QStringLiteral("Aktualizacja"));
    // Closing may wait in the event queue, so the events are run before checking that a No left
    // the window open.
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(opened.isEmpty());

    QPushButton *button = checkButton();
    // Once a newer version is known, 2017.01 against 2017.00, the button offers the update instead
    // of a check.
    EXPECT_EQ(button->text(), QStringLiteral("Aktualizuj"));
    EXPECT_EQ(find<QLineEdit>("edtCurrentVersion")->text(), QStringLiteral("2017.00"));
    EXPECT_EQ(find<QLineEdit>("edtNewestVersion")->text(), QStringLiteral("2017.01"));
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toString(), QStringLiteral("https://www.selvantor.example/pobierz"));
    // A Yes opens the page and then closes the program; the close is given its turn in the event
    // loop before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    // One request in all: the click used the version found at start and did not ask the server
    // again.
    EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(VersionCheckWindowTest, ServerDownOrUntrustedGivesMessageSixAndChangesNothing)
{
    {
        // The server lives only in this block. When it ends, the settings still hold an address
        // where nothing answers.
        HttpsTestServer gone;
        useServer(gone, true);
    }
    openWindow(1);
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Brak połączenia z internetem!"));
    QPushButton *button = checkButton();
    EXPECT_EQ(button->text(), QStringLiteral("Sprawdź wersję"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(env.presenter().count(), 2);
    EXPECT_EQ(button->text(), QStringLiteral("Sprawdź wersję"));
    EXPECT_TRUE(find<QLineEdit>("edtNewestVersion")->text().isEmpty());

    // Signed by a CA the settings no longer trust: only the system's store is left.
    HttpsTestServer untrusted;
    // A version far above the program's own would turn the button to an update if this answer were
    // ever accepted.
    untrusted.answer("/Wersje/Kortum.ver", "2099.01");
    set("Update", "VersionFileAddress", untrusted.address(QStringLiteral("/Wersje/Kortum.ver")));
    set("Update", "CaFile", QString());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(env.presenter().count(), 3);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Brak połączenia z internetem!"));
    EXPECT_EQ(button->text(), QStringLiteral("Sprawdź wersję"));
    // The connection is dropped during the TLS handshake, so no HTTP request reaches the server.
    EXPECT_TRUE(untrusted.requests.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(FrameWindowsTest, RrAnnouncementShowsUntilDismissed)
{
    QSqlQuery old(data.module()->mainDatabase());
    ASSERT_TRUE(old.exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, RODZAJ) "
                                        "VALUES ('1/RR/2016', 'FIRMA', 5)")));
    openWindow(0);
    QComboBox *kinds = find<QComboBox>("comboRodzaj");
    // Picks the kind by keyboard, from the first entry down, with the list's length as the limit
    // if the text is missing. The closing Home leaves the kind again, so the next call is a real
    // change. A failed ASSERT leaves only this lambda, not the test.
    const auto chooseRr = [this, kinds] {
        kinds->setFocus();
        QTest::keyClick(kinds, Qt::Key_Home);
        for (int i = 0; i < kinds->count() && kinds->currentText() != "faktura RR"; ++i)
            QTest::keyClick(kinds, Qt::Key_Down);
        ASSERT_EQ(kinds->currentText(), QStringLiteral("faktura RR"));
        QTest::keyClick(kinds, Qt::Key_Home);
    };
    int shown = 0;
    whenModal<TFormAnnouncement>([&shown](TFormAnnouncement *announcement) {
        ++shown;
        QTest::mouseClick(announcement->btnOK, Qt::LeftButton);
    });
    chooseRr();
    EXPECT_EQ(shown, 1);
    whenModal<TFormAnnouncement>([&shown](TFormAnnouncement *announcement) {
        ++shown;
        QTest::mouseClick(announcement->chkDontShowThisAgain, Qt::LeftButton);
        QTest::mouseClick(announcement->btnOK, Qt::LeftButton);
    });
    chooseRr();
    EXPECT_EQ(shown, 2);
    // The default "-" tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(ini->getString(QStringLiteral("Komunikaty"), QStringLiteral("NoweRR"), "-"), "0");
    // This handler should not run. If the window did appear, it would be counted and closed, so
    // the test would fail rather than hang.
    whenModal<TFormAnnouncement>([&shown](TFormAnnouncement *announcement) {
        ++shown;
        announcement->close();
    });
    chooseRr();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, 2);
}

TEST_F(FrameWindowsTest, PomocOpensTheUsersGuideBesideTheProgram)
{
    // The window of a program installed where the build puts it, guide included.
    form.reset();
    // The old form was destroyed first because it was given a pointer to the configuration
    // replaced here. The guide's path follows from the program file passed in.
    configuration.reset(newConfiguration(1, QStringLiteral("2017.00"),
                                         QStringLiteral(KORTUM_PROGRAM_FILE)));
    form = std::make_unique<TFormMain>();
    form->init(configuration.get(), nullptr, nullptr, &log, nullptr, ini.get(), nullptr,
               &settings);
    form->initializeProgram();
    form->show();
    const QString guide = configuration->manualPath();
    // Stops here if the guide is not beside the program, with the path in the output, as the later
    // checks need the file.
    ASSERT_TRUE(QFileInfo(guide).isFile()) << guide.toStdString();

    QTest::mouseClick(form->toolbar()->button("btnMainPomoc"), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl::fromLocalFile(guide));
    // The guide is the program's own, in Polish, on the roads of a working day.
    QFile file(guide);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The topics are decoded as UTF-8 like the guide itself, so Polish letters compare correctly,
    // and a missing topic is named in the failure.
    for (const char *topic : {"Pierwsze uruchomienie", "Wystawianie dokumentów", "Ustawienia",
                              "Kopie zapasowe", "Pliki JPK"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << topic;
}
