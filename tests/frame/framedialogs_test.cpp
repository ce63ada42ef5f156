/*
 * Drives the dialogs and the version check as a user would, with clicks and keys on real widgets.
 * Modal dialogs block their caller, so each step is queued with whenModal before the dialog is
 * shown. The fixture swaps the opener for a recording one and gives every test its own settings
 * file, and the version tests add a local HTTPS server. Messages end up in the environment's
 * presenter, whose answers must be queued before the action that asks.
 */
#include "httpstestserver.h"
#include "mailtestserver.h"
#include "qstringprinter.h"
#include "recordingopener.h"

#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/newdocumenttexts.h>
#include <frame/versioncheck.h>
#include <frame/ui/tformabout.h>
#include <frame/ui/tformannouncement.h>
#include <frame/ui/tformcalculate.h>
#include <frame/ui/tformnewdocument.h>
#include <platform/opener.h>
#include <support/testenvironment.h>
#include <support/recordinglog.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Lets a unique_ptr give up a configuration through release() instead of delete.
struct ConfigurationDeleter
{
    void operator()(IConfiguration *configuration) const { configuration->release(); }
};
using ConfigurationPtr = std::unique_ptr<IConfiguration, ConfigurationDeleter>;

// The caller owns the result, and the version is fixed at 2017.00, which the version tests compare
// against.
ConfigurationPtr edition(int number)
{
    return ConfigurationPtr(newConfiguration(number, QStringLiteral("2017.00"),
                                             QStringLiteral("/opt/kortum/kortum")));
}

// Runs f on the modal window once it is up.
template <typename Dialog>
void whenModal(std::function<void(Dialog *)> f)
{
    // The timer fires when an event loop next runs, which is inside the dialog about to be shown,
    // so this call must come first. If a different modal window is up, it is closed without
    // running f, so the test fails on its expectations and does not hang.
    QTimer::singleShot(0, qApp, [f] {
        if (auto *dialog = dynamic_cast<Dialog *>(QApplication::activeModalWidget()))
            f(dialog);
        else if (QWidget *other = QApplication::activeModalWidget())
            other->close();
    });
}

// Shared base for the dialog tests: it redirects opened pages into a list and supplies a settings
// file and a log for each test.
class FrameDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setOpener(std::make_unique<RecordingOpener>(&opened));
        ini = std::make_unique<IniFile>(env.path(QStringLiteral("Kortum.ini")), &log);
    }
    // The recording opener holds a pointer to the list below, so it is taken out before the
    // members are destroyed.
    void TearDown() override { setOpener(nullptr); }

    // The order of the members matters: ini is given a pointer to log and a path from env, and
    // members are destroyed in reverse order, so both outlive it.
    TestEnvironment env;
    RecordingLog log;
    std::unique_ptr<IniFile> ini;
    QList<QUrl> opened;
};

} // namespace

TEST(NewDocumentTexts, CaptionAndQuestionFollowKindAndCount)
{
    EXPECT_EQ(newDocumentCaption(1), QStringLiteral("Nowy rachunek"));
    EXPECT_EQ(newDocumentCaption(0), QStringLiteral("Nowa faktura"));
    // One item is asked about without a number, 3 and 4 take the plural "nowe", and 0, 5 and 22
    // take the genitive plural. The last digit plays no part: 22 is worded like 5, not like 3.
    const struct
    {
        int kind, count;
        const char *question;
    } cases[] = {
        {1, 1, "Czy wystawić nowy rachunek \ndla wybranej pozycji ?"},
        {0, 1, "Czy wystawić nową fakturę \ndla wybranej pozycji ?"},
        {0, 3, "Czy wystawić 3 nowe faktury \ndla wybranych pozycji ?"},
        {1, 4, "Czy wystawić 4 nowe rachunki \ndla wybranych pozycji ?"},
        {0, 5, "Czy wystawić 5 nowych faktur \ndla wybranych pozycji ?"},
        {1, 22, "Czy wystawić 22 nowych rachunków \ndla wybranych pozycji ?"},
        {0, 0, "Czy wystawić 0 nowych faktur \ndla wybranych pozycji ?"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(newDocumentQuestion(c.kind, c.count), QString::fromUtf8(c.question))
                << c.kind << " " << c.count;
}

TEST(NewDocumentDialog, OkAtOnceLoadsCancelGivesSevenRestrictedLeavesMail)
{
    whenModal<TFormNewDocument>([](TFormNewDocument *form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Nowy rachunek"));
        EXPECT_EQ(form->lblPytanie->text(),
                  QStringLiteral("Czy wystawić nowy rachunek \ndla wybranej pozycji ?"));
        // No choice is made before OK, so the result shows that loading is the preselected option.
        QTest::mouseClick(form->btnOk, Qt::LeftButton);
    });
    EXPECT_EQ(showNewDocument(nullptr, 1, 1, false), NewDocumentLoad);

    whenModal<TFormNewDocument>([](TFormNewDocument *form) {
        form->rbZapisPdf->click();
        // Cancelling wins over the option chosen just before.
        form->btnCancel->click();
    });
    EXPECT_EQ(showNewDocument(nullptr, 0, 2, false), NewDocumentCancelled);

    whenModal<TFormNewDocument>([](TFormNewDocument *form) {
        form->rbZapisWydruk->click();
        form->btnOk->click();
    });
    EXPECT_EQ(showNewDocument(nullptr, 0, 2, false), NewDocumentSavePrint);

    whenModal<TFormNewDocument>([](TFormNewDocument *form) {
        for (QRadioButton *blocked : {form->rbZapisz, form->rbZapisWydruk, form->rbZapisPdf}) {
            EXPECT_FALSE(blocked->isEnabled());
            // click() does nothing on a disabled button, so the selection has to stay on loading.
            // Saving with mail is still open in restricted mode.
            blocked->click();
        }
        EXPECT_TRUE(form->rbWczytaj->isChecked());
        form->rbZapisEmail->click();
        form->btnOk->click();
    });
    EXPECT_EQ(showNewDocument(nullptr, 0, 3, true), NewDocumentSaveMail);

    // Closing the window counts as cancelling.
    whenModal<TFormNewDocument>([](TFormNewDocument *form) { form->close(); });
    EXPECT_EQ(showNewDocument(nullptr, 1, 1, false), NewDocumentCancelled);
}

TEST_F(FrameDialogsTest, AnnouncementUntilTickedAndConfirmed)
{
    // Counts the windows that really appeared, since a callback that finds no dialog changes
    // nothing.
    int shown = 0;
    // OK without the tick: shown again next time; closing likewise.
    whenModal<TFormAnnouncement>([&shown](TFormAnnouncement *form) {
        ++shown;
        EXPECT_TRUE(form->lblStatement->text().startsWith(
                QStringLiteral("Od 1 stycznia 2017 zmienia się sposób wystawiania")));
        // The second line must keep its indent of twelve spaces, so thirteen characters include
        // its first letter. value(1) gives an empty text, not a crash, if there is no second line.
        EXPECT_EQ(form->lblStatement->text().split(QLatin1Char('\n')).value(1).left(13),
                  QStringLiteral("            O"));
        form->btnOK->click();
    });
    showAnnouncement(nullptr, 0, ini.get());
    whenModal<TFormAnnouncement>([&shown](TFormAnnouncement *form) {
        ++shown;
        form->close();
    });
    showAnnouncement(nullptr, 0, ini.get());
    EXPECT_EQ(shown, 2);
    // The default "-" comes back, so neither OK without the tick nor closing has written anything.
    EXPECT_EQ(ini->getString(QStringLiteral("Komunikaty"), QStringLiteral("NoweRR"), "-"), "-");

    whenModal<TFormAnnouncement>([&shown](TFormAnnouncement *form) {
        ++shown;
        form->chkDontShowThisAgain->click();
        form->btnOK->click();
    });
    showAnnouncement(nullptr, 0, ini.get());
    EXPECT_EQ(ini->getString(QStringLiteral("Komunikaty"), QStringLiteral("NoweRR"), "-"), "0");
    // Prepared for a window that should not come: if it did, this would count it and close it, and
    // the total would be 4.
    whenModal<TFormAnnouncement>([&shown](TFormAnnouncement *form) {
        ++shown;
        form->close();
    });
    showAnnouncement(nullptr, 0, ini.get());
    // Lets the pending timer fire now, while no window is open. Otherwise it would run inside the
    // next announcement and close that one.
    QCoreApplication::processEvents(); // the check above finds no window
    EXPECT_EQ(shown, 3);
    // Kind 1 keeps its own switch.
    whenModal<TFormAnnouncement>([&shown](TFormAnnouncement *form) {
        ++shown;
        EXPECT_EQ(form->height(), 160);
        form->chkDontShowThisAgain->click();
        form->btnOK->click();
    });
    showAnnouncement(nullptr, 1, ini.get());
    EXPECT_EQ(shown, 4);
    // The default is true, so false can only come from the value just stored.
    EXPECT_FALSE(ini->getBool(QStringLiteral("Komunikaty"), QStringLiteral("ZapisSprzedawcy"),
                              true));
}

TEST_F(FrameDialogsTest, AboutShowsTheEditionAndOpensItsPages)
{
    ConfigurationPtr contracts = edition(5);
    EXPECT_EQ(TFormAbout::shownName(QStringLiteral("Pelgrin Ostrav")),
              QStringLiteral("Pelgrin Firmowe"));
    ConfigurationPtr bills = edition(1);
    whenModal<TFormAbout>([](TFormAbout *form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Info"));
        EXPECT_EQ(form->lblName->text(), QStringLiteral("Kortum Zenwick"));
        EXPECT_EQ(form->lblVersion->text(), QStringLiteral("wer. 2017.00"));
        form->btnFacebook->click();
        form->btnMail->click();
        // Escape has to close the dialog, or showAbout would not return.
        QTest::keyClick(form, Qt::Key_Escape);
    });
    showAbout(nullptr, bills.get());
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0).toString(), QStringLiteral("https://") + bills->facebookPage());
    EXPECT_EQ(opened.at(1).toString(), QStringLiteral("https://") + bills->contactPage());
}

TEST_F(FrameDialogsTest, CalculatorPricesAndQuantity)
{
    QWidget owner;
    // The calculator does not block, so the test works on the returned window directly, without
    // whenModal.
    TFormCalculate *form = showCalculator(&owner, ini.get(), &log, nullptr, 2);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Błyskawiczne kalkulacje"));
    // Calculation starts from the net price, and the field being computed is locked.
    EXPECT_FALSE(form->edtBrutto->isEnabled());
    QTest::keyClicks(form->edtNetto, QStringLiteral("12.5"));
    QTest::keyClick(form->edtNetto, Qt::Key_Return);
    // A point is accepted on input and a comma shown. At 23 per cent, 12.50 gives 15.375, which
    // rounds to 15,38.
    EXPECT_EQ(form->edtNetto->text(), QStringLiteral("12,50"));
    EXPECT_EQ(form->edtBrutto->text(), QStringLiteral("15,38"));
    form->cbbStawkaVat->setCurrentIndex(form->cbbStawkaVat->findText(QStringLiteral("8")));
    // Changing the rate recalculates at once, without Return: 12.50 at 8 per cent is 13.50.
    EXPECT_EQ(form->edtBrutto->text(), QStringLiteral("13,50"));

    form->rbBrutto->click();
    EXPECT_TRUE(form->edtBrutto->isEnabled());
    EXPECT_FALSE(form->edtNetto->isEnabled());
    form->cbbStawkaVat->setCurrentText(QStringLiteral("23"));
    // A typed price is rounded once from its text, halves away from zero.
    for (const auto &[typed, shown] : {std::pair{"987,645", "987,65"}, {"0,125", "0,13"}}) {
        form->edtBrutto->clear();
        QTest::keyClicks(form->edtBrutto, QLatin1String(typed));
        QTest::keyClick(form->edtBrutto, Qt::Key_Return);
        // Rounding halves to even would give 0,12 for the second value, so this tells the two
        // rules apart.
        EXPECT_EQ(form->edtBrutto->text(), QLatin1String(shown)) << typed;
    }
    form->edtBrutto->clear();
    QTest::keyClicks(form->edtBrutto, QStringLiteral("123"));
    QTest::keyClick(form->edtBrutto, Qt::Key_Return);
    // Now the net price is the derived one: 123 divided by 1.23 is 100.
    EXPECT_EQ(form->edtNetto->text(), QStringLiteral("100,00"));
    EXPECT_EQ(form->edtBrutto->text(), QStringLiteral("123,00"));

    // The quantity is the total divided by the unit price, so 10 by 4 gives 2,5 and 9 by 3 gives 3
    // without decimals. A zero or empty unit price gives 0 instead of a division by zero.
    const struct
    {
        const char *total, *unit, *quantity;
    } cases[] = {{"10", "4", "2,5"}, {"10", "0", "0"}, {"10", "", "0"}, {"9", "3", "3"}};
    for (const auto &c : cases) {
        form->edtCalkowita->setText(QLatin1String(c.total));
        form->edtJednostkowa->setText(QLatin1String(c.unit));
        QTest::keyClick(form->edtJednostkowa, Qt::Key_Return);
        EXPECT_EQ(form->edtIlosc->text(), QLatin1String(c.quantity)) << c.total << "/" << c.unit;
        // The unit price keeps the form in which it was entered, unlike the prices above, which
        // are rewritten with two decimals.
        EXPECT_EQ(form->edtJednostkowa->text(), QLatin1String(c.unit));
    }

    // Escape hides; the next opening is the same window with its values.
    QTest::keyClick(form->edtCalkowita, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(showCalculator(&owner, ini.get(), &log, nullptr, 2), form);
    EXPECT_EQ(form->edtNetto->text(), QStringLiteral("100,00"));
    // The window belongs to its owner, and opening it again must not add a second one.
    EXPECT_EQ(owner.findChildren<TFormCalculate *>().size(), 1);
}

TEST_F(FrameDialogsTest, CalculatorStartsTheConfiguredDesktopCalculator)
{
    // The script creates this file, so its existence proves that the program was started.
    const QString marker = env.path(QStringLiteral("started"));
    const QString script = env.path(QStringLiteral("calc.sh"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n");
    // Closing writes out the buffered script before anything tries to run it.
    file.close();
    file.setPermissions(file.permissions() | QFile::ExeOwner);
    ini->setString(QStringLiteral("Calculator"), QStringLiteral("Program"), script);

    QWidget owner;
    TFormCalculate *form = showCalculator(&owner, ini.get(), &log, nullptr, 2);
    // A click on a disabled button would be ignored, and the loop below would then wait in vain.
    ASSERT_TRUE(form->btnCalc->isEnabled());
    form->btnCalc->click();
    // The program runs as a separate process, so the test polls for up to 100 times 20 ms, about
    // two seconds, and stops as soon as the file appears.
    for (int i = 0; i < 100 && !QFile::exists(marker); ++i)
        QTest::qWait(20);
    EXPECT_TRUE(QFile::exists(marker));

    // A configured program that is not there leaves the button off.
    ini->setString(QStringLiteral("Calculator"), QStringLiteral("Program"),
                   env.path(QStringLiteral("missing")));
    // A new owner is needed, because the first one would get its existing window back.
    QWidget other;
    EXPECT_FALSE(showCalculator(&other, ini.get(), &log, nullptr, 2)->btnCalc->isEnabled());
}

// Extends the dialog fixture with a configuration and the update settings: the certificate
// authority for the test servers and the download page.
class VersionCheckTest : public FrameDialogsTest
{
protected:
    void SetUp() override
    {
        // The base creates ini, which the lines below write to, so it must run first.
        FrameDialogsTest::SetUp();
        configuration = edition(1);
        ini->setString(QStringLiteral("Update"), QStringLiteral("CaFile"),
                       MailTestServer::caFile());
        ini->setString(QStringLiteral("Update"), QStringLiteral("DownloadPage"),
                       QStringLiteral("pobieranie.example/kortum"));
    }
    // Points the version check at the given server. The setting holds one address, so this is
    // called again whenever a test changes servers.
    void useServer(const HttpsTestServer &server)
    {
        ini->setString(QStringLiteral("Update"), QStringLiteral("VersionFileAddress"),
                       server.address(QStringLiteral("/Wersje/Kortum.ver")));
    }
    ConfigurationPtr configuration;
};

TEST_F(VersionCheckTest, CaptionFollowsTheVersionFile)
{
    HttpsTestServer server;
    useServer(server);
    // The body is taken whole, without trimming: 2017.00 followed by a line end no longer equals
    // the program's version and counts as newer. An older version gives the same caption as an
    // equal one.
    const struct
    {
        QByteArray body;
        const char *caption;
    } cases[] = {{"2017.01", "Aktualizuj"},
                 {"2017.00", "Przeinstaluj"},
                 {"2016.05", "Przeinstaluj"},
                 {"2017.00\r\n", "Aktualizuj"}};
    for (const auto &c : cases) {
        server.answer("/Wersje/Kortum.ver", c.body);
        // A fresh object for each case, since a completed check changes what the next press does.
        VersionCheck check(configuration.get(), ini.get(), &log);
        EXPECT_EQ(check.buttonCaption(), QStringLiteral("Sprawdź wersję"));
        // The first press only fetches the version and changes the caption; it returns false and
        // asks nothing.
        EXPECT_FALSE(check.press());
        EXPECT_EQ(check.buttonCaption(), QLatin1String(c.caption)) << c.body.constData();
        EXPECT_EQ(check.newestVersion(), QString::fromLatin1(c.body));
    }
    EXPECT_EQ(env.presenter().count(), 0);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(VersionCheckTest, EveryPressAfterACheckOffersTheDownloadPage)
{
    HttpsTestServer server;
    useServer(server);
    server.answer("/Wersje/Kortum.ver", "2016.05");
    VersionCheck check(configuration.get(), ini.get(), &log);
    EXPECT_FALSE(check.press());
    // Queued beforehand because the question is asked and answered within press().
    env.presenter().queueAnswer(MessageAnswer::No);
    // After No the page stays closed and the caption is kept, so the offer can be repeated.
    EXPECT_FALSE(check.press());
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().caption, QStringLiteral("Aktualizacja"));
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Czy chcesz pobrać i zainstalować najnowszą wersję programu?\n"
                             "Program zostanie zamknięty."));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(check.buttonCaption(), QStringLiteral("Przeinstaluj"));
    env.presenter().queueAnswer(MessageAnswer::Yes);
    // True is returned only after Yes, when the download page is opened and the message has
    // announced that the program will close.
    EXPECT_TRUE(check.press());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toString(), QStringLiteral("https://pobieranie.example/kortum"));
    // Three presses made one request: once the version is known, the server is not asked again.
    EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(VersionCheckTest, FailedChecksShowMessageSixAndChangeNothing)
{
    const QString six = QStringLiteral("Brak połączenia z internetem!");
    // Server down.
    {
        // The server is destroyed at the end of the block, while its address stays in the
        // settings.
        HttpsTestServer gone;
        useServer(gone);
    }
    VersionCheck down(configuration.get(), ini.get(), &log);
    EXPECT_FALSE(down.press());
    EXPECT_EQ(env.presenter().last().text, six);
    EXPECT_EQ(down.buttonCaption(), QStringLiteral("Sprawdź wersję"));
    EXPECT_TRUE(down.newestVersion().isEmpty());

    // An empty version file, a missing one.
    HttpsTestServer server;
    useServer(server);
    // An empty answer is a failed check, not a version, so the caption stays as it was.
    server.answer("/Wersje/Kortum.ver", "");
    VersionCheck empty(configuration.get(), ini.get(), &log);
    EXPECT_FALSE(empty.check());
    ini->setString(QStringLiteral("Update"), QStringLiteral("VersionFileAddress"),
                   server.address(QStringLiteral("/Wersje/Inny.ver")));
    EXPECT_FALSE(empty.check());
    EXPECT_EQ(empty.buttonCaption(), QStringLiteral("Sprawdź wersję"));

    // Refused: a certificate for another host, and one that only a CA the client does not
    // trust vouches for (the system's store alone).
    HttpsTestServer wrongHost(false);
    HttpsTestServer unknownIssuer;
    // Each pair isolates one reason for refusal. The first keeps the test authority, so only the
    // host name is wrong.
    const std::pair<HttpsTestServer *, QString> refused[] = {
            {&wrongHost, MailTestServer::caFile()}, {&unknownIssuer, QString()}};
    for (const auto &[untrusted, ca] : refused) {
        // The version offered is far newer than the program's, so accepting the answer would show
        // in newestVersion.
        untrusted->answer("/Wersje/Kortum.ver", "2099.01");
        useServer(*untrusted);
        ini->setString(QStringLiteral("Update"), QStringLiteral("CaFile"), ca);
        VersionCheck check(configuration.get(), ini.get(), &log);
        // Clears the messages of earlier checks, so the count of 1 belongs to this press.
        env.presenter().clear();
        EXPECT_FALSE(check.press());
        ASSERT_EQ(env.presenter().count(), 1);
        EXPECT_EQ(env.presenter().last().text, six);
        EXPECT_TRUE(check.newestVersion().isEmpty());
        // The connection is dropped during the TLS handshake, before any HTTP request is sent.
        EXPECT_TRUE(untrusted->requests.isEmpty());
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(log.errors.last().startsWith(
            QStringLiteral("BrindelCode\\Unit1 TFormMain::pnlAktualizujClick ")));
}

TEST_F(VersionCheckTest, StartUpCheckOnlyWhenAskedAndOnlyForANewerVersion)
{
    HttpsTestServer server;
    useServer(server);
    server.answer("/Wersje/Kortum.ver", "2017.01");
    VersionCheck off(configuration.get(), ini.get(), &log);
    // Without the setting the start-up check does not contact the server at all.
    EXPECT_FALSE(off.checkAtStart());
    EXPECT_TRUE(server.requests.isEmpty());

    ini->setBool(QStringLiteral("Admin"), QStringLiteral("Aktualizacja"), true);
    // The newer version brings up the question during checkAtStart, and No makes it return false,
    // so start-up goes on.
    env.presenter().queueAnswer(MessageAnswer::No);
    VersionCheck newer(configuration.get(), ini.get(), &log);
    EXPECT_FALSE(newer.checkAtStart());
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().caption, QStringLiteral("Aktualizacja"));
    EXPECT_EQ(newer.buttonCaption(), QStringLiteral("Aktualizuj"));

    server.answer("/Wersje/Kortum.ver", "2017.00");
    VersionCheck same(configuration.get(), ini.get(), &log);
    EXPECT_FALSE(same.checkAtStart());
    // The count is still 1, so an equal version asks nothing. The changed caption below shows that
    // the check did run.
    EXPECT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(same.buttonCaption(), QStringLiteral("Przeinstaluj"));
}
