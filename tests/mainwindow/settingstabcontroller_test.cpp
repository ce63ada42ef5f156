/*
 * Checks the settings controller without a window: the tests call it directly and read the effect
 * back from the place it should reach. Printing choices land in the fixture's CommonPrintSettings
 * or behind getPrintSettings(), the warehouse mode in towar, the footer in RemarksStore and the
 * form values in an ini file. The print settings and the warehouse mode outlive a test, so the
 * fixture resets them. The last test covers the batch that gathers ini writes and commits them
 * together.
 */
#include <scaffolding/temporarydatamodule.h>
#include <documents/printsettings.h>
#include <frame/commonprintsettings.h>
#include <frame/inifile.h>
#include <frame/ipassword.h>
#include <frame/password.h>
#include <frame/iniwritebatch.h>
#include <issuing/controller/remarksstore.h>
#include <mainwindow/ui/settingstabcontroller.h>
#include <masterdata/towar.h>
#include <support/testenvironment.h>

#include <QFile>

#include <gtest/gtest.h>

namespace {

struct PasswordDeleter
{
    // An IPassword is given back through release(), so the smart pointer must not use its default
    // delete. unique_ptr skips the deleter for a null pointer, which is why there is no check
    // here.
    void operator()(IPassword *password) const { password->release(); }
};

class SettingsTabControllerTest : public ::testing::Test
{
protected:
    // The initialisers rely on the order of the members below: env has to exist before its path is
    // built, and print and password before the controller takes their pointers.
    SettingsTabControllerTest()
        : password(newPassword(0, env.path(QStringLiteral("haslo.dat")), nullptr)),
          controller(&print, password.get(), QStringLiteral("/dane/"))
    {
        resetPrintSettings();
    }
    ~SettingsTabControllerTest() override
    {
        resetPrintSettings();
        towar::setWarehouseMode(false);
    }

    TestEnvironment env;
    CommonPrintSettings print;
    std::unique_ptr<IPassword, PasswordDeleter> password;
    SettingsTabController controller;
};

} // namespace

// Margins are text with a comma as decimal sign. 0,05 less 0,10 would be -0,05 and is held at
// 0,00, while 3 plus 0,10 comes out as 3,10 with both decimals. Text that is no number, the empty
// one included, gives an empty result instead of counting as zero.
TEST(SettingsTabMargin, StepsStopAtZeroAndKeepTwoDecimals)
{
    const struct {
        const char *text;
        double step;
        const char *expected;
    } cases[] = {{"0,05", -0.1, "0,00"}, {"0,00", -0.1, "0,00"}, {"2,00", 0.1, "2,10"},
                 {"2,15", -0.1, "2,05"}, {"3", 0.1, "3,10"},     {"abc", 0.1, ""},
                 {"", -0.1, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(SettingsTabController::steppedMargin(QLatin1String(c.text), c.step),
                  QLatin1String(c.expected))
                << c.text;
}

TEST_F(SettingsTabControllerTest, PrintOptionsGoStraightIntoThePrintSettings)
{
    // Unticked, the PDFs go to the data folder whatever the path says; a typed path counts
    // only while the box is ticked.
    controller.setAutoPdf(true, QStringLiteral("/pdf/"));
    EXPECT_TRUE(print.isAutoPdf());
    EXPECT_EQ(print.getPdfFolder(), QStringLiteral("/pdf/"));
    controller.setAutoPdf(false, QStringLiteral("/pdf/"));
    EXPECT_FALSE(print.isAutoPdf());
    EXPECT_EQ(print.getPdfFolder(), QStringLiteral("/dane/"));
    controller.pdfPathChanged(false, QStringLiteral("/inne/"));
    EXPECT_EQ(print.getPdfFolder(), QStringLiteral("/dane/"));
    controller.pdfPathChanged(true, QStringLiteral("/inne/"));
    EXPECT_EQ(print.getPdfFolder(), QStringLiteral("/inne/"));

    // The typed margin is stored times ten, so 3,5 becomes 35. Text that does not parse returns
    // false and leaves the 35 in place. With the second argument false the same 3,5 is still
    // accepted, but the print settings get 10.
    EXPECT_TRUE(controller.setMargin(QStringLiteral("3,5"), true));
    EXPECT_FLOAT_EQ(print.getMargin(), 35.0f);
    EXPECT_FALSE(controller.setMargin(QStringLiteral("x"), true));
    EXPECT_FLOAT_EQ(print.getMargin(), 35.0f);
    EXPECT_TRUE(controller.setMargin(QStringLiteral("3,5"), false));
    EXPECT_FLOAT_EQ(print.getMargin(), 10.0f);

    EXPECT_TRUE(controller.setFontSize(QStringLiteral("12")));
    EXPECT_EQ(print.getFontSize(), 12);
    EXPECT_FALSE(controller.setFontSize(QStringLiteral("abc")));
    EXPECT_EQ(print.getFontSize(), 12);

    controller.setHeaderStyle(1);
    EXPECT_TRUE(print.isMirroredHeader());
    controller.setFooterEnabled(false, QStringLiteral("Dziękujemy"));
    EXPECT_EQ(print.getFooter(), QString());
    controller.setFooterEnabled(true, QStringLiteral("Dziękujemy"));
    EXPECT_EQ(print.getFooter(), QStringLiteral("Dziękujemy"));

    // The flags are set in both directions, so a call that ignored its bool argument would show.
    controller.setPrintFlag(SettingsTabController::FlagGradient, false);
    controller.setPrintFlag(SettingsTabController::FlagTerminPlatnosci, true);
    controller.setPrintFlag(SettingsTabController::FlagPodatekOdWartoscDodanej, true);
    EXPECT_FALSE(getPrintSettings()->gradient);
    EXPECT_TRUE(getPrintSettings()->terminPlatnosci);
    EXPECT_TRUE(getPrintSettings()->podatekOdWartoscDodanej);

    controller.setWarehouseMode(true);
    EXPECT_TRUE(towar::isWarehouseMode());
}

TEST_F(SettingsTabControllerTest, PasswordBoxShowsWhetherAPasswordIsSet)
{
    // The dialog cancelled: nothing stored, the box stays unticked.
    EXPECT_FALSE(controller.passwordBoxClicked(true, [] {}));
    // The callback stands in for the dialog. The return value is the state the box should take,
    // judged after the callback has run, so a callback that stores a password gives true and one
    // that does nothing gives false.
    EXPECT_TRUE(controller.passwordBoxClicked(true, [this] {
        EXPECT_TRUE(password->accept(QStringLiteral("Sekretne")));
    }));
    EXPECT_TRUE(controller.passwordSet());
    // Unticking removes the password without asking: the callback would fail the test if it ran,
    // and the password file has to be gone afterwards.
    EXPECT_FALSE(controller.passwordBoxClicked(false, [] { ADD_FAILURE(); }));
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("haslo.dat"))));
}

TEST_F(SettingsTabControllerTest, IniKeysRoundTripAndMissingOnesGiveTheFormStates)
{
    IniFile ini(env.path(QStringLiteral("Kortum.ini")), nullptr);
    SettingsTabValues fresh = controller.load(ini);
    EXPECT_FALSE(fresh.autoPdf);
    EXPECT_EQ(fresh.pdfPath, QStringLiteral("/dane/"));
    EXPECT_EQ(fresh.paperMargin, QStringLiteral("2,00"));
    EXPECT_EQ(fresh.fontSize, QStringLiteral("9"));
    EXPECT_TRUE(fresh.gradient);
    EXPECT_TRUE(fresh.zaplacona);
    EXPECT_FALSE(fresh.warehouseMode);

    // Starting from a copy keeps the fields not assigned here at their loaded values. Gradient and
    // zaplacona are true by default and are turned off, so a key lost by save() or load() would
    // show up as true.
    SettingsTabValues changed = fresh;
    changed.autoPdf = true;
    changed.pdfPath = QStringLiteral("/pdf/");
    changed.paper = 1;
    changed.paperMargin = QStringLiteral("2,10");
    changed.headerStyle = 1;
    changed.fontSize = QStringLiteral("12");
    changed.footerEnabled = true;
    changed.warehouseMode = true;
    changed.gradient = false;
    changed.extraKolumny = true;
    changed.miesiacDostawy = true;
    changed.zaplacona = false;
    changed.terminPlatnosci = true;
    controller.save(ini, changed);
    const SettingsTabValues read = controller.load(ini);
    EXPECT_TRUE(read.autoPdf);
    EXPECT_EQ(read.pdfPath, QStringLiteral("/pdf/"));
    EXPECT_EQ(read.paper, 1);
    EXPECT_EQ(read.paperMargin, QStringLiteral("2,10"));
    EXPECT_EQ(read.headerStyle, 1);
    EXPECT_EQ(read.fontSize, QStringLiteral("12"));
    EXPECT_TRUE(read.footerEnabled);
    EXPECT_TRUE(read.warehouseMode);
    EXPECT_FALSE(read.gradient);
    EXPECT_TRUE(read.extraKolumny);
    EXPECT_TRUE(read.miesiacDostawy);
    EXPECT_FALSE(read.zaplacona);
    EXPECT_TRUE(read.terminPlatnosci);

    // Main/Kolumny is the print flag, independent of the layout marker Admin/Kolumny; the
    // integer keys tick their box for any value but 0 and fall back on "abc".
    ini.setString(QStringLiteral("Main"), QStringLiteral("MS"), QStringLiteral("2"));
    ini.setString(QStringLiteral("Main"), QStringLiteral("Zaplacona"), QStringLiteral("abc"));
    ini.setInt(QStringLiteral("Admin"), QStringLiteral("Kolumny"), 10);
    ini.setInt(QStringLiteral("Main"), QStringLiteral("Kolumny"), 0);
    const SettingsTabValues odd = controller.load(ini);
    EXPECT_TRUE(odd.miesiacDostawy);
    EXPECT_TRUE(odd.zaplacona);
    EXPECT_FALSE(odd.extraKolumny);
}

TEST_F(SettingsTabControllerTest, LeavingTheFooterWritesItEvenWhileTheFooterIsOff)
{
    TemporaryDataModule data;
    // The footer is stored and loaded over this temporary data module, so the test stops here if
    // it could not be set up.
    ASSERT_TRUE(data.isValid()) << data.error().toStdString();
    controller.setFooterEnabled(false, QString());
    EXPECT_TRUE(controller.footerLeft(QStringLiteral("Dziękujemy za zakupy")));
    EXPECT_EQ(RemarksStore::loadFooter(), QStringLiteral("Dziękujemy za zakupy"));
    EXPECT_EQ(print.getFooter(), QString());
    controller.setFooterEnabled(true, RemarksStore::loadFooter());
    EXPECT_EQ(print.getFooter(), QStringLiteral("Dziękujemy za zakupy"));
}

TEST_F(SettingsTabControllerTest, TheClosingBatchWritesEveryKeyInOneGoOrNone)
{
    const QString path = env.path(QStringLiteral("Kortum.ini"));
    IniFile file(path, nullptr);
    file.setString(QStringLiteral("Admin"), QStringLiteral("Rozmiar"), QStringLiteral("9"));
    // An entry the batch never mentions, there to show that the commit leaves the rest of the file
    // alone.
    file.setString(QStringLiteral("Inne"), QStringLiteral("Klucz"), QStringLiteral("zostaje"));
    {
        IniWriteBatch batch(file);
        batch.setString(QStringLiteral("Admin"), QStringLiteral("Rozmiar"), QStringLiteral("11"));
        batch.setBool(QStringLiteral("Main"), QStringLiteral("MS"), true);
        batch.setDate(QStringLiteral("Filtruj_0"), QStringLiteral("dataOd"), QDate(2026, 3, 9));
        // Section and key names match without regard to case and the later value wins: this 12
        // replaces the 11 collected above instead of adding a second key.
        batch.setInt(QStringLiteral("admin"), QStringLiteral("rozmiar"), 12);
        // Reads see what was collected; the file does not yet.
        EXPECT_EQ(batch.getInt(QStringLiteral("Admin"), QStringLiteral("Rozmiar"), 0), 12);
        EXPECT_EQ(file.getInt(QStringLiteral("Admin"), QStringLiteral("Rozmiar"), 0), 9);
        batch.commit();
    }
    EXPECT_EQ(file.getInt(QStringLiteral("Admin"), QStringLiteral("Rozmiar"), 0), 12);
    EXPECT_TRUE(file.getBool(QStringLiteral("Main"), QStringLiteral("MS"), false));
    EXPECT_EQ(file.getDate(QStringLiteral("Filtruj_0"), QStringLiteral("dataOd"), QDate()),
              QDate(2026, 3, 9));
    EXPECT_EQ(file.getString(QStringLiteral("Inne"), QStringLiteral("Klucz"), QString()),
              QStringLiteral("zostaje"));

    // A file that cannot be written: the error comes out and nothing is half done.
    IniFile blocked(env.path(QStringLiteral("Kortum.ini/w/Kortum.ini")), nullptr);
    // Kortum.ini is a plain file by now, so a path that uses it as a folder cannot be created.
    // Collecting the value still works; the error appears only at commit().
    IniWriteBatch failing(blocked);
    failing.setString(QStringLiteral("Admin"), QStringLiteral("Rozmiar"), QStringLiteral("5"));
    EXPECT_THROW(failing.commit(), IniWriteError);
}
