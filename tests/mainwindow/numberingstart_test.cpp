/*
 * Checks that the numbering restarts when the program is first started in a new month or year, and
 * does not restart again later in that month. A case stores a scheme with its counters at 7,
 * records an earlier run in the ini file and starts the main window on three days, reading the
 * proposed number each time. The window and the ini object are built anew for each start, so the
 * change of period has to be recognised from what the earlier start left behind.
 */
#include "../masterdata/vendorbuilder.h"

#include <scaffolding/temporarydatamodule.h>
#include <documents/numeration.h>
#include <documents/precision.h>
#include <documents/printsettings.h>
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/startuperrorstate.h>
#include <mainwindow/ui/tformmain.h>
#include <support/testenvironment.h>

#include <QLineEdit>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// Drops all messages; it serves where the window and the ini file are handed a log.
class SilentLog : public ILogging
{
public:
    void error(const QString &) override {}
    void debug(const QString &) override {}
};

// Lets the unique_ptr give the configuration back through release() instead of delete.
struct ConfigurationDeleter
{
    void operator()(IConfiguration *configuration) const { configuration->release(); }
};

struct RestartCase
{
    const char *name;
    // True for numbering that restarts each month, false for numbering that restarts each year.
    bool monthly;
    QDate firstStart;
    QDate secondStart;
    // A bill stored ahead of the second start ("" for none).
    const char *storedAhead;
    const char *proposed;
};

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside the
// struct. It makes failures show the case name.
void PrintTo(const RestartCase &c, std::ostream *out)
{
    *out << c.name;
}

// The main window started twice over one data folder, the clock moved in between; the
// issuing tab's number field shows what the second start proposes.
class NumberingStartTest : public ::testing::TestWithParam<RestartCase>
{
protected:
    void SetUp() override
    {
        // The settings are reset before and after a case, so that none passes its own on to the
        // next.
        resetErrors();
        resetPrecision();
        resetPrintSettings();
        ASSERT_TRUE(data.isValid()) << data.error().toStdString();
        // With 7 in all counters, a start that does not restart the count shows 7, which cannot be
        // mistaken for the 1 or 2 expected after a restart.
        int counters[Numeration::CounterCount];
        for (int &counter : counters)
            counter = 7;
        Numeration scheme(QStringLiteral("standard"), QStringLiteral("#N/#MM/#YYYY"),
                          counters, GetParam().monthly, false);
        ASSERT_TRUE(scheme.save());
        Vendor *vendor = VendorBuilder().build();
        ASSERT_TRUE(vendor->insert());
        vendor->release();
        Vendor::setDefault(QStringLiteral("FIRMA"));
        configuration.reset(newConfiguration(1, QStringLiteral("2017.00"),
                                             QStringLiteral("/opt/kortum/kortum")));
    }
    void TearDown() override
    {
        resetPrintSettings();
        resetPrecision();
    }

    // Starts the window on the day and answers the number it proposes.
    QString startOn(const QDate &day)
    {
        // The clock is set before the window exists, since the date is compared while it starts.
        // The ini object is declared before the form and so outlives it.
        env.setNow(QDateTime(day, QTime(8, 0)));
        IniFile ini(env.path(QStringLiteral("Kortum.ini")), &log);
        TFormMain form;
        form.init(configuration.get(), nullptr, nullptr, &log, nullptr, &ini, nullptr, nullptr);
        form.initializeProgram();
        auto *number = form.findChild<QLineEdit *>(QStringLiteral("edtWystawNumerDokumentu"));
        // A missing field yields a readable text, so the comparison fails with a clear message
        // instead of a crash.
        const QString shown = number ? number->text() : QStringLiteral("(no number field)");
        form.close();
        return shown;
    }

    // Members are built from top to bottom and destroyed in reverse, so the environment is there
    // before the data module and goes after it.
    TestEnvironment env;
    TemporaryDataModule data;
    SilentLog log;
    std::unique_ptr<IConfiguration, ConfigurationDeleter> configuration;
};

} // namespace

TEST_P(NumberingStartTest, TheFirstStartInANewPeriodRestartsTheCounter)
{
    const RestartCase &c = GetParam();
    // The program last ran earlier in the first start's month.
    IniFile(env.path(QStringLiteral("Kortum.ini")), &log)
        .setDate(QStringLiteral("MainForm"), QStringLiteral("DataNumeracji"),
                 QDate(c.firstStart.year(), c.firstStart.month(), 2));
    // The recorded run and this start fall in the same month, so the counter stays at 7.
    EXPECT_EQ(startOn(c.firstStart), c.firstStart.year() == 2016 ? QStringLiteral("7/12/2016")
                                                                 : QStringLiteral("7/02/2017"));
    if (*c.storedAhead) {
        // The bill goes straight into the table without moving the counter. After the restart
        // 1/03/2017 is therefore taken, and 2/03/2017 has to be proposed.
        QSqlQuery bill(data.module()->mainDatabase());
        bill.prepare(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, RODZAJ, "
                                    "DATA_WYST) VALUES (?, 'FIRMA', 4, ?)"));
        bill.addBindValue(QString::fromLatin1(c.storedAhead));
        bill.addBindValue(c.secondStart);
        ASSERT_TRUE(bill.exec());
    }
    EXPECT_EQ(startOn(c.secondStart), QString::fromLatin1(c.proposed));
    // A third start in the same month restarts nothing.
    Numeration scheme;
    ASSERT_TRUE(scheme.load(QStringLiteral("standard")));
    // 4 is neither the old counter nor a restarted one, so seeing it proves that the third start
    // left the stored value alone.
    scheme.setCounter(CounterFamily::Invoice, 4);
    ASSERT_TRUE(scheme.save());
    // Only the counter part is compared, because the month and year differ between the cases.
    EXPECT_EQ(startOn(c.secondStart.addDays(1)).left(2), QStringLiteral("4/"));
}

// Both kinds of restart run once with the first number free and once with it taken by a bill. The
// case names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Starts, NumberingStartTest,
    ::testing::Values(
        RestartCase{"NewMonth", true, QDate(2017, 2, 27), QDate(2017, 3, 1), "", "1/03/2017"},
        RestartCase{"NewMonthAfterABillDatedAhead", true, QDate(2017, 2, 27), QDate(2017, 3, 1),
                    "1/03/2017", "2/03/2017"},
        RestartCase{"NewYear", false, QDate(2016, 12, 30), QDate(2017, 1, 2), "", "1/01/2017"},
        RestartCase{"NewYearAfterABillDatedAhead", false, QDate(2016, 12, 30), QDate(2017, 1, 2),
                    "1/01/2017", "2/01/2017"}),
    [](const ::testing::TestParamInfo<RestartCase> &info) { return info.param.name; });
