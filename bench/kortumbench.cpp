// The program's costly operations, each measured side by side with the
// plainest way to do the same work on the same database in the same run
// (its lower bound). Every figure is the median of several runs; the ratio
// is ours / bound.
//
//     kortum_bench [--quick] [--only NAME] [--documents N]
//
// --quick uses 1,000 and 10,000 documents instead of up to 100,000 (for CI);
// --documents N measures at N documents alone (e.g. under a profiler);
// --lines N saves bills of N lines alone and --runs N times each save N times
// (a profile of one size of bill);
// --only runs the sections whose name contains NAME (save, start, first,
// keystroke, typing, pdf, load, register, entry, lists, number, views, month, reach, server;
// register includes entry and lists; month is one month's registers, statements, tax book
// and audit files; server saves into a database on a Firebird server of its own, started as in the
// tests). Generated databases are kept in the folder
// KORTUM_BENCH_CACHE (default: bench-data under the working folder) and
// reused by later runs.

#include "benchdata.h"
#include "benchtiming.h"

#include "../tests/issuing/issuingseed.h"
#include "../tests/support/firebirdtestserver.h"

#include <database/databasecreator.h>
#include <database/firstrundatabases.h>
#include <database/listquery.h>
#include <database/viewamounts.h>
#include <scaffolding/temporarydatamodule.h>
#include <database/tformdatabase.h>
#include <documents/currency.h>
#include <documents/documentitems.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/item.h>
#include <documents/iitem.h>
#include <documents/numeration.h>
#include <documents/precision.h>
#include <documents/printsettings.h>
#include <frame/commonprintsettings.h>
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/startuperrorstate.h>
#include <frame/wholefilewriter.h>
#include <auxdocs/rejestr.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <jpk/jpkfa.h>
#include <jpk/jpkvat.h>
#include <taxbook/ksiega.h>
#include <issuing/controller/positionscolumns.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/stored/orderloader.h>
#include <issuing/stored/storeddocumentloader.h>
#include <mainwindow/ui/issuingtab.h>
#include <registers/ui/archivepage.h>
#include <registers/ui/invoiceregisterpage.h>
#include <mainwindow/ui/tformmain.h>
#include <mainwindow/mainpages.h>
#include <masterdata/masterlists.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>
#include <platform/messagepresenter.h>
#include <scaffolding/recordingpresenter.h>
#include <printing/preparedpage.h>
#include <printing/printoutdata.h>
#include <printing/rachunek.h>
#include <printing/report.h>
#include <printing/reportoutput.h>
#include <printing/tformreports.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/registerqueries.h>
#include <registers/registerstore.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>
#include <memory>
#include <vector>

namespace {

bool s_quick = false;
QString s_only;
int s_largest = 100000;
QList<int> s_lines = {1, 20, 200};
int s_saveRuns = 0;

void header(const char *section)
{
    std::printf("\n== %s\n", section);
    std::printf("%-46s %11s %11s %7s %-13s %s\n", "", "ours ms", "bound ms", "ratio",
                " spread", "goal");
    std::fflush(stdout);
}

// A row of two sides measured apart (a fixed bound, or sides that cannot
// run in one process at once): the ratio of the medians, no spread.
void row(const QString &name, double ours, double bound, const char *goal)
{
    std::printf("%-46s %11.2f %11.2f %7.2f %-13s %s\n", qPrintable(name), ours, bound,
                bound > 0 ? ours / bound : 0.0, "", goal);
    std::fflush(stdout);
}

// A row of interleaved rounds: the median of the rounds' ratios and their spread.
void row(const QString &name, const Paired &paired, const char *goal)
{
    const QString spread = QStringLiteral(" %1–%2").arg(paired.low, 0, 'f', 2)
                               .arg(paired.high, 0, 'f', 2);
    std::printf("%-46s %11.2f %11.2f %7.2f %-13s %s\n", qPrintable(name), paired.ours,
                paired.bound, paired.ratio, qPrintable(spread), goal);
    std::fflush(stdout);
}

void note(const QString &text)
{
    std::printf("   %s\n", qPrintable(text));
    std::fflush(stdout);
}

bool wanted(const char *section)
{
    return s_only.isEmpty() || QString::fromLatin1(section).contains(s_only);
}

QVariant scalar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

qint64 nextTransaction(const QSqlDatabase &db)
{
    return scalar(db, QStringLiteral("SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE"))
        .toLongLong();
}

// Drops the program's log lines; with KORTUM_BENCH_TRACE set, prints each debug
// line on standard error with the milliseconds since the line before (the
// start-up's steps, for one).
class SilentLog : public ILogging
{
public:
    SilentLog() : m_trace(qEnvironmentVariableIsSet("KORTUM_BENCH_TRACE")) { m_timer.start(); }
    void error(const QString &) override {}
    void debug(const QString &text) override
    {
        if (!m_trace)
            return;
        std::fprintf(stderr, "%9.2f  %s\n", m_timer.nsecsElapsed() / 1e6, qPrintable(text));
        m_timer.start();
    }

private:
    bool m_trace;
    QElapsedTimer m_timer;
};

struct ConfigurationDeleter
{
    void operator()(IConfiguration *configuration) const { configuration->release(); }
};

// PUBLIC, HOME and TEMP in folders of their own inside `folder`.
void useDataFolder(const QString &folder)
{
    for (const char *name : {"public", "home", "temp"})
        QDir(folder).mkpath(QLatin1String(name));
    qputenv("PUBLIC", (folder + QStringLiteral("/public")).toUtf8());
    qunsetenv("ALLUSERSPROFILE");
    qputenv("HOME", (folder + QStringLiteral("/home")).toUtf8());
    qputenv("TEMP", (folder + QStringLiteral("/temp")).toUtf8());
}

// A data folder of its own (PUBLIC, HOME and TEMP inside a temporary
// folder), a fixed clock on 31 January 2017, recorded messages, the seller
// FIRMA with scheme "standard", purchaser ACME, and the generated rows of
// `size` when it asks for any.
class World
{
public:
    explicit World(const BenchDataSize &size)
    {
        useDataFolder(m_dir.path());
        setProgramClock(
            std::make_unique<FixedClock>(QDateTime(QDate(2017, 1, 31), QTime(14, 5, 9))));
        setMessagePresenter(&m_presenter);
        resetErrors();
        resetPrecision();
        resetPrintSettings();
        m_data = std::make_unique<TemporaryDataModule>(false);
        if (!m_data->isValid()) {
            m_error = m_data->error();
            return;
        }
        const QString cache = cacheFile(size);
        if (!QFile::exists(cache)) {
            if (!connectFromSettings() || !seed() || !generate(size)) {
                if (m_error.isEmpty())
                    m_error = QStringLiteral("preparing the database failed");
                return;
            }
            disconnectDatabase(true);
            QDir().mkpath(QFileInfo(cache).path());
            QFile::remove(cache + QStringLiteral(".part"));
            if (!QFile::copy(m_data->mainPath(), cache + QStringLiteral(".part"))
                || !QFile::rename(cache + QStringLiteral(".part"), cache)) {
                m_error = QStringLiteral("keeping the database in %1 failed").arg(cache);
                return;
            }
        }
        QFile::remove(m_data->mainPath());
        QFile::copy(cache, m_data->mainPath());
        QFile::setPermissions(m_data->mainPath(), QFile::ReadOwner | QFile::WriteOwner);
        // The program's main database writes each commit through to the disk.
        if (!setForcedWrites(m_data->mainPath(), DatabaseCredentials(), true, &m_error))
            return;
        if (!connectFromSettings())
            m_error = QStringLiteral("connecting failed");
        // The counter stands after the numbers the generated January holds, as
        // the program would have left it after issuing them.
        QSqlQuery counter(db());
        counter.exec(QStringLiteral(
            "UPDATE NUMERACJE SET AKTUALNY_NUMER = 1 + (SELECT COUNT(*) FROM FAKTURY "
            "WHERE DATA_WYST >= DATE '2017-01-01' AND DATA_WYST < DATE '2017-02-01') "
            "WHERE ID_NUMERACJI = 'standard'"));
        m_settings.setAutoPdf(true);
        m_settings.setPdfFolder(m_dir.path());
        m_host.setup(&m_settings, nullptr);
        m_host.setPreviewer([](const PreparedPages &, const QString &, const QString &) {});
        setFormReports(&m_host);
        setCommonPrintSettings(&m_settings);
        m_configuration.reset(newConfiguration(1, QStringLiteral("2017.00"),
                                               QStringLiteral("/opt/kortum/kortum")));
        m_ini = std::make_unique<IniFile>(m_dir.path() + QStringLiteral("/Kortum.ini"), &m_log);
        // The program ran this month already: no start restarts the counters.
        m_ini->setDate(QStringLiteral("MainForm"), QStringLiteral("DataNumeracji"),
                       QDate(2017, 1, 31));
        // The greetings of this version were shown already.
        m_ini->setString(QStringLiteral("Admin"), QStringLiteral("Powitanie2015"),
                         QStringLiteral("2017.00"));
    }
    ~World()
    {
        m_form.reset();
        setFormReports(nullptr);
        setCommonPrintSettings(nullptr);
        m_data.reset();
        setMessagePresenter(nullptr);
        resetProgramClock();
    }

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QSqlDatabase db() const { return m_data->module()->mainDatabase(); }
    QSqlDatabase scratch() const { return m_data->module()->tempDatabase(); }
    QString folder() const { return m_dir.path(); }
    QString mainPath() const { return m_data->mainPath(); }
    // A copy of the generated empty database in the world's folder, forced
    // writes on as on the main one; empty when none was generated yet.
    QString emptyDatabase()
    {
        const QString cache = cacheFile(BenchDataSize());
        const QString path = m_dir.filePath(QStringLiteral("empty.fdb"));
        if (!QFile::exists(path)
            && (!QFile::copy(cache, path)
                || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner)
                || !setForcedWrites(path, DatabaseCredentials(), true, &m_error)))
            return QString();
        return path;
    }
    // The messages shown since the last call, on standard error.
    void reportMessages()
    {
        for (const MessageRequest &request : m_presenter.requests())
            std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        m_presenter.clear();
    }

    // A started main window in place of the one before.
    TFormMain *openWindow()
    {
        m_form.reset();
        resetPrintSettings();
        m_form = std::make_unique<TFormMain>();
        m_form->init(m_configuration.get(), nullptr, nullptr, &m_log, nullptr, m_ini.get(),
                     nullptr, &m_settings);
        m_form->initializeProgram();
        m_form->resize(1280, 800);
        m_form->show();
        QApplication::setActiveWindow(m_form.get());
        QCoreApplication::processEvents();
        return m_form.get();
    }
    void closeWindow() { m_form.reset(); }
    // The edition the next window starts as (1, the bills edition, unless set).
    void setEdition(int edition)
    {
        m_form.reset();
        m_configuration.reset(newConfiguration(edition, QStringLiteral("2017.00"),
                                               QStringLiteral("/opt/kortum/kortum")));
    }
    TFormMain *form() const { return m_form.get(); }
    // The world's database, handed to the server and connected there.
    bool moveOntoServer(const QString &server, const QString &password)
    {
        getIniFile()->setString(QStringLiteral("Connection"), QStringLiteral("User"),
                                FirebirdTestServer::user());
        getIniFile()->setString(QStringLiteral("Connection"), QStringLiteral("Password"),
                                password);
        return connectTo(server, m_data->mainPath());
    }

private:
    static QString cacheFile(const BenchDataSize &size)
    {
        QString folder = qEnvironmentVariable("KORTUM_BENCH_CACHE");
        if (folder.isEmpty())
            folder = QDir::current().filePath(QStringLiteral("bench-data"));
        return QDir(folder).filePath(size.key() + QStringLiteral(".fdb"));
    }
    bool seed()
    {
        const bool stored = seedSchemeAndVendor() && storeAcmePurchaser();
        Vendor::setDefault(QStringLiteral("FIRMA"));
        return stored;
    }
    bool generate(const BenchDataSize &size)
    {
        if (size.bills == 0 && size.purchasers == 0 && size.goods == 0)
            return true;
        QElapsedTimer timer;
        timer.start();
        std::fprintf(stderr, "generating %s ...\n", qPrintable(size.key()));
        if (!fillBenchDatabase(db(), size, &m_error))
            return false;
        std::fprintf(stderr, "generated in %.1f s\n", timer.elapsed() / 1000.0);
        return true;
    }

    QTemporaryDir m_dir;
    RecordingPresenter m_presenter;
    std::unique_ptr<TemporaryDataModule> m_data;
    CommonPrintSettings m_settings;
    TFormReports m_host;
    SilentLog m_log;
    std::unique_ptr<IConfiguration, ConfigurationDeleter> m_configuration;
    std::unique_ptr<IniFile> m_ini;
    std::unique_ptr<TFormMain> m_form;
    QString m_error;
};

std::unique_ptr<World> makeWorld(const BenchDataSize &size)
{
    auto world = std::make_unique<World>(size);
    if (!world->isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(world->error()));
        return nullptr;
    }
    return world;
}

BenchDataSize sized(int documents)
{
    BenchDataSize size;
    size.bills = documents;
    size.purchasers = documents;
    size.goods = documents;
    return size;
}

int largest()
{
    return s_largest;
}

// The number of columns of the row a query stands on, found from the row
// itself: the driver's description (record()) reads the catalogue once per
// numeric column, each read in a transaction of its own outside one of ours,
// and the program keeps its descriptions, so a bound that asked for it would
// pay a cost the program does not.
int columnsOfRow(const QSqlQuery &query)
{
    int columns = 0;
    while (query.value(columns).isValid())
        ++columns;
    return columns;
}

// Every value of every row of the statement, read forward; the row count.
int readAll(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        note(QStringLiteral("failed: %1 (%2)").arg(sql.left(120), query.lastError().text()));
        return -1;
    }
    int rows = 0;
    int columns = -1;
    while (query.next()) {
        if (columns < 0)
            columns = columnsOfRow(query);
        for (int c = 0; c < columns; ++c)
            query.value(c);
        ++rows;
    }
    return rows;
}

// The reads run in one transaction of the main database, as a competent
// reader runs them: with forced writes each transaction's end is a write to
// the disk.
void inOneTransaction(const QSqlDatabase &db, const std::function<void()> &reads)
{
    QSqlDatabase connection = db;
    connection.transaction();
    reads();
    connection.commit();
}

// ---------------------------------------------------------------- save

// The rates of the lines of a saved document, in turn. The bills edition's
// seller is outside VAT: its cell takes 0 alone and refuses the others.
const char *const s_lineRates[] = {"23", "8", "23", "5", "0", "zw.", "23", "8"};
const int s_billsEdition = 1;

QString lineRate(int line)
{
    const IConfiguration *configuration = getConfiguration();
    if (configuration && configuration->editionType() == s_billsEdition)
        return QStringLiteral("0");
    return QLatin1String(s_lineRates[line % 8]);
}

void fillLines(IssuingTabController *tab, int count)
{
    tab->setPurchaser(QStringLiteral("ACME"));
    IdocumentItems &items = tab->items();
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Iitem> line = newItem();
        line->setNazwa(QStringLiteral("Usługa księgowa %1").arg(i + 1));
        line->setIlosc(1 + i % 5);
        line->setNettoJedn(100.0 + i);
        line->setVat(lineRate(i));
        line->setJm(QStringLiteral("szt."));
        items.addLine(std::move(line));
    }
    tab->confirmItems();
    // The lines are on the screen before anything is pressed, as the user typed them.
    QCoreApplication::processEvents();
}

// The same rows as a save of `lines` lines: the header and the lines, with
// plain prepared INSERTs in one transaction.
void rawSave(const QSqlDatabase &db, int lines, int serial)
{
    QSqlDatabase connection = db;
    connection.transaction();
    const QString number = QStringLiteral("R%1/01/2017").arg(serial);
    QSqlQuery header(connection);
    header.prepare(QStringLiteral(
        "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, ID_ODBIORCY, "
        "DATA_WYST, DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, DODATKOWYTEKST, NETTO, WARTOSCVAT, "
        "BRUTTO, WPLACONO, POZOSTALO, WALUTA, KURSZ, KURS, KURS_DATA, ZAPLACONA, LICZOD, "
        "IN_SPRZED, IN_NAB, MIES_SP, ZAMOWIENIE, MIEJSCE_WYST, ZDARZENIE, KOL, BSALDO, SALDO, "
        "WPLACONO_KP, RODZAJ, ITYP, JEZYK, UWAGI, DRUKUJ_KURS, DRUKUJ_TABELE, PRZELICZ_WALUTE, "
        "PODSTAWA_ZWOLNIENIA, TYP_ZWOLNIENIA) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
        "?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    const QDate date(2017, 1, 31);
    const QVariantList values = {number, QStringLiteral("FIRMA"), QStringLiteral("ACME"),
                                 QString(), date, date, date, QStringLiteral("14 dni"),
                                 QStringLiteral("przelewem"), QString(), 100.0, 0.0, 100.0, 0.0,
                                 100.0, QStringLiteral("PLN"), QString(), 1.0, QString(), 1,
                                 QStringLiteral("netto"), QStringLiteral("Jan Kowalski"),
                                 QString(), 0, QString(), QStringLiteral("Warszawa"), QString(),
                                 QString(), 0, 0.0, 0.0, 0, 0, 0, QString(), 0, 0, 0, QString(),
                                 0};
    for (int i = 0; i < values.size(); ++i)
        header.bindValue(i, values.at(i));
    header.exec();
    QSqlQuery line(connection);
    line.prepare(QStringLiteral(
        "INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, JM, NETTO, NETTO_JEDN, "
        "KWOTAVAT, BRUTTO, PKWIU, KLASA, RABATPR, OPIS, WYDANO) VALUES "
        "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < lines; ++i) {
        const double vat = lineRate(i).toInt();
        const QVariantList row = {number, i + 1, QStringLiteral("Usługa księgowa %1").arg(i + 1),
                                  1.0 + i % 5, lineRate(i), QStringLiteral("szt."),
                                  100.0, 100.0, vat, 100.0 + vat, QString(), QString(), 0.0,
                                  QString(), 0};
        for (int c = 0; c < row.size(); ++c)
            line.bindValue(c, row.at(c));
        line.exec();
    }
    header.finish();
    line.finish();
    connection.commit();
}

void benchSave(World &world, const QString &label)
{
    TFormMain *form = world.openWindow();
    IssuingTabController *tab = form->issuingTab();
    auto *button = form->findChild<QPushButton *>(QStringLiteral("btnZapisz"));
    if (!tab || !button) {
        note(QStringLiteral("no issuing tab"));
        return;
    }
    emit form->findChild<QComboBox *>(QStringLiteral("cbbWystawNabywca"))
        ->textActivated(QStringLiteral("ACME"));
    static int serial = 0;
    // A press is timed with the repaint that follows it, which is also given apart.
    std::vector<double> repaints;
    auto press = [&] {
        button->click();
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::processEvents();
        repaints.push_back(timer.nsecsElapsed() / 1e6);
    };
    auto repaintNote = [&] {
        note(QStringLiteral("of which the repaint after the press: %1 ms")
                 .arg(median(repaints), 0, 'f', 2));
        repaints.clear();
    };
    for (int lines : s_lines) {
        const int runs = s_saveRuns > 0 ? s_saveRuns : lines == 200 ? 5 : 9;
        const Paired paired = measurePair(
            runs, press, [&] { rawSave(world.db(), lines, ++serial); },
            [&] { fillLines(tab, lines); });
        // The transactions of the last press alone.
        fillLines(tab, lines);
        const qint64 main0 = nextTransaction(world.db());
        const qint64 scratch0 = nextTransaction(world.scratch());
        button->click();
        world.reportMessages();
        // One transaction each is the reading of the counter itself.
        const qint64 mainPress = nextTransaction(world.db()) - main0 - 1;
        const qint64 scratchPress = nextTransaction(world.scratch()) - scratch0 - 1;
        row(QStringLiteral("\"Zapisz\" %1 line(s), %2").arg(lines).arg(label), paired, "<= 3");
        repaintNote();
        note(QStringLiteral("one press: %1 transaction(s) on the main database, %2 on the "
                            "scratch database")
                 .arg(mainPress)
                 .arg(scratchPress));
    }
    // Without "Odśwież po zapisie" a press is the save alone: the checks, the
    // number, the header, the lines and the scratch copy for the printout.
    auto *refresh = form->findChild<QCheckBox *>(QStringLiteral("checkCzysc"));
    if (refresh && refresh->isChecked())
        refresh->click();
    for (int lines : s_lines) {
        const int runs = s_saveRuns > 0 ? s_saveRuns : lines == 200 ? 5 : 9;
        const Paired paired = measurePair(
            runs, press, [&] { rawSave(world.db(), lines, ++serial); },
            [&] {
                tab->items().clear();
                fillLines(tab, lines);
            });
        world.reportMessages();
        row(QStringLiteral("save alone %1 line(s), %2").arg(lines).arg(label), paired, "<= 3");
        repaintNote();
    }
    world.closeWindow();
}

// ---------------------------------------------------------------- load

// A stored document of one kind and the tables a load reads it from.
struct StoredKind
{
    const char *name;
    const char *headers;
    const char *headerNumber;
    const char *lines;
    const char *lineNumber;
};

// The raw reads of a load: the header, the lines in their order and the
// purchaser, in one transaction of the main database.
void rawLoad(const QSqlDatabase &db, const StoredKind &kind, const QString &number)
{
    inOneTransaction(db, [&] {
        readAll(db, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                        .arg(QLatin1String(kind.headers), QLatin1String(kind.headerNumber)),
                {number});
        readAll(db, QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY LP")
                        .arg(QLatin1String(kind.lines), QLatin1String(kind.lineNumber)),
                {number});
        readAll(db, QStringLiteral("SELECT * FROM KONTRAHENCI WHERE IDENT = ?"),
                {QStringLiteral("ACME")});
    });
}

// Chooses an entry of a combo of the window as a user does: the keyboard, one activation.
bool chooseInCombo(TFormMain *form, const char *name, const QString &text)
{
    auto *combo = form->findChild<QComboBox *>(QLatin1String(name));
    if (!combo)
        return false;
    const int index = combo->findText(text);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    emit combo->textActivated(text);
    return true;
}

// Saves a document of the kind with so many lines through "Zapisz" of the
// window (`prepare` makes the tab issue the kind); answers its number, empty
// when it was not stored whole.
QString saveForLoad(World &world, TFormMain *form, const StoredKind &kind,
                    const std::function<void(TFormMain *)> &prepare, int lines)
{
    IssuingTabController *tab = form->issuingTab();
    auto *button = form->findChild<QPushButton *>(QStringLiteral("btnZapisz"));
    if (!tab || !button) {
        note(QStringLiteral("no issuing tab"));
        return QString();
    }
    prepare(form);
    fillLines(tab, lines);
    // An advance invoice is saved with the advance paid.
    if (tab->items().types().kind == 6) {
        tab->setPaidAmount(100.0);
        // Its exempt lines name their basis.
        tab->kindPanel().exemptionVisibilityClicked(true);
        tab->kindPanel().setExemptionType(1);
        tab->kindPanel().setExemptionBasis(QStringLiteral("art. 43 ust. 1 pkt 37"));
        tab->items().setExemption(1, QStringLiteral("art. 43 ust. 1 pkt 37"));
    }
    const QString number = tab->header().number;
    button->click();
    QCoreApplication::processEvents();
    world.reportMessages();
    const QVariant stored = [&] {
        QSqlQuery query(world.db());
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                          .arg(QLatin1String(kind.lines), QLatin1String(kind.lineNumber)));
        query.addBindValue(number);
        return query.exec() && query.next() ? query.value(0) : QVariant();
    }();
    if (stored.toInt() != lines) {
        note(QStringLiteral("%1 %2 was not stored with %3 lines (%4)")
                 .arg(QLatin1String(kind.name), number)
                 .arg(lines)
                 .arg(stored.toInt()));
        return QString();
    }
    return number;
}

// "Popraw dokument" of a stored document of 20 and 200 lines: the document
// loaded into the issuing tab and the tab repainted, from a tab that "Nowy"
// left empty; the bound reads its rows raw. `load` is the road that loads one
// back.
void benchLoadKind(World &world, int documents, const StoredKind &kind,
                   const std::function<void(TFormMain *)> &prepare,
                   const std::function<bool(TFormMain *, const QString &)> &load)
{
    TFormMain *form = world.openWindow();
    IssuingTabController *tab = form->issuingTab();
    IssuingActions *actions = form->issuingActions();
    const QSqlDatabase db = world.db();
    for (int lines : {20, 200}) {
        const QString number = saveForLoad(world, form, kind, prepare, lines);
        if (number.isEmpty())
            continue;
        bool loaded = true;
        std::vector<double> repaints;
        auto ours = [&] {
            loaded = load(form, number) && loaded;
            QElapsedTimer timer;
            timer.start();
            QCoreApplication::processEvents();
            repaints.push_back(timer.nsecsElapsed() / 1e6);
        };
        auto fresh = [&] {
            actions->newDocument();
            QCoreApplication::processEvents();
        };
        const int runs = 9;
        const Paired paired =
            measurePair(runs, ours, [&] { rawLoad(db, kind, number); }, fresh);
        row(QStringLiteral("\"Popraw dokument\" %1, %2 lines, %3 docs")
                .arg(QLatin1String(kind.name))
                .arg(lines)
                .arg(documents),
            paired, "<= 2");
        note(QStringLiteral("of which the repaint after the load: %1 ms")
                 .arg(median(repaints), 0, 'f', 2));
        fresh();
        const qint64 main0 = nextTransaction(db);
        const qint64 scratch0 = nextTransaction(world.scratch());
        load(form, number);
        QCoreApplication::processEvents();
        // One transaction each is the reading of the counter itself.
        const qint64 main = nextTransaction(db) - main0 - 1;
        const qint64 scratch = nextTransaction(world.scratch()) - scratch0 - 1;
        const qint64 bound0 = nextTransaction(db);
        rawLoad(db, kind, number);
        const qint64 bound = nextTransaction(db) - bound0 - 1;
        note(QStringLiteral("one load: %1 transaction(s) on the main database, %2 on the "
                            "scratch database (the bound: %3); %4 lines shown")
                 .arg(main)
                 .arg(scratch)
                 .arg(bound)
                 .arg(tab->positions().rowCount()));
        if (!loaded)
            note(QStringLiteral("a load failed"));
        world.reportMessages();
        fresh();
    }
    world.closeWindow();
}

// "Popraw dokument" as a user waits for it: the bill chosen in the bills
// register, the button pressed, the issuing tab shown with the bill and
// painted; the bound reads its rows raw. Between rounds, untimed, the register
// is entered again and the bill chosen in it.
void benchLoadFromRegister(World &world, int documents)
{
    const StoredKind bill = {"bill", "FAKTURY", "NR_FAKTURY", "WYST_POZYCJE", "NR_FAKTURY"};
    TFormMain *form = world.openWindow();
    QTabBar *tabs = form->mainPages()->tabBar();
    InvoiceRegisterPage *basic = form->archivePage()->basicRegister();
    auto *button = form->findChild<QToolButton *>(QStringLiteral("btnWczytajFakture"));
    if (!basic || !button) {
        note(QStringLiteral("no bills register"));
        return;
    }
    const QSqlDatabase db = world.db();
    for (int lines : {20, 200}) {
        const QString number = saveForLoad(world, form, bill, [](TFormMain *) {}, lines);
        if (number.isEmpty())
            continue;
        bool shown = true;
        auto choose = [&] {
            form->issuingActions()->newDocument();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(PageFaktury).center());
            QCoreApplication::processEvents();
            RegisterModel *model = basic->model();
            const int row = model->locate(QStringLiteral("NR_FAKTURY"), number);
            basic->selection().clear();
            basic->selection().select(row);
            model->setCurrentRow(row);
        };
        auto ours = [&] {
            QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::processEvents();
            shown = shown && form->mainPages()->currentIndex() == PageWystaw
                    && form->issuingTab()->header().number == number
                    && form->issuingTab()->positions().rowCount() == lines;
        };
        const int runs = 9;
        row(QStringLiteral("\"Popraw dokument\" from the register, bill, %1 lines, %2 docs")
                .arg(lines)
                .arg(documents),
            measurePair(runs, ours, [&] { rawLoad(db, bill, number); }, choose), "<= 2");
        if (!shown)
            note(QStringLiteral("the bill was not shown on the issuing tab"));
        world.reportMessages();
        // The next bill is issued on an empty tab, not over the one loaded.
        form->issuingActions()->newDocument();
        QCoreApplication::processEvents();
    }
    world.closeWindow();
}

void benchLoad(World &world, int documents)
{
    benchLoadFromRegister(world, documents);
    benchLoadKind(
        world, documents, {"bill", "FAKTURY", "NR_FAKTURY", "WYST_POZYCJE", "NR_FAKTURY"},
        [](TFormMain *) {},
        [](TFormMain *form, const QString &number) {
            StoredDocumentLoader loader(*form->issuingTab(), *form->issuingActions());
            return loader.loadInvoice(number);
        });
    benchLoadKind(
        world, documents, {"order", "ZLECENIA", "NR_FAKTURY", "POZYCJE_ZLECENIA", "NR_FAKTURY"},
        [](TFormMain *form) {
            QTabBar *tabs = form->mainPages()->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(PageZlecenia).center());
            if (auto *tool = form->findChild<QToolButton *>(QStringLiteral("SpeedButton1")))
                tool->click();
            QCoreApplication::processEvents();
        },
        [](TFormMain *form, const QString &number) {
            OrderLoader loader(*form->issuingTab(), *form->issuingActions());
            return loader.loadOrder(number);
        });
    // Advance invoices are issued by the invoicing edition.
    world.setEdition(0);
    benchLoadKind(
        world, documents,
        {"advance invoice", "FAKTURY_ZAL", "NR_F_ZAL", "WYST_POZYCJE_ZAL", "NR_F_ZAL"},
        [](TFormMain *form) {
            if (!chooseInCombo(form, "comboRodzaj", QStringLiteral("faktura zaliczkowa")))
                note(QStringLiteral("no kind \"faktura zaliczkowa\""));
        },
        [](TFormMain *form, const QString &number) {
            StoredDocumentLoader loader(*form->issuingTab(), *form->issuingActions());
            return loader.loadAdvance(number);
        });
    world.setEdition(1);
}

// ---------------------------------------------------------------- start-up

// Megabytes of heap in use, the engine's caches included.
double heapMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return (info.uordblks + info.hblkhd) / 1048576.0;
}

// Start-up to the main window on the world's database against the same on an
// empty database of the same folder, round by round; each round connects its
// database untimed first, as the program has before its window starts. The
// memory is the heap the started window and its connection hold.
void benchStartUp(World &world, int documents)
{
    const QString full = world.mainPath();
    const QString empty = world.emptyDatabase();
    if (empty.isEmpty()) {
        note(QStringLiteral("no empty database"));
        return;
    }
    std::vector<double> fullHeap;
    std::vector<double> emptyHeap;
    double before = 0;
    auto switchTo = [&](const QString &path) {
        return [&, path] {
            world.closeWindow();
            disconnectDatabase(true);
            if (!connectTo(QStringLiteral("localhost"), path))
                note(QStringLiteral("connecting %1 failed").arg(path));
            before = heapMegabytes();
        };
    };
    auto open = [&](std::vector<double> &heap) {
        return [&] {
            world.openWindow();
            heap.push_back(heapMegabytes() - before);
        };
    };
    const Paired paired =
        measurePair(9, open(fullHeap), open(emptyHeap), switchTo(full), switchTo(empty));
    row(QStringLiteral("start-up, %1 bills, purchasers, goods").arg(documents), paired, "<= 1.2");
    note(QStringLiteral("heap held after the start: %1 MB, on the empty database %2 MB")
             .arg(median(fullHeap), 0, 'f', 1)
             .arg(median(emptyHeap), 0, 'f', 1));
    switchTo(full)();
    open(fullHeap)();
    TFormMain *form = world.form();
    auto *purchasers = form->findChild<QComboBox *>(QStringLiteral("cbbWystawNabywca"));
    auto *goods = form->findChild<QComboBox *>(QStringLiteral("cbbWystawTowary"));
    note(QStringLiteral("purchaser combo rows %1, goods combo rows %2, controller lists %3 and %4")
             .arg(purchasers->count())
             .arg(goods->count())
             .arg(form->issuingTab()->parties().purchaserChoices.size())
             .arg(form->issuingTab()->parties().goodsChoices.size()));
    world.reportMessages();
    world.closeWindow();
}

// ---------------------------------------------------------------- first start

// The main and the scratch database made on an empty data folder, against
// copying two ready-made files of the same databases.
void benchFirstStart()
{
    QTemporaryDir folder;
    useDataFolder(folder.path());
    std::unique_ptr<IConfiguration, ConfigurationDeleter> configuration(
        newConfiguration(1, QStringLiteral("2017.00"), QStringLiteral("/opt/kortum/kortum")));
    const QStringList made = {configuration->databasePath(), configuration->tempDatabasePath()};
    SilentLog log;
    auto removeMade = [&] {
        for (const QString &path : made)
            QFile::remove(path);
    };
    bool created = createMissingDatabases(*configuration, nullptr, log);
    if (!created) {
        note(QStringLiteral("creating the databases failed"));
        return;
    }
    // Ready-made copies to copy, kept apart from the files made each round.
    QStringList sources;
    QStringList copies;
    for (const QString &path : made) {
        sources << path + QStringLiteral(".source");
        copies << path + QStringLiteral(".copy");
        QFile::copy(path, sources.last());
    }
    const Paired paired = measurePair(
        5, [&] { created = createMissingDatabases(*configuration, nullptr, log) && created; },
        [&] {
            for (int i = 0; i < made.size(); ++i)
                QFile::copy(sources.at(i), copies.at(i));
        },
        removeMade,
        [&] {
            for (const QString &path : copies)
                QFile::remove(path);
        });
    if (!created)
        note(QStringLiteral("creating the databases failed"));
    row(QStringLiteral("first start, main and scratch database"), paired, "-");
}

// ---------------------------------------------------------------- keystroke

double keystroke(World &world)
{
    TFormMain *form = world.openWindow();
    auto *page = form->findChild<IssuingTab *>();
    form->findChild<QToolButton *>(QStringLiteral("btnDodajPoz"))->click();
    QTableView *grid = page->positionsGrid();
    const QModelIndex index = grid->model()->index(grid->model()->rowCount() - 1,
                                                   positionColumnOf(QStringLiteral("NAZWA")));
    grid->setCurrentIndex(index);
    grid->edit(index);
    QLineEdit *line = nullptr;
    for (QWidget *child :
         grid->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            line = qobject_cast<QLineEdit *>(child);
    }
    if (!line)
        return -1;
    const QString letters = QStringLiteral("uslugaksiegowa");
    int next = 0;
    const double time = measure(15, [&] {
        QTest::keyClick(line, letters.at(next++ % letters.size()).toLatin1());
        QCoreApplication::processEvents();
    });
    QTest::keyClick(line, Qt::Key_Escape);
    world.closeWindow();
    return time;
}

// ---------------------------------------------------------------- typing

// A bill typed line by line into the positions grid: a line added with the
// button, then its name, quantity, unit price and rate entered cell by cell
// as the grid's editor commits them, and the repaint that follows. Milliseconds
// for all lines, the repaints included; their part is also given in *painting.
double typeLines(World &world, int lines, double *painting = nullptr)
{
    TFormMain *form = world.openWindow();
    auto *page = form->findChild<IssuingTab *>();
    auto *add = form->findChild<QToolButton *>(QStringLiteral("btnDodajPoz"));
    QAbstractItemModel *model = page->positionsGrid()->model();
    const int name = positionColumnOf(QStringLiteral("NAZWA"));
    const int quantity = positionColumnOf(QStringLiteral("ILOSC"));
    const int price = positionColumnOf(QStringLiteral("NETTO_JEDN"));
    const int rate = positionColumnOf(QStringLiteral("VAT"));
    double edits = 0;
    double events = 0;
    QElapsedTimer timer;
    for (int i = 0; i < lines; ++i) {
        timer.start();
        add->click();
        const int row = model->rowCount() - 1;
        model->setData(model->index(row, name), QStringLiteral("Usługa księgowa %1").arg(i + 1));
        model->setData(model->index(row, quantity), QString::number(1 + i % 5));
        model->setData(model->index(row, price), QStringLiteral("%1,50").arg(100 + i));
        model->setData(model->index(row, rate), lineRate(i));
        edits += timer.nsecsElapsed() / 1e6;
        timer.start();
        QCoreApplication::processEvents();
        events += timer.nsecsElapsed() / 1e6;
    }
    if (painting)
        *painting = events;
    if (model->rowCount() != lines)
        note(QStringLiteral("%1 lines typed, %2 in the grid").arg(lines).arg(model->rowCount()));
    world.reportMessages();
    world.closeWindow();
    return edits + events;
}

void benchTyping()
{
    header("Typing a bill cell by cell (the bound: 100 lines' time, times the lines / 100)");
    auto world = makeWorld(sized(0));
    if (!world)
        return;
    typeLines(*world, 50); // warm-up
    const double hundred = median({typeLines(*world, 100), typeLines(*world, 100),
                                   typeLines(*world, 100)});
    for (int lines : {100, 200, 400, 800}) {
        double painting = 0;
        const double ours = typeLines(*world, lines, &painting);
        row(QStringLiteral("typing %1 lines (%2 ms a line)")
                .arg(lines)
                .arg(ours / lines, 0, 'f', 2),
            ours, hundred * lines / 100, "~ 1 (linear)");
        note(QStringLiteral("of which the repaints after each line: %1 ms a line")
                 .arg(painting / lines, 0, 'f', 2));
    }
}

// ---------------------------------------------------------------- PDF

// The bill's printout with access to the pages it lays out.
class LaidOutBill : public rachunek
{
public:
    using rachunek::rachunek;

    PreparedPages pages()
    {
        auto report = getFormReports()->getReport(16);
        setColumns(report.get());
        setVariables(*report);
        fillDatasets(*getFormReports());
        getFormReports()->outputReport(ReportPrepareOnly, report.get(), QStringLiteral("x"));
        report->prepare();
        return report->pages();
    }
};

// A bill of `lines` lines at gross prices, as the issuing tab hands it to
// its printout.
PrintoutData billData(IdocumentItems &items, int lines)
{
    items.types().kind = 4;
    items.types().printBillHeader = true;
    items.setCalculationBasis(1);
    items.getCurrency().setCode(QStringLiteral("PLN"));
    for (int i = 0; i < lines; ++i) {
        Iitem *line = items.newLine();
        line->setNazwa(QStringLiteral("Usługa księgowa za miesiąc %1, część %2").arg(i % 12 + 1)
                           .arg(i + 1));
        line->setIlosc(1 + i % 5);
        line->setJm(QStringLiteral("szt."));
        line->setBruttoJedn(100.0 + i);
        line->setVat(QStringLiteral("zw."));
        items.addLine(line);
    }
    items.renumber(true);
    items.buildVatRates(false);
    items.setPaid(items.grossTotal(false));
    items.setRemaining(0);
    PrintoutData data;
    data.number = QStringLiteral("12/01/2017");
    data.items = &items;
    data.seller.ident = QStringLiteral("FIRMA");
    data.seller.displayName = QStringLiteral("Biuro Rachunkowe \"Pióro\" Sp. z o.o.");
    data.seller.company = data.seller.displayName;
    data.seller.documentText = QStringLiteral("ul. Świętojańska 5\n81-372 Gdynia\nNIP: 586-000-00-00");
    data.seller.transferAccount = QStringLiteral("PL 12 1020 1026 0000 1234 5678 9012");
    data.buyer.ident = QStringLiteral("ACME");
    data.buyer.displayName = QStringLiteral("ACME Sp. z o.o.");
    data.buyer.company = data.buyer.displayName;
    data.buyer.documentText = QStringLiteral("ul. Długa 1\n00-001 Warszawa");
    data.header.issueDate = QDate(2017, 1, 31);
    data.header.saleDate = QDate(2017, 1, 31);
    data.header.saleDateText = QStringLiteral("31.01.2017");
    data.header.paymentTermText = QStringLiteral("14.02.2017");
    data.header.place = QStringLiteral("Łódź");
    data.header.paymentForm = QStringLiteral("przelew");
    data.signature.issuer = QStringLiteral("Jan Kowalski");
    data.account = QStringLiteral("PKO BP\nPL 12 1020 1026 0000 1234 5678 9012");
    return data;
}

// A bare QPdfWriter laying out and writing the same text: each object's text
// broken into lines that fit its box and placed by its alignment (measured
// with the font's metrics), the frames drawn as rectangles. The pages, boxes
// and fonts are those of our layout: no plainer way gives the same pages.
void barePdf(const PreparedPages &pages, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    QPainter painter(&writer);
    const qreal scale = 600 / 96.0;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        for (const PreparedItem &item : pages[i].items) {
            if (item.kind != ReportObjectKind::Text)
                continue;
            const QRectF rect(item.rect.left() * scale, item.rect.top() * scale,
                              item.rect.width() * scale, item.rect.height() * scale);
            if (item.frame.any()) {
                painter.setPen(QPen(Qt::black, scale));
                painter.drawRect(rect);
            }
            painter.setFont(item.font);
            painter.setPen(item.color);
            const QFontMetricsF metrics(item.font, &writer);
            const qreal width = rect.width() - 2 * item.gapX * scale;
            // Word by word into lines no wider than the box.
            QStringList lines;
            for (const QString &paragraph : item.lines) {
                QString line;
                for (const QString &word : paragraph.split(QLatin1Char(' '))) {
                    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
                    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
                        lines << line;
                        line = word;
                    } else {
                        line = longer;
                    }
                }
                lines << line;
            }
            qreal y = rect.top() + item.gapY * scale + metrics.ascent();
            for (const QString &line : lines) {
                qreal x = rect.left() + item.gapX * scale;
                if (item.alignment & Qt::AlignRight)
                    x = rect.right() - item.gapX * scale - metrics.horizontalAdvance(line);
                else if (item.alignment & Qt::AlignHCenter)
                    x = rect.center().x() - metrics.horizontalAdvance(line) / 2;
                painter.drawText(QPointF(x, y), line);
                y += item.lineHeight * scale;
            }
        }
    }
    painter.end();
}

void benchPdf(World &world)
{
    header("PDF of a bill, layout and drawing (the bound: a bare QPdfWriter laying out and "
           "writing the same text)");
    // The long bill is the shortest of ten pages.
    int tenPages = 418;
    for (;; tenPages += 4) {
        std::unique_ptr<IdocumentItems> items = newDocumentItems();
        if (LaidOutBill(billData(*items, tenPages)).pages().size() >= 10 || tenPages > 1000)
            break;
    }
    for (int lines : {10, tenPages}) {
        std::unique_ptr<IdocumentItems> items = newDocumentItems();
        const PrintoutData data = billData(*items, lines);
        const PreparedPages pages = LaidOutBill(data).pages();
        QString written;
        const QString barePath = world.folder() + QStringLiteral("/bare.pdf");
        const Paired paired = measurePair(
            7,
            [&] {
                const auto result = rachunek(data).prepare(ReportPdf);
                written = result.second;
            },
            [&] { barePdf(pages, barePath); });
        row(QStringLiteral("PDF of a bill of %1 lines, %2 page(s)").arg(lines).arg(pages.size()),
            paired, "<= 2.5");
        note(QStringLiteral("ours %1 bytes, bare %2 bytes")
                 .arg(QFileInfo(written).size())
                 .arg(QFileInfo(barePath).size()));
    }
}

// ---------------------------------------------------------------- registers


void benchRegister(World &world, int documents)
{
    const QSqlDatabase db = world.db();
    sortReset();
    RegisterModel model(db);
    model.setColumns({{QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer faktury"), 85},
                      {QStringLiteral("DATA_WYST"), QStringLiteral("Data wyst."), 70},
                      {QStringLiteral("ID_KONTRAHENTA"), QStringLiteral("Kontrahent"), 120},
                      {QStringLiteral("BRUTTO"), QStringLiteral("Wartość brutto"), 80,
                       RegisterColumn::Kind::Amount}});
    GridSelection selection(&model);
    const int visible = 30;
    auto openAndShow = [&] {
        sortRefresh(0, model, &selection);
        for (int r = std::max(0, model.rowCount() - visible); r < model.rowCount(); ++r) {
            for (int c = 0; c < 4; ++c)
                model.data(model.index(r, c));
        }
    };
    auto scrollAll = [&] {
        sortRefresh(0, model, &selection);
        for (int r = 0; r < model.rowCount(); ++r) {
            for (int c = 0; c < 4; ++c)
                model.data(model.index(r, c));
        }
    };
    const RegisterStatement all = sortStatement(0);
    const int runs = documents >= 100000 ? 5 : 9;
    const QString n = QString::number(documents);
    // The rows a grid shows after opening: the count and the last screenful.
    auto rawOpen = [&] {
        inOneTransaction(db, [&] {
            readAll(db,
                    all.countSql.isEmpty()
                            ? QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(all.sql)
                            : all.countSql,
                    all.values);
            readAll(db,
                    all.sql + QStringLiteral(" ROWS %1 TO %2")
                                  .arg(std::max(1, documents - visible + 1))
                                  .arg(documents + 1),
                    all.values);
        });
    };
    row(QStringLiteral("register open, %1 bills").arg(n),
        measurePair(runs, openAndShow, rawOpen), "<= 2");
    row(QStringLiteral("register scrolled to the end, %1 bills").arg(n),
        measurePair(runs, scrollAll, [&] { readAll(db, all.sql, all.values); }), "<= 2");

    sortConfig &config = sortGetConfig(0);
    config.filterOn = true;
    config.unpaidOnly = true;
    const RegisterStatement unpaid = sortStatement(0);
    row(QStringLiteral("register filter (unpaid), %1 bills").arg(n),
        measurePair(runs, scrollAll, [&] { readAll(db, unpaid.sql, unpaid.values); }), "<= 2");
    config.unpaidOnly = false;
    config.filterOn = false;
    config.searchMode = 1;
    config.searchText = QStringLiteral("Nowak 00");
    const RegisterStatement search = sortStatement(0);
    row(QStringLiteral("register search (purchaser), %1 bills").arg(n),
        measurePair(runs, scrollAll, [&] { readAll(db, search.sql, search.values); }), "<= 2");
    config.searchMode = 2;
    config.searchText = QStringLiteral("Transport");
    const RegisterStatement lines = sortStatement(0);
    row(QStringLiteral("register search (lines), %1 bills").arg(n),
        measurePair(runs, scrollAll, [&] { readAll(db, lines.sql, lines.values); }), "<= 2");
    config.searchMode = 0;
    config.searchText.clear();
    sortReset();
}

// The bills register entered through the window as the user waits for it: the
// page's tab clicked, the filter combos filled, the register opened and the
// grid painted. The bound reads the rows a grid shows after opening (the count
// and the last screenful) raw.
void benchRegisterEntry(World &world, int documents)
{
    TFormMain *form = world.openWindow();
    QTabBar *tabs = form->mainPages()->tabBar();
    const QSqlDatabase db = world.db();
    const int visible = 30;
    auto click = [&](int page) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        QCoreApplication::processEvents();
    };
    // The statement of the register as entering it leaves it (its stored filter).
    click(PageFaktury);
    click(PageWystaw);
    const RegisterStatement shown = sortStatement(0);
    // The count and the last screenful read directly, in one transaction.
    auto rawOpen = [&] {
        inOneTransaction(db, [&] {
            QSqlQuery count(db);
            count.prepare(shown.countSql.isEmpty()
                              ? QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(shown.sql)
                              : shown.countSql);
            for (const QVariant &value : shown.values)
                count.addBindValue(value);
            const int rows = count.exec() && count.next() ? count.value(0).toInt() : 0;
            count.finish();
            readAll(db, shown.sql + QStringLiteral(" ROWS %1 TO %2")
                                        .arg(std::max(1, rows - visible + 1))
                                        .arg(std::max(1, rows)),
                    shown.values);
        });
    };
    const int runs = documents >= 100000 ? 5 : 9;
    row(QStringLiteral("bills register entered, %1 bills").arg(documents),
        measurePair(runs, [&] { click(PageFaktury); }, rawOpen, [&] { click(PageWystaw); }),
        "<= 2");
    if (form->mainPages()->currentIndex() != PageFaktury)
        note(QStringLiteral("the register's page was not entered"));
    // The transactions of one entry (one of them is the reading of the counter itself).
    click(PageWystaw);
    const qint64 before = nextTransaction(db);
    click(PageFaktury);
    note(QStringLiteral("one entry: %1 transaction(s) on the main database")
             .arg(nextTransaction(db) - before - 1));
    const qint64 boundBefore = nextTransaction(db);
    rawOpen();
    note(QStringLiteral("the bound: %1 transaction(s)").arg(nextTransaction(db) - boundBefore - 1));
    world.reportMessages();
    world.closeWindow();
}

// The data module's lists: the bills list fetched whole and a locate of its
// last number, the purchasers' register list reopened (every purchaser
// fetched); the bound is the same statement read forward once.
void benchLists(World &world, int documents)
{
    const QSqlDatabase db = world.db();
    TFormDatabase *module = formDatabase();
    ListQuery *bills = module ? module->Q_Faktury() : nullptr;
    if (!bills) {
        note(QStringLiteral("no data module"));
        return;
    }
    const int runs = documents >= 100000 ? 5 : 9;
    const QString n = QString::number(documents);
    const QString sql = bills->statement();
    QString last;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.exec(sql);
        while (query.next())
            last = query.value(0).toString();
    }
    int held = 0;
    row(QStringLiteral("bills list fetched whole, %1 bills").arg(n),
        measurePair(
            runs,
            [&] {
                bills->close();
                bills->open();
                bills->fetchAll();
                held = bills->rowCount();
            },
            [&] { readAll(db, sql); }),
        "<= 2");
    int found = -1;
    auto scan = [&] {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.exec(sql);
        int columns = -1;
        while (query.next()) {
            if (columns < 0)
                columns = columnsOfRow(query);
            for (int c = 1; c < columns; ++c)
                query.value(c);
            if (query.value(0).toString() == last)
                break;
        }
    };
    row(QStringLiteral("bills list locate of the last, %1 bills").arg(n),
        measurePair(
            runs,
            [&] {
                bills->close();
                bills->open();
                found = bills->locate(QStringLiteral("NR_FAKTURY"), last);
            },
            scan),
        "<= 2");
    if (held != documents || found != documents - 1)
        note(QStringLiteral("held %1 rows, found the last at %2").arg(held).arg(found));
    bills->close();

    QVariantList values;
    const QString purchasers = Purchaser::registerStatement(QString(), values);
    row(QStringLiteral("purchasers list reopened, %1 purchasers").arg(n),
        measurePair(runs, [&] { Purchaser::sort(QString()); },
                    [&] { readAll(db, purchasers, values); }),
        "<= 2");
    if (ListQuery *list = getQuery(MasterLists::Purchasers))
        list->close();
}

// ---------------------------------------------------------------- number

void benchNumber(World &world, int documents)
{
    Numeration scheme;
    if (!scheme.load(QStringLiteral("standard"))) {
        note(QStringLiteral("no scheme"));
        return;
    }
    const documentTypes types(1);
    QString proposed;
    auto ours = [&] {
        proposed = scheme.nextNumber(types, QDate(2017, 1, 31), QStringLiteral("ACME"),
                                     QStringLiteral("FIRMA"), true);
    };
    // The plainest way: the month's numbers of the seller, and one look-up.
    auto bound = [&] {
        readAll(world.db(),
                QStringLiteral("SELECT NR_FAKTURY, DATA_WYST FROM FAKTURY WHERE "
                               "ID_SPRZEDAWCY = ? AND DATA_WYST >= ? AND DATA_WYST < ?"),
                {QStringLiteral("FIRMA"), QDate(2017, 1, 1), QDate(2017, 2, 1)});
        readAll(world.db(), QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY WHERE NR_FAKTURY = ?"),
                {proposed});
    };
    ours();
    row(QStringLiteral("next-number proposal, %1 bills").arg(documents),
        measurePair(9, ours, bound), "<= 2");
}

// ---------------------------------------------------------------- views

void benchViews(World &world, int documents)
{
    const QSqlDatabase db = world.db();
    // Small sizes take a few milliseconds a run: more rounds steady their ratio.
    const int runs = documents >= 100000 ? 3 : documents >= 10000 ? 7 : 15;
    // The plainest way to the same sums: each document's lines summed per rate
    // from the table, and the headers the rows are made of.
    auto grouped = [&](const char *lines, const char *number, const char *headers) {
        readAll(db, QStringLiteral("SELECT %1, VAT, SUM(NETTO), SUM(KWOTAVAT), SUM(BRUTTO) "
                                   "FROM %2 GROUP BY %1, VAT")
                        .arg(QLatin1String(number), QLatin1String(lines)));
        readAll(db, QStringLiteral("SELECT %1").arg(QLatin1String(headers)));
    };
    // The bound's statements read in one transaction, as ours is one statement:
    // with forced writes each transaction's end costs a write to the disk.
    QSqlDatabase connection = db;
    auto oneTransaction = [&](const std::function<void()> &reads) {
        return [&connection, reads] {
            connection.transaction();
            reads();
            connection.commit();
        };
    };
    auto sales = [&] {
        grouped("WYST_POZYCJE", "NR_FAKTURY",
                "NR_FAKTURY, RODZAJ, ID_SPRZEDAWCY, DATA_WYST, DATA_SP, ID_KONTRAHENTA, "
                "ID_KONTRAHENTA2, LICZOD, KURS, KURS_WALUTY, PRZELICZNIK, NETTO, WARTOSCVAT, "
                "BRUTTO FROM FAKTURY");
    };
    auto all = [&] {
        sales();
        grouped("WYST_POZYCJE_KORYG", "NR_F_KORYG",
                "NR_F_KORYG, NR_FAKTURY, RODZAJ_KOR, DATA_WYST, LICZOD, KURS, KURS_WALUTY, "
                "PRZELICZNIK, NETTO, WARTOSCVAT, BRUTTO FROM FAKTURY_KORYG");
        grouped("WYST_POZYCJE_ZAL", "NR_F_ZAL",
                "NR_F_ZAL, ID_SPRZEDAWCY, DATA_WYST, DATA_SP, ID_KONTRAHENTA, LICZOD, KURS, "
                "KURS_WALUTY, PRZELICZNIK, NETTO, WARTOSCVAT, BRUTTO, WPLACONO FROM FAKTURY_ZAL");
        grouped("WYST_POZYCJE_EXPO", "NR_F_EXPO",
                "NR_F_EXPO, ID_SPRZEDAWCY, DATA_WYST, DATA_SP, ID_KONTRAHENTA, KURS, "
                "KURS_WALUTY, PRZELICZNIK, NETTO, WARTOSCVAT, BRUTTO FROM FAKTURY_EXPO");
    };
    // The purchases, the VAT RR invoices among the bills and the corrections
    // of the RR purchases, each correction read with its lines after.
    auto purchases = [&] {
        grouped("POZYCJE_ZAK", "NR_FAKTURY",
                "NR_FAKTURY, ZAMOWIENIE, ID_SPRZEDAWCY, DATA_WYST, ID_KONTRAHENTA, "
                "ID_KONTRAHENTA2, LICZOD, KURS, KURS_WALUTY, PRZELICZNIK, NETTO, WARTOSCVAT, "
                "BRUTTO, ZAPLACONA, POZOSTALO, FORMA_PL, DATA_PL, DATA_SP, ZDARZENIE, KOL "
                "FROM ZAKUPOWE");
        grouped("WYST_POZYCJE_KORYG_RR", "NR_F_KORYG",
                "NR_F_KORYG, NR_FAKTURY, NR_KOREKTY_POPRZ, ZAMOWIENIE, DATA_WYST, LICZOD, KURS, "
                "KURS_WALUTY, PRZELICZNIK, FORMA_PL, DATA_PL FROM FAKTURY_KORYG_RR");
        readAll(db, QStringLiteral("SELECT NR_FAKTURY, ID_SPRZEDAWCY, DATA_WYST, ID_KONTRAHENTA, "
                                   "LICZOD, KURS, NETTO, WARTOSCVAT, BRUTTO FROM FAKTURY "
                                   "WHERE RODZAJ IN (5, 9)"));
    };
    // The tax book: every sale, purchase and correction, and the book's own
    // entries.
    auto taxBook = [&] {
        all();
        purchases();
        readAll(db, QStringLiteral("SELECT * FROM KSIEGA"));
    };
    const std::pair<const char *, std::function<void()>> views[] = {
        {"V_REJESTR_FAKTUR_VAT_SUMAN", oneTransaction(sales)},
        {"V_REJESTR_FAKTUR_ALL_SUMAN", oneTransaction(all)},
        {"V_ZESTAWIENIE_FAKTUR_ZAK", oneTransaction(purchases)},
        {"V_PKPIR", oneTransaction(taxBook)}};
    // Ours is the summaries' road: the data module's report query opened on the
    // view and every row read into it, then closed.
    TFormDatabase *module = formDatabase();
    if (!module) {
        note(QStringLiteral("no data module"));
        return;
    }
    for (const auto &view : views) {
        int rows = 0;
        const QString sql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(view.first));
        const Paired paired = measurePair(
            runs,
            [&] {
                rows = module->openReportSql(sql) ? module->reportSql()->rowCount() : -1;
                module->closeReportSql();
            },
            view.second);
        row(QStringLiteral("%1, %2 bills").arg(QLatin1String(view.first)).arg(documents),
            paired, "<= 2");
        note(QStringLiteral("%1 rows").arg(rows));
        // The same road against the view read raw, every row and column: what the
        // road adds to the view's own cost.
        row(QStringLiteral("%1, %2 bills, against the view read raw")
                .arg(QLatin1String(view.first))
                .arg(documents),
            measurePair(
                runs,
                [&] {
                    rows = module->openReportSql(sql) ? module->reportSql()->rowCount() : -1;
                    module->closeReportSql();
                },
                oneTransaction([&] { readAll(db, sql); })),
            "~ 1");
    }
}

// ---------------------------------------------------------------- month

// One month's registers, the statements and summaries they read, the tax book
// and both audit files, each read as the program reads it, against a raw
// statement over the same stored rows of the month: the headers of the
// month found by their issue date (FAKTURY through its date index), each
// with its stored figures (KWOTY_DOKUMENTOW) and its party, a correction
// with its stored state and the state it corrected.
void benchMonth(World &world, int documents)
{
    const QSqlDatabase db = world.db();
    const int runs = documents >= 100000 ? 7 : 11;
    const QDate from(2016, 12, 1);
    const QDate to(2016, 12, 31);
    const QString seller = QStringLiteral("FIRMA");
    TFormDatabase *module = formDatabase();
    if (!module) {
        note(QStringLiteral("no data module"));
        return;
    }
    auto buckets = [](const char *alias) {
        QStringList columns;
        for (const QString &column : ViewAmounts::registerBucketColumns())
            columns << QLatin1String(alias) + QLatin1Char('.') + column;
        return columns.join(QLatin1String(", "));
    };
    const QString party = QStringLiteral(
            "K.FIRMA, K.NAZWISKO, K.ULICA, K.NR_DOMU, K.NR_LOKALU, K.KOD, K.MIEJSCOWOSC, K.NIP");
    const QVariantList month = {from, to, seller};
    // The month's bills (kinds: "all", "sales" without the VAT RR invoices,
    // "rr" those alone) with their stored figures and purchaser.
    auto bills = [&](const char *kinds, const QString &more = QString()) {
        const QString which = QLatin1String(kinds) == QLatin1String("rr")
                ? QStringLiteral(" AND F.RODZAJ IN (5, 9)")
                : QLatin1String(kinds) == QLatin1String("sales")
                ? QStringLiteral(" AND F.RODZAJ NOT IN (5, 9)")
                : QString();
        return readAll(db,
                       QStringLiteral("SELECT F.NR_FAKTURY, F.RODZAJ, F.ID_SPRZEDAWCY, "
                                      "F.DATA_WYST, F.DATA_SP, F.ID_KONTRAHENTA, "
                                      "F.ID_KONTRAHENTA2, %1, %2%3 FROM FAKTURY F "
                                      "JOIN KWOTY_DOKUMENTOW Q ON Q.RODZAJ_DOK = 'F' AND "
                                      "Q.NR_DOK = F.NR_FAKTURY LEFT JOIN KONTRAHENCI K ON "
                                      "K.IDENT = F.ID_KONTRAHENTA WHERE F.DATA_WYST BETWEEN ? "
                                      "AND ? AND F.ID_SPRZEDAWCY = ?%4 "
                                      "ORDER BY F.DATA_WYST, F.NR_FAKTURY")
                               .arg(buckets("Q"), party, more, which),
                       month);
    };
    // The month's sales corrections, each with its stored change (what the
    // registers book for it) and the corrected bill's parties.
    auto corrections = [&] {
        return readAll(db,
                       QStringLiteral("SELECT C.NR_F_KORYG, C.NR_FAKTURY, C.DATA_WYST, "
                                      "C.RODZAJ_KOR, C.NR_KOREKTY_POPRZ, F.ID_SPRZEDAWCY, "
                                      "F.ID_KONTRAHENTA, F.ID_KONTRAHENTA2, F.ZAPLACONA, "
                                      "C.FORMA_PL, C.DATA_PL, %1, %2 "
                                      "FROM FAKTURY_KORYG C "
                                      "JOIN KWOTY_DOKUMENTOW A ON A.RODZAJ_DOK = 'C' AND "
                                      "A.NR_DOK = C.NR_F_KORYG "
                                      "LEFT JOIN FAKTURY F ON F.NR_FAKTURY = C.NR_FAKTURY "
                                      "LEFT JOIN KONTRAHENCI K ON K.IDENT = F.ID_KONTRAHENTA "
                                      "WHERE C.DATA_WYST BETWEEN ? AND ? "
                                      "ORDER BY C.DATA_WYST, C.NR_F_KORYG")
                               .arg(buckets("A"), party),
                       {from, to});
    };
    // The month's advance and export invoices with their stored figures.
    auto advancesAndExports = [&] {
        readAll(db,
                QStringLiteral("SELECT Z.NR_F_ZAL, Z.ID_SPRZEDAWCY, Z.DATA_WYST, Z.DATA_SP, "
                               "Z.ID_KONTRAHENTA, Z.KONCOWA, %1, %2 FROM FAKTURY_ZAL Z "
                               "JOIN KWOTY_DOKUMENTOW Q ON Q.RODZAJ_DOK = 'P' AND "
                               "Q.NR_DOK = Z.NR_F_ZAL LEFT JOIN KONTRAHENCI K ON "
                               "K.IDENT = Z.ID_KONTRAHENTA WHERE Z.DATA_WYST BETWEEN ? AND ? "
                               "AND Z.ID_SPRZEDAWCY = ?")
                        .arg(buckets("Q"), party),
                month);
        readAll(db,
                QStringLiteral("SELECT E.NR_F_EXPO, E.ID_SPRZEDAWCY, E.DATA_WYST, E.DATA_SP, "
                               "E.ID_KONTRAHENTA, %1, %2 FROM FAKTURY_EXPO E "
                               "JOIN KWOTY_DOKUMENTOW Q ON Q.RODZAJ_DOK = 'E' AND "
                               "Q.NR_DOK = E.NR_F_EXPO LEFT JOIN KONTRAHENCI K ON "
                               "K.IDENT = E.ID_KONTRAHENTA WHERE E.DATA_WYST BETWEEN ? AND ? "
                               "AND E.ID_SPRZEDAWCY = ?")
                        .arg(buckets("Q"), party),
                month);
    };
    // The month's purchases with their stored figures and supplier.
    auto purchases = [&] {
        return readAll(db,
                       QStringLiteral("SELECT P.NR_FAKTURY, P.ZAMOWIENIE, P.ID_SPRZEDAWCY, "
                                      "P.DATA_WYST, P.ID_KONTRAHENTA, P.ID_KONTRAHENTA2, "
                                      "P.ZAPLACONA, P.POZOSTALO, P.FORMA_PL, P.DATA_PL, "
                                      "P.DATA_SP, P.ZDARZENIE, P.KOL, %1, %2 FROM ZAKUPOWE P "
                                      "JOIN KWOTY_DOKUMENTOW Q ON Q.RODZAJ_DOK = 'Q' AND "
                                      "Q.NR_DOK = P.NR_FAKTURY LEFT JOIN KONTRAHENCI K ON "
                                      "K.IDENT = P.ID_KONTRAHENTA WHERE P.DATA_WYST BETWEEN ? "
                                      "AND ? AND P.ID_SPRZEDAWCY = ? "
                                      "ORDER BY P.DATA_WYST, P.NR_FAKTURY")
                               .arg(buckets("Q"), party),
                       month);
    };
    // The month's corrections of the RR purchases, each with its stored
    // state and the state before it.
    auto rrCorrections = [&] {
        return readAll(db,
                       QStringLiteral("SELECT C.NR_F_KORYG, C.NR_FAKTURY, C.DATA_WYST, "
                                      "C.ZAMOWIENIE, C.NR_KOREKTY_POPRZ, C.FORMA_PL, C.DATA_PL, "
                                      "P.ID_SPRZEDAWCY, P.ID_KONTRAHENTA, P.ID_KONTRAHENTA2, "
                                      "P.ZAPLACONA, P.ZDARZENIE, P.KOL, %1, %2, %3, %4 "
                                      "FROM FAKTURY_KORYG_RR C "
                                      "JOIN KWOTY_DOKUMENTOW A ON A.RODZAJ_DOK = 'R' AND "
                                      "A.NR_DOK = C.NR_F_KORYG "
                                      "LEFT JOIN KWOTY_DOKUMENTOW PQ ON PQ.RODZAJ_DOK = 'Q' AND "
                                      "PQ.NR_DOK = C.NR_FAKTURY "
                                      "LEFT JOIN KWOTY_DOKUMENTOW PR ON PR.RODZAJ_DOK = 'R' AND "
                                      "PR.NR_DOK = C.NR_KOREKTY_POPRZ "
                                      "LEFT JOIN ZAKUPOWE P ON P.NR_FAKTURY = C.NR_FAKTURY "
                                      "LEFT JOIN KONTRAHENCI K ON K.IDENT = P.ID_KONTRAHENTA "
                                      "WHERE C.DATA_WYST BETWEEN ? AND ? "
                                      "ORDER BY C.DATA_WYST, C.NR_F_KORYG")
                               .arg(buckets("A"), buckets("PQ"), buckets("PR"), party),
                       {from, to});
    };
    QSqlDatabase connection = db;
    auto oneTransaction = [&connection](const std::function<void()> &reads) {
        return [&connection, reads] {
            connection.transaction();
            reads();
            connection.commit();
        };
    };
    auto salesRegister = [&] {
        bills("sales");
        corrections();
        advancesAndExports();
    };
    auto purchaseRegister = [&] {
        purchases();
        rrCorrections();
        bills("rr");
    };
    auto taxBook = [&] {
        bills("all");
        readAll(db, QStringLiteral("SELECT * FROM KSIEGA WHERE DATA_WYST BETWEEN ? AND ? "
                                   "AND ID_SPRZEDAWCY = ?"),
                month);
        purchases();
        corrections();
        rrCorrections();
        advancesAndExports();
    };
    // The invoice summary: the bills with what was paid on them at the
    // desk, and the corrections.
    auto invoiceSummary = [&] {
        bills("all", QStringLiteral(", F.ZAPLACONA, F.POZOSTALO, F.FORMA_PL, F.DATA_PL, "
                                    "(SELECT SUM(KP.KWOTA) FROM KP WHERE KP.FAKTURA = "
                                    "F.NR_FAKTURY)"));
        corrections();
    };
    // The invoice file: the month's złoty bills and corrections with their
    // stored fields, and their lines (a correction's own and those of the
    // document it corrects), each document's lines found by its number (an
    // outer join keeps the engine from reading every line of every month).
    auto invoiceFile = [&] {
        const QString zloty = QStringLiteral(
                " AND (F.WALUTA IS NULL OR TRIM(F.WALUTA) IN ('', 'PLN', 'pln', 'zł', 'ZŁ'))");
        readAll(db,
                QStringLiteral("SELECT F.*, Q.*, %1 FROM FAKTURY F JOIN KWOTY_DOKUMENTOW Q ON "
                               "Q.RODZAJ_DOK = 'F' AND Q.NR_DOK = F.NR_FAKTURY LEFT JOIN "
                               "KONTRAHENCI K ON K.IDENT = F.ID_KONTRAHENTA WHERE F.DATA_WYST "
                               "BETWEEN ? AND ? AND F.ID_SPRZEDAWCY = ?%2 "
                               "ORDER BY F.DATA_WYST, F.NR_FAKTURY")
                        .arg(party, zloty),
                month);
        readAll(db,
                QStringLiteral("SELECT P.*, F.DATA_WYST FROM FAKTURY F LEFT JOIN WYST_POZYCJE P "
                               "ON P.NR_FAKTURY = F.NR_FAKTURY WHERE F.DATA_WYST BETWEEN ? AND ? "
                               "AND F.ID_SPRZEDAWCY = ?%1 AND P.NR_FAKTURY IS NOT NULL "
                               "ORDER BY F.DATA_WYST, P.NR_FAKTURY, P.LP")
                        .arg(zloty),
                month);
        readAll(db,
                QStringLiteral("SELECT C.*, A.*, %1 FROM FAKTURY_KORYG C JOIN KWOTY_DOKUMENTOW A "
                               "ON A.RODZAJ_DOK = 'K' AND A.NR_DOK = C.NR_F_KORYG "
                               "LEFT JOIN FAKTURY F ON F.NR_FAKTURY = C.NR_FAKTURY "
                               "LEFT JOIN KONTRAHENCI K ON K.IDENT = F.ID_KONTRAHENTA "
                               "WHERE C.DATA_WYST BETWEEN ? AND ?%2 "
                               "ORDER BY C.DATA_WYST, C.NR_F_KORYG")
                        .arg(party, QString(zloty).replace(QLatin1String("F.WALUTA"),
                                                           QLatin1String("C.WALUTA"))),
                {from, to});
        readAll(db,
                QStringLiteral("SELECT C.NR_F_KORYG, L.* FROM FAKTURY_KORYG C "
                               "LEFT JOIN WYST_POZYCJE_KORYG L ON L.NR_F_KORYG = C.NR_F_KORYG "
                               "WHERE C.DATA_WYST BETWEEN ? AND ? AND L.NR_F_KORYG IS NOT NULL"),
                {from, to});
        readAll(db,
                QStringLiteral("SELECT C.NR_F_KORYG, L.* FROM FAKTURY_KORYG C "
                               "LEFT JOIN WYST_POZYCJE L ON L.NR_FAKTURY = C.NR_FAKTURY "
                               "WHERE C.DATA_WYST BETWEEN ? AND ? AND L.NR_FAKTURY IS NOT NULL"),
                {from, to});
        // The file holds the month's advance and export invoices too, each
        // with its lines: the bound reads them (tables without a date index,
        // read whole as the program reads them).
        for (const auto &[table, number, lines, kind] :
             {std::tuple{"FAKTURY_ZAL", "NR_F_ZAL", "WYST_POZYCJE_ZAL", "P"},
              std::tuple{"FAKTURY_EXPO", "NR_F_EXPO", "WYST_POZYCJE_EXPO", "E"}}) {
            const QString money =
                    QString(zloty).replace(QLatin1String("F.WALUTA"), QLatin1String("H.WALUTA"));
            readAll(db,
                    QStringLiteral("SELECT H.*, Q.*, %1 FROM %2 H JOIN KWOTY_DOKUMENTOW Q ON "
                                   "Q.RODZAJ_DOK = '%5' AND Q.NR_DOK = H.%3 LEFT JOIN "
                                   "KONTRAHENCI K ON K.IDENT = H.ID_KONTRAHENTA WHERE "
                                   "H.DATA_WYST BETWEEN ? AND ? AND H.ID_SPRZEDAWCY = ?%4")
                            .arg(party, QLatin1String(table), QLatin1String(number), money,
                                 QLatin1String(kind)),
                    month);
            readAll(db,
                    QStringLiteral("SELECT L.* FROM %1 H LEFT JOIN %2 L ON L.%3 = H.%3 "
                                   "WHERE H.DATA_WYST BETWEEN ? AND ? AND H.ID_SPRZEDAWCY = ?%4 "
                                   "AND L.%3 IS NOT NULL")
                            .arg(QLatin1String(table), QLatin1String(lines),
                                 QLatin1String(number), money),
                    month);
        }
    };
    // Ours: the statement the program's printout reads, opened as the
    // summaries open it and every row read.
    struct Read
    {
        QString name;
        QString sql;
        QVariantList values;
        std::function<void()> bound;
    };
    auto monthOf = [](const QString &view, const QString &seller) {
        return QStringLiteral("SELECT * FROM %1 WHERE DATA_WYST >= ? AND DATA_WYST <= ?%2 "
                              "ORDER BY DATA_WYST")
                .arg(view, seller.isEmpty() ? QString()
                                            : QStringLiteral(" AND %1 = ?").arg(seller));
    };
    const rejestr sales(0, from, to, seller, QString());
    const rejestr bought(1, from, to, seller, QString());
    const ksiega book(seller, from, to, false);
    const QList<Read> reads = {
        {QStringLiteral("VAT sales register (V_REJESTR_FAKTUR_ALL_SUMAN)"), sales.statement(),
         sales.values(), oneTransaction(salesRegister)},
        {QStringLiteral("purchase register (V_REJESTR_FAKTUR_ZAK_ALL)"), bought.statement(),
         bought.values(), oneTransaction(purchaseRegister)},
        {QStringLiteral("V_REJESTR_FAKTUR_VAT_SUMAN"),
         monthOf(QStringLiteral("V_REJESTR_FAKTUR_VAT_SUMAN"), QStringLiteral("ID_SPRZEDAWCY")),
         month, oneTransaction([&] { bills("all"); })},
        {QStringLiteral("V_KOREKTY_ZMIANA"), monthOf(QStringLiteral("V_KOREKTY_ZMIANA"), {}),
         {from, to}, oneTransaction([&] { corrections(); })},
        {QStringLiteral("V_REJESTR_FAKTUR_ZAK_SUMA"),
         monthOf(QStringLiteral("V_REJESTR_FAKTUR_ZAK_SUMA"), QStringLiteral("ID_SPRZEDAWCY")),
         month, oneTransaction([&] { purchases(); })},
        {QStringLiteral("V_KOREKTY_RR_ZMIANA"), monthOf(QStringLiteral("V_KOREKTY_RR_ZMIANA"), {}),
         {from, to}, oneTransaction([&] { rrCorrections(); })},
        {QStringLiteral("purchase statement (V_ZESTAWIENIE_FAKTUR_ZAK)"),
         monthOf(QStringLiteral("V_ZESTAWIENIE_FAKTUR_ZAK"), QStringLiteral("ID_SPRZEDAWCY")),
         month, oneTransaction(purchaseRegister)},
        {QStringLiteral("invoice summary (V_ZESTAWIENIE_FAKTUR_ALL)"),
         monthOf(QStringLiteral("V_ZESTAWIENIE_FAKTUR_ALL"), QStringLiteral("ID_SPRZEDAWCY")),
         month, oneTransaction(invoiceSummary)},
        {QStringLiteral("tax book (V_PKPIR)"), book.statement(), {seller, from, to},
         oneTransaction(taxBook)},
    };
    for (const Read &read : reads) {
        int rows = 0;
        const Paired paired = measurePair(
                runs,
                [&] {
                    rows = module->openReportSql(read.sql, read.values)
                            ? module->reportSql()->rowCount()
                            : -1;
                    module->closeReportSql();
                },
                read.bound);
        row(QStringLiteral("%1, %2").arg(read.name).arg(documents), paired, "<= 2");
        note(QStringLiteral("%1 rows").arg(rows));
    }
    // The audit files of the month, written whole and saved.
    Vendor firm;
    firm.load(seller, false);
    const QString path = QDir(world.folder()).filePath(QStringLiteral("month.xml"));
    bool written = true;
    auto file = [&](JpkDocument &writer) {
        writer.generateHeader(from, to, QStringLiteral("1471"), QStringLiteral("PLN"));
        written = writer.generateSubject(firm) && writer.generateContent(seller)
                && writer.save(path) && written;
    };
    // A saved file waits for the disk once at its end, whatever its writer:
    // the second bound of each file is its reads and the same bytes saved as
    // the program saves a whole file (the disk's wait on both sides), so that
    // the ratio shows the writer's own cost beyond the plainest way of
    // producing the same saved file.
    const QString plain = QDir(world.folder()).filePath(QStringLiteral("plain.xml"));
    auto measureFile = [&](const QString &name, const std::function<void()> &ours,
                           const std::function<void()> &reads) {
        written = true;
        row(QStringLiteral("%1 written, %2").arg(name).arg(documents),
            measurePair(runs, ours, reads), "<= 2");
        note(QStringLiteral("%1 bytes%2").arg(QFileInfo(path).size()).arg(
                written ? QString() : QStringLiteral(", FAILED")));
        QFile saved(path);
        const QByteArray bytes = saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
        bool saves = true;
        row(QStringLiteral("%1 written, against its reads and its bytes saved, %2")
                    .arg(name)
                    .arg(documents),
            measurePair(runs, ours,
                        [&] {
                            reads();
                            saves = writeWholeFile(plain, bytes) && saves;
                        }),
            "<= 2");
        if (!saves || !written)
            note(QStringLiteral("FAILED"));
    };
    measureFile(
            QStringLiteral("JPK_VAT"),
            [&] {
                JpkVat writer;
                file(writer);
            },
            oneTransaction([&] {
                salesRegister();
                purchaseRegister();
            }));
    measureFile(
            QStringLiteral("JPK_FA"),
            [&] {
                JpkFa writer;
                file(writer);
            },
            oneTransaction(invoiceFile));
}

// ---------------------------------------------------------------- combos

// The purchaser combo of the issuing tab reached by the user: focus, the popup
// opened (a screenful of rows painted), and a letter typed into it.
void benchReach(World &world, int documents)
{
    const QSqlDatabase db = world.db();
    const int runs = documents >= 100000 ? 5 : 9;
    const QString n = QString::number(documents);
    QComboBox *combo = nullptr;
    auto open = [&] {
        TFormMain *form = world.openWindow();
        combo = form->findChild<QComboBox *>(QStringLiteral("cbbWystawNabywca"));
    };
    auto reach = [&] {
        combo->setFocus(Qt::MouseFocusReason);
        combo->showPopup();
        QCoreApplication::processEvents();
        combo->hidePopup();
    };
    const int visible = 14;
    // The plainest way to show a screenful: its rows read raw by the key.
    auto screenful = [&] {
        readAll(db, QStringLiteral("SELECT FIRST %1 IDENT FROM KONTRAHENCI WHERE USUNIETY = 0 "
                                   "AND WIDOCZNY = 1 ORDER BY IDENT")
                        .arg(visible));
    };
    row(QStringLiteral("purchaser combo first reach, %1 purchasers").arg(n),
        measurePair(runs, reach, screenful, open), "-");
    note(QStringLiteral("combo rows after the reach: %1").arg(combo->count()));

    // A stored purchaser far down the list, shown when the combo is reached.
    QSqlQuery far(db);
    far.exec(QStringLiteral("SELECT FIRST 1 SKIP %1 IDENT FROM KONTRAHENCI WHERE USUNIETY = 0 "
                            "AND WIDOCZNY = 1 ORDER BY LOWER(IDENT)")
                 .arg(documents * 9 / 10));
    const QString farIdent = far.next() ? far.value(0).toString() : QStringLiteral("ACME");
    far.finish();
    row(QStringLiteral("reach standing on a purchaser 90% down, %1").arg(n),
        measurePair(runs, reach, screenful,
                    [&] {
                        open();
                        world.form()->issuingTab()->setPurchaser(farIdent);
                    }),
        "-");
    note(QStringLiteral("shown: %1 (wanted %2)").arg(combo->currentText(), farIdent));

    // A letter typed into the reached combo: the completion of the prefix.
    static const char letters[] = "kwnz";
    int next = 0;
    QLineEdit *line = nullptr;
    const Paired typing = measurePair(
        runs,
        [&] {
            QTest::keyClick(line, letters[next++ % 4]);
            QCoreApplication::processEvents();
        },
        screenful,
        [&] {
            open();
            reach();
            line = combo->lineEdit();
            line->clear();
        });
    row(QStringLiteral("a letter typed into the combo, %1").arg(n), typing, "-");
    note(QStringLiteral("completed to: %1").arg(line->text()));
    world.reportMessages();
    world.closeWindow();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    s_quick = arguments.contains(QStringLiteral("--quick"));
    const int only = int(arguments.indexOf(QStringLiteral("--only")));
    if (only >= 0)
        s_only = arguments.value(only + 1);
    std::printf("Medians of several runs, milliseconds; ratio = ours / bound.%s\n",
                s_quick ? " Quick run (up to 10,000 documents)." : "");

    QList<int> sizes = s_quick ? QList<int>{1000, 10000} : QList<int>{1000, 10000, 100000};
    const int sizeAt = int(arguments.indexOf(QStringLiteral("--documents")));
    if (sizeAt >= 0 && arguments.value(sizeAt + 1).toInt() > 0)
        sizes = {arguments.value(sizeAt + 1).toInt()};
    s_largest = sizes.last();
    const int linesAt = int(arguments.indexOf(QStringLiteral("--lines")));
    if (linesAt >= 0 && arguments.value(linesAt + 1).toInt() > 0)
        s_lines = {arguments.value(linesAt + 1).toInt()};
    const int runsAt = int(arguments.indexOf(QStringLiteral("--runs")));
    if (runsAt >= 0 && arguments.value(runsAt + 1).toInt() > 0)
        s_saveRuns = arguments.value(runsAt + 1).toInt();

    if (wanted("save")) {
        header("Saving a bill (the bound: the same rows as prepared INSERTs in one transaction)");
        if (auto world = makeWorld(sized(0)))
            benchSave(*world, QStringLiteral("empty folder"));
        if (auto world = makeWorld(sized(largest())))
            benchSave(*world, QStringLiteral("%1 documents").arg(largest()));
    }
    if (wanted("server")) {
        header("Saving a bill into a server database (the bound: the same rows as prepared "
               "INSERTs over the same connection)");
        FirebirdTestServer server;
        auto world = server.isRunning() ? makeWorld(sized(0)) : nullptr;
        if (!server.isRunning())
            note(QStringLiteral("no server: ") + server.skipReason());
        else if (world && world->moveOntoServer(server.server(), server.password()))
            benchSave(*world, QStringLiteral("server"));
        else
            note(QStringLiteral("connecting to the server failed"));
    }
    if (wanted("load")) {
        header("\"Popraw dokument\" (the bound: the raw reads of the header, the lines and "
               "the purchaser in one transaction)");
        for (int documents : sizes) {
            if (auto world = makeWorld(sized(documents)))
                benchLoad(*world, documents);
        }
    }
    if (wanted("start")) {
        header("Start-up to the main window (the bound: the same on an empty database)");
        // The empty database each world starts on for its bound.
        makeWorld(sized(0));
        for (int documents : sizes) {
            if (auto world = makeWorld(sized(documents)))
                benchStartUp(*world, documents);
        }
    }
    if (wanted("first")) {
        header("First start (the bound: copying two ready-made database files)");
        benchFirstStart();
    }
    if (wanted("keystroke")) {
        header("Typing into a grid cell (the bound: 5 ms)");
        for (int documents : sizes) {
            if (auto world = makeWorld(sized(documents)))
                row(QStringLiteral("keystroke in a grid cell, %1 goods").arg(documents),
                    keystroke(*world), 5.0, "< 5 ms");
        }
    }
    if (wanted("typing"))
        benchTyping();
    if (wanted("pdf")) {
        if (auto world = makeWorld(sized(0)))
            benchPdf(*world);
    }
    if (wanted("reach")) {
        header("Reaching the purchaser combo (the bound: a screenful of purchasers read raw)");
        for (int documents : sizes) {
            if (auto world = makeWorld(sized(documents)))
                benchReach(*world, documents);
        }
    }
    if (wanted("month")) {
        header("One month, December 2016 (the bound: a raw statement over the month's stored "
               "rows, the headers found by their issue date)");
        for (int documents : sizes) {
            if (documents < 10000)
                continue;
            if (auto world = makeWorld(sized(documents)))
                benchMonth(*world, documents);
        }
    }
    if (wanted("register") || wanted("entry") || wanted("lists") || wanted("number")
        || wanted("views")) {
        header("Bills register, number proposal and register views (the bound: the raw "
               "SELECT of the same rows)");
        for (int documents : sizes) {
            auto world = makeWorld(sized(documents));
            if (!world)
                continue;
            if (wanted("register"))
                benchRegister(*world, documents);
            if (wanted("register entry"))
                benchRegisterEntry(*world, documents);
            if (wanted("register lists"))
                benchLists(*world, documents);
            if (wanted("number"))
                benchNumber(*world, documents);
            if (wanted("views"))
                benchViews(*world, documents);
        }
    }
    return 0;
}
