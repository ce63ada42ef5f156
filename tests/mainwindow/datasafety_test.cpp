#include "filedialoganswer.h"
#include "issuingwindowfixture.h"

#include <database/databasecreator.h>
#include <database/exportimport.h>
#include <database/legacydatabase.h>
#include <database/schemaupgrade.h>
#include <frame/configuration.h>
#include <frame/startuperrorstate.h>
#include <frame/filehelpers.h>
#include <mainwindow/ui/datasafety.h>
#include <mainwindow/ui/maintoolbar.h>
#include <platform/filemodes.h>
#include <platform/openfiles.h>
#include <registers/ui/registergrid.h>
#include <support/filemodes.h>
#include <support/isqlscript.h>
#include <support/processids.h>
#include <support/runfolders.h>
#include <support/ziparchive.h>

#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTabBar>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include <sys/stat.h>

class DataSafetyWindowTest : public IssuingWindowTest
{
protected:
    QToolButton *toolbarButton(const char *name) { return form->toolbar()->button(name); }

    // Every row of every table of ours, in key order, as text.
    QStringList dump() { return dump(formDatabase()->mainDatabase()); }
    static QStringList dump(QSqlDatabase db)
    {
        QStringList tables;
        QSqlQuery names(db);
        names.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                  "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                                  "ORDER BY 1"));
        while (names.next())
            tables << names.value(0).toString();
        QStringList rows;
        for (const QString &table : tables) {
            QSqlQuery query(db);
            // Names from the engine's own catalogue.
            EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY 1")))
                    << table.toStdString();
            // Described once: each description reads the catalogue per numeric column.
            const int columns = query.record().count();
            while (query.next()) {
                QStringList values{table};
                for (int i = 0; i < columns; ++i)
                    values << query.value(i).toString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows;
    }

    // Every row of the database in the archive, unpacked aside; one "unreadable" row
    // when the archive gives no database.
    QStringList archiveDump(const QString &archive)
    {
        static int s_unpacked = 0;
        const QString folder = env.path(QStringLiteral("rozpakowane/%1").arg(++s_unpacked));
        QDir().mkpath(folder);
        const QString unpacked = folder + QLatin1Char('/')
                + QFileInfo(configuration->databasePath()).fileName();
        ExportImport reader(configuration.get(), &log, ini.get());
        QString error;
        if (!reader.importZipData(unpacked, archive)
            || !openDatabaseConnection(QStringLiteral("archiwum"), unpacked,
                                       DatabaseCredentials(), &error))
            return {QStringLiteral("unreadable ") + archive + QLatin1Char(' ') + error};
        QStringList rows;
        {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("archiwum"), false);
            rows = dump(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("archiwum"));
        return rows;
    }

    // The archives in the data folder, by name.
    QStringList dataFolderArchives() const
    {
        QStringList paths;
        const QString folder = configuration->dataFolder();
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*.zip")}, QDir::Files,
                                                          QDir::Name))
            paths << folder + name;
        return paths;
    }

    // Clicks the import button and answers the file dialog with path and the
    // confirmation with Yes; the texts of every box shown.
    QStringList importThroughToolbar(const QString &path)
    {
        env.presenter().clear();
        env.presenter().queueAnswer(MessageAnswer::Yes);
        QString dialog;
        answerFileDialog(path, &dialog);
        QTest::mouseClick(toolbarButton("btnMainImport"), Qt::LeftButton);
        QStringList texts;
        for (const auto &request : env.presenter().requests())
            texts << request.text;
        return texts;
    }

    // The day's backup falls due and "Wyjście" is clicked.
    void exitWithBackupDue()
    {
        ini->setDate(QStringLiteral("Admin"), QStringLiteral("Data_archiwizacji_local"),
                     currentDate().addDays(-40));
        QTest::mouseClick(toolbarButton("btnWyjscie"), Qt::LeftButton);
        EXPECT_EQ(ini->getDate(QStringLiteral("Admin"),
                               QStringLiteral("Data_archiwizacji_local"), QDate()),
                  currentDate());
        form.reset();
    }
};

namespace {

QString joined(const QStringList &rows)
{
    return rows.join(QLatin1Char('\n'));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(DataSafetyWindowTest, ExportedDataComesBackWholeIntoAFreshFolder)
{
    compose();
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE")), 2);
    QStringList original = dump();
    ASSERT_GT(original.size(), 5);

    const QString archive = env.path(QStringLiteral("archiwa/moje.zip"));
    QDir().mkpath(env.path(QStringLiteral("archiwa")));
    QString dialog;
    ASSERT_TRUE(toolbarButton("btnMainExport")->isEnabled());
    answerFileDialog(archive, &dialog);
    QTest::mouseClick(toolbarButton("btnMainExport"), Qt::LeftButton);
    EXPECT_EQ(dialog, QStringLiteral("SaveDialog1"));
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Archiwizacja zakończona powodzeniem!"));
    ASSERT_TRUE(QFileInfo::exists(archive));
    EXPECT_EQ(form->getDatabaseDir(), env.path(QStringLiteral("archiwa/")));
    EXPECT_EQ(dump().join(QLatin1Char('\n')).toStdString(), original.join(QLatin1Char('\n')).toStdString());

    // A fresh data folder: a new empty database and no ini file.
    form.reset();
    data.destroyModule();
    const QString dataFolder = configuration->dataFolder();
    ASSERT_TRUE(QDir(dataFolder).removeRecursively());
    QFile::remove(env.path(QStringLiteral("Kortum.ini")));
    TemporaryDataModule fresh;
    ASSERT_TRUE(fresh.isValid());
    openWindow(1);
    QSqlQuery bills(formDatabase()->mainDatabase());
    ASSERT_TRUE(bills.exec(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")) && bills.next());
    EXPECT_EQ(bills.value(0).toInt(), 0);
    bills = QSqlQuery();
    // A buyer of the data the import replaces, shown on the issuing tab.
    Purchaser *gone = new Purchaser(
            QStringLiteral("ZNIKNIE"), QString(),
            Address(QStringLiteral("Krótka"), QString(), QString(), QStringLiteral("30-001"),
                    QStringLiteral("Kraków"), QStringLiteral("Polska"), QStringLiteral("PL")),
            IdentityCard(), QString(), QStringLiteral("Zniknie S.A."), QString(), QString(),
            QString(), QString(), QString(), QString(), 0, QString(), QString(), QString(),
            QString(), QString(), QString(), QString(), QString(), QString(), QString(),
            QString(), QString(), QString(), QString(), QString());
    ASSERT_TRUE(gone->insert());
    gone->release();
    form->issuingTab()->reloadPurchasers(QStringLiteral("ZNIKNIE"));
    ASSERT_EQ(form->issuingTab()->parties().purchaser, QStringLiteral("ZNIKNIE"));

    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    answerFileDialog(archive, &dialog);
    QTest::mouseClick(toolbarButton("btnMainImport"), Qt::LeftButton);
    EXPECT_EQ(dialog, QStringLiteral("OpenDialog1"));
    ASSERT_GE(env.presenter().count(), 2);
    EXPECT_EQ(env.presenter().requests().at(0).text,
              QStringLiteral("Czy zastąpić aktualne dane, danymi z archiwum?"));
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Dearchiwizacja zakończona powodzeniem!"));
    // The counters start again after an import and are judged by the imported bills:
    // the next bill takes the number after the imported one.
    EXPECT_EQ(form->issuingTab()->header().number, QStringLiteral("2/01/2017"));
    // Nothing of the replaced data stays on the issuing tab.
    EXPECT_NE(form->issuingTab()->parties().purchaser, QStringLiteral("ZNIKNIE"));
    EXPECT_NE(form->findChild<QComboBox *>(QStringLiteral("cbbWystawNabywca"))->currentText(),
              QStringLiteral("ZNIKNIE"));
    const auto withoutCounters = [](QStringList rows) {
        rows.removeIf([](const QString &row) { return row.startsWith(QLatin1String("NUMERACJE|")); });
        return rows;
    };
    const QStringList imported = withoutCounters(dump());
    original = withoutCounters(original);
    for (const QString &row : original)
        EXPECT_TRUE(imported.contains(row)) << "missing " << row.toStdString();
    for (const QString &row : imported)
        EXPECT_TRUE(original.contains(row)) << "new " << row.toStdString();
    EXPECT_EQ(form->mainPages()->currentIndex(), int(PageWystaw));
    // The fresh database was put aside before it was replaced.
    EXPECT_TRUE(QFileInfo::exists(dataFolder + form->dataSafety()->exportImport().archiveFileName()));
    form.reset();
}

// An import while the bills register is open: the register lets the
// database go (nothing of it holds the file the import replaces) and, shown
// again, lists the imported bills.
TEST_F(DataSafetyWindowTest, ImportWithTheRegisterOpenShowsTheImportedBills)
{
    compose();
    press("btnZapisz");
    const QString archive = env.path(QStringLiteral("jeden.zip"));
    QString dialog;
    answerFileDialog(archive, &dialog);
    QTest::mouseClick(toolbarButton("btnMainExport"), Qt::LeftButton);
    ASSERT_TRUE(QFileInfo::exists(archive));
    compose();
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 2);

    const auto shownNumbers = [&] {
        clickTab(form->mainPages(), PageFaktury);
        const QAbstractItemModel *model = find<RegisterGrid>("dbgrdFaktury0")->model();
        QStringList numbers;
        for (int row = 0; row < model->rowCount(); ++row)
            numbers << model->index(row, 0).data().toString();
        return numbers;
    };
    EXPECT_EQ(shownNumbers(), (QStringList{QStringLiteral("1/01/2017"),
                                           QStringLiteral("2/01/2017")}));

    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    answerFileDialog(archive, &dialog);
    QTest::mouseClick(toolbarButton("btnMainImport"), Qt::LeftButton);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Dearchiwizacja zakończona powodzeniem!"));
    EXPECT_TRUE(isConnected());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);
    EXPECT_EQ(shownNumbers(), QStringList{QStringLiteral("1/01/2017")});
}

TEST_F(DataSafetyWindowTest, ImportOfAWrongFileKeepsTheDatabase)
{
    const QString wrong = env.path(QStringLiteral("X.ZIP"));
    ASSERT_TRUE(writeTextFile(wrong, QStringLiteral("x")));
    const QStringList before = dump();
    QString dialog;
    env.presenter().queueAnswer(MessageAnswer::Yes);
    answerFileDialog(wrong, &dialog);
    QTest::mouseClick(toolbarButton("btnMainImport"), Qt::LeftButton);
    ASSERT_GE(env.presenter().count(), 2);
    EXPECT_EQ(env.presenter().requests().at(1).text,
              QStringLiteral("Wybrano błędny plik! Proszę wskazać plik *.zip lub *.fdb."));
    EXPECT_TRUE(isConnected());
    EXPECT_EQ(dump().join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
}

TEST_F(DataSafetyWindowTest, AnotherServerRefusesExportWithoutADialog)
{
    getIniFile()->setString(QStringLiteral("Connection"), QStringLiteral("Server"), QStringLiteral("192.0.2.7"));
    env.presenter().clear();
    const QString dialog = fileDialogCancelledDuring([this] {
        QTest::mouseClick(toolbarButton("btnMainExport"), Qt::LeftButton);
        QCoreApplication::processEvents();
    });
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Operacje import/eksport można wykonać tylko na komputerze pełniącym "
                             "funkcję serwera."));
    getIniFile()->setString(QStringLiteral("Connection"), QStringLiteral("Server"), QStringLiteral("localhost"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.isEmpty());
}

TEST_F(DataSafetyWindowTest, ClosingMakesTheDueBackupInTheChosenFolder)
{
    const QString folder = env.path(QStringLiteral("kopie/"));
    QDir().mkpath(folder);
    // Chosen on the settings page in this run: the closing takes what the page shows.
    QTabBar *tabs = form->mainPages()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(PageUstawienia).center());
    QTest::mouseClick(find<QRadioButton>("rgArchiwizacja2"), Qt::LeftButton, {}, QPoint(4, 4));
    auto *edit = find<QLineEdit>("edtArchiwizacja");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, folder);
    ini->setDate(QStringLiteral("Admin"), QStringLiteral("Data_archiwizacji_local"),
                 currentDate().addDays(-7));
    QTest::mouseClick(toolbarButton("btnWyjscie"), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("dane_") + configuration->shortName()
                                  + QStringLiteral("_2017-01-31.zip")));
    EXPECT_EQ(ini->getDate(QStringLiteral("Admin"), QStringLiteral("Data_archiwizacji_local"), QDate()),
              currentDate());
}

// Archives that must never take the working database's place: each is refused with
// the reason, the database keeps every row, and the archive made at closing holds it.
TEST_F(DataSafetyWindowTest, BrokenArchivesAreRefusedAndTheClosingArchiveKeepsTheGoodData)
{
    compose();
    press("btnZapisz");
    const QStringList before = dump();
    ASSERT_GT(before.size(), 5);
    const QString dataFolder = configuration->dataFolder();
    const QByteArray name = QFileInfo(configuration->databasePath()).fileName().toUtf8();

    // The good database as an exported archive, to cut short.
    const QString good = env.path(QStringLiteral("dobre.zip"));
    {
        ExportImport exporter(configuration.get(), &log, ini.get());
        ASSERT_TRUE(exporter.exportData(configuration->databasePath(), good));
    }
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = goodFile.readAll();
    goodFile.close();
    QFile database(configuration->databasePath());
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    const QByteArray databaseBytes = database.readAll();
    database.close();

    QByteArray noise(1 << 20, Qt::Uninitialized);
    QRandomGenerator generator(58);
    for (char &c : noise)
        c = char(generator.bounded(256));
    const QString foreign = env.path(QStringLiteral("obca/") + QString::fromUtf8(name));
    QDir().mkpath(env.path(QStringLiteral("obca")));
    QString error;
    ASSERT_TRUE(createEmptyDatabase(foreign, DatabaseCredentials(), &error, WriteMode::Buffered))
            << error.toStdString();
    QFile foreignFile(foreign);
    ASSERT_TRUE(foreignFile.open(QIODevice::ReadOnly));
    const QByteArray foreignBytes = foreignFile.readAll();
    foreignFile.close();

    const struct {
        const char *file;
        std::function<bool(const QString &)> make;
        QString reason;
    } cases[] = {
            {"losowe.zip", [&](const QString &p) { return writeZip(p, {{name, noise}}); },
             QStringLiteral("plik nie jest poprawną bazą danych")},
            {"obca.zip", [&](const QString &p) { return writeZip(p, {{name, foreignBytes}}); },
             QStringLiteral("plik nie jest bazą danych programu")},
            {"dowiazanie.zip",
             [&](const QString &p) {
                 return writeZip(p, {{name, configuration->databasePath().toUtf8(), true}});
             },
             QStringLiteral("element archiwum nie jest zwykłym plikiem: ") + name},
            {"bomba.zip",
             [&](const QString &p) {
                 return writeZip(p, {{name, QByteArray(8 << 20, '\0')}})
                         && setDeclaredSize(p, 4096);
             },
             QStringLiteral("plik w archiwum rozpakowuje się do większego rozmiaru, niż "
                            "podaje archiwum")},
            {"olbrzym.zip",
             [&](const QString &p) {
                 return writeZip(p, {{name, QByteArray(1 << 20, '\0')}})
                         && setDeclaredSize(p, 0xFFFFFF00u);
             },
             QStringLiteral("plik %1 w archiwum jest za duży (4294967040 bajtów)")
                     .arg(QString::fromUtf8(name))},
            {"urwane.zip",
             [&](const QString &p) {
                 QFile file(p);
                 return file.open(QIODevice::WriteOnly)
                         && file.write(goodBytes.left(goodBytes.size() / 2))
                         == goodBytes.size() / 2;
             },
             QString()},
            {"wyjscie.zip",
             [&](const QString &p) { return writeZip(p, {{"../" + name, databaseBytes}}); },
             QStringLiteral("niedozwolona nazwa pliku w archiwum: ../") + name},
    };
    for (const auto &c : cases) {
        const QString archive = env.path(QLatin1String(c.file));
        ASSERT_TRUE(c.make(archive)) << c.file;
        env.presenter().clear();
        env.presenter().queueAnswer(MessageAnswer::Yes);
        QString dialog;
        answerFileDialog(archive, &dialog);
        QTest::mouseClick(toolbarButton("btnMainImport"), Qt::LeftButton);
        QStringList texts;
        for (const auto &request : env.presenter().requests())
            texts << request.text;
        const QString prefix = QStringLiteral("Błąd podczas dearchiwizacji: ");
        const QStringList refusals = texts.filter(QRegularExpression(
                QLatin1Char('^') + QRegularExpression::escape(prefix) + QStringLiteral(".+")));
        ASSERT_FALSE(refusals.isEmpty()) << c.file << ' ' << texts.join('|').toStdString();
        if (!c.reason.isEmpty()) {
            EXPECT_TRUE(refusals.constFirst().startsWith(prefix + c.reason))
                    << c.file << ' ' << refusals.constFirst().toStdString();
        }
        EXPECT_FALSE(texts.contains(QStringLiteral("Dearchiwizacja zakończona powodzeniem!")))
                << c.file;
        ASSERT_TRUE(isConnected()) << c.file;
        EXPECT_EQ(dump().join(QLatin1Char('\n')).toStdString(),
                  before.join(QLatin1Char('\n')).toStdString())
                << c.file;
    }
    // Nothing unpacked stays beside the database.
    EXPECT_EQ(QDir(dataFolder).entryList({QStringLiteral(".dane-tmp-*")},
                                         QDir::AllEntries | QDir::Hidden),
              QStringList());

    // The closing archive of the day, in the data folder like the safety copy.
    const QString dayArchive =
            dataFolder + form->dataSafety()->exportImport().archiveFileName();
    ASSERT_TRUE(QFileInfo::exists(dayArchive));
    ini->setDate(QStringLiteral("Admin"), QStringLiteral("Data_archiwizacji_local"),
                 currentDate().addDays(-40));
    const QStringList atClosing = dump();
    QTest::mouseClick(toolbarButton("btnWyjscie"), Qt::LeftButton);
    ASSERT_EQ(ini->getDate(QStringLiteral("Admin"), QStringLiteral("Data_archiwizacji_local"),
                           QDate()),
              currentDate());
    form.reset();

    const QString unpacked = env.path(QStringLiteral("sprawdzenie/")) + QString::fromUtf8(name);
    QDir().mkpath(env.path(QStringLiteral("sprawdzenie")));
    ExportImport reader(configuration.get(), &log, ini.get());
    ASSERT_TRUE(reader.importZipData(unpacked, dayArchive));
    {
        ASSERT_TRUE(openDatabaseConnection(QStringLiteral("archiwum-dnia"), unpacked,
                                           DatabaseCredentials(), &error))
                << error.toStdString();
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("archiwum-dnia"), false);
        EXPECT_EQ(dump(db).join(QLatin1Char('\n')).toStdString(),
                  atClosing.join(QLatin1Char('\n')).toStdString());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("archiwum-dnia"));
}

// An export or import that the program's end cut short leaves its private folder,
// which the next start removes from the folders archives go to.
TEST_F(DataSafetyWindowTest, StartRemovesWhatAKilledExportLeft)
{
    const QString folder = env.path(QStringLiteral("kopie/"));
    QDir().mkpath(folder);
    ini->setString(QStringLiteral("Admin"), QStringLiteral("sciezka"), folder);
    // An export, an import and a repair cut short: beside the archives and beside the
    // database.
    const qint64 ended = endedProcessId();
    const QString prefix = QStringLiteral(".dane-tmp-");
    const QStringList leftovers{
            plantRunFolder(folder, prefix, ended),
            plantRunFolder(configuration->dataFolder(), prefix, ended),
            plantRunFolder(QFileInfo(configuration->databasePath()).absolutePath(), prefix, ended)};
    for (const QString &left : leftovers) {
        ASSERT_FALSE(left.isEmpty());
        ASSERT_TRUE(writeTextFile(left + QStringLiteral("/dane_Kortum_2017-01-31.zip.x8Yz0q"),
                                  QStringLiteral("PK")));
    }
    openWindow(1);
    for (const QString &left : leftovers)
        EXPECT_FALSE(QFileInfo::exists(left)) << left.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// Sound Firebird files that are not whole databases of the program: each is refused with
// its reason, told once, before the working database is touched; the safety copies they
// caused and the closing archive all hold the good data.
TEST_F(DataSafetyWindowTest, HollowDatabasesAreRefusedOnceAndEveryArchiveKeepsTheGoodData)
{
    compose();
    press("btnZapisz");
    const QStringList before = dump();
    ASSERT_GT(before.size(), 5);
    const QByteArray name = QFileInfo(configuration->databasePath()).fileName().toUtf8();
    QDir().mkpath(env.path(QStringLiteral("puste")));
    const QString fresh = env.path(QStringLiteral("puste/fresh.fdb"));
    QString error;
    ASSERT_TRUE(createMainDatabase(fresh, &error, DatabaseCredentials(), WriteMode::Buffered))
            << error.toStdString();
    // Files no road of the program makes.
    const QString oneColumn = env.path(QStringLiteral("puste/kolumna.fdb"));
    ASSERT_TRUE(QFile::copy(fresh, oneColumn));
    QFile::setPermissions(oneColumn, QFile::ReadOwner | QFile::WriteOwner);
    const struct {
        const char *file;
        QString script;
        bool zipped;
    } cases[] = {
            {"v138.fdb", hollowDatabaseScript(env.path(QStringLiteral("puste/v138.fdb")), 138), true},
            {"v50.fdb", hollowDatabaseScript(env.path(QStringLiteral("puste/v50.fdb")), 50), true},
            {"kolumna.fdb", QStringLiteral("ALTER TABLE FAKTURY DROP MIEJSCE_WYST;\nCOMMIT;\n"),
             true},
            {"v137.fdb", hollowDatabaseScript(env.path(QStringLiteral("puste/v137.fdb")), 137), false},
    };
    const QString prefix = QStringLiteral("Błąd podczas dearchiwizacji: plik nie jest pełną "
                                          "bazą danych programu (brak: ");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString made = env.path(QStringLiteral("puste/")) + QLatin1String(c.file);
        ASSERT_EQ(runIsqlScript(c.script, made == oneColumn ? oneColumn : QString())
                          .toStdString(),
                  std::string());
        QString source = made;
        if (c.zipped) {
            source = made + QStringLiteral(".zip");
            ASSERT_TRUE(writeZip(source, {{name, fileBytes(made)}}));
        }
        const QStringList texts = importThroughToolbar(source);
        const QStringList errors = texts.filter(QStringLiteral("Błąd podczas dearchiwizacji"));
        ASSERT_EQ(errors.size(), 1) << texts.join('|').toStdString();
        EXPECT_TRUE(errors.constFirst().startsWith(prefix)) << errors.constFirst().toStdString();
        EXPECT_FALSE(texts.contains(QStringLiteral("Dearchiwizacja zakończona powodzeniem!")));
        ASSERT_TRUE(isConnected());
        EXPECT_EQ(joined(dump()).toStdString(), joined(before).toStdString());
    }
    const QString dayArchive =
            configuration->dataFolder() + form->dataSafety()->exportImport().archiveFileName();
    ASSERT_TRUE(QFileInfo::exists(dayArchive));
    const QStringList atClosing = dump();
    exitWithBackupDue();

    const QStringList archives = dataFolderArchives();
    ASSERT_GE(archives.size(), 2); // the safety copy and the closing archive at least
    for (const QString &archive : archives)
        EXPECT_EQ(joined(archiveDump(archive)).toStdString(), joined(atClosing).toStdString())
                << archive.toStdString();
}

// A good import on a day without an archive: its safety copy is the day's archive, and
// the closing archive of the imported data takes a name of its own beside it.
TEST_F(DataSafetyWindowTest, TheDataBeforeAnImportStayInAnArchiveOfTheDay)
{
    compose();
    press("btnZapisz");
    const QString imported = env.path(QStringLiteral("inne.zip"));
    {
        ExportImport exporter(configuration.get(), &log, ini.get());
        ASSERT_TRUE(exporter.exportData(configuration->databasePath(), imported));
    }
    compose();
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 2);
    ASSERT_EQ(dataFolderArchives(), QStringList());
    const QStringList beforeImport = dump();

    const QStringList texts = importThroughToolbar(imported);
    ASSERT_EQ(texts.last(), QStringLiteral("Dearchiwizacja zakończona powodzeniem!"))
            << texts.join('|').toStdString();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);
    const QStringList afterImport = dump();
    exitWithBackupDue();

    QStringList held;
    const QString day = QStringLiteral("dane_") + configuration->shortName()
            + QStringLiteral("_2017-01-31");
    for (const QString &archive : dataFolderArchives()) {
        EXPECT_TRUE(QFileInfo(archive).fileName().startsWith(day)) << archive.toStdString();
        held << joined(archiveDump(archive));
    }
    EXPECT_TRUE(held.contains(joined(beforeImport)));
    EXPECT_TRUE(held.contains(joined(afterImport)));
}

// With the usual umask, what imports of an archive and of a database file and a repair
// (which upgrades from the version it resets) write into the data folder gives others
// nothing, and the database keeps the mode it had: here shared with the group. The
// imports and the repair are cases of their own, each from the same start.
class DataSafetyModeTest : public DataSafetyWindowTest
{
protected:
    // The data folder as the program's first start leaves it under the usual umask (the
    // fixture made it with the test's own), its database shared with the group, and one
    // bill saved.
    void shareTheDatabaseWithTheGroup()
    {
        ::umask(022);
        denyOthersAccess();
        QDirIterator it(dataFolder(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            ::chmod(QFile::encodeName(path).constData(), modeOf(path) & ~mode_t(S_IRWXO));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(database()).constData(), 0660), 0);
        ASSERT_EQ(openToOthers(dataFolder()), QStringList());
        compose();
        press("btnZapisz");
    }

    QString dataFolder() const { return configuration->dataFolder(); }
    QString database() const { return configuration->databasePath(); }
};

TEST_F(DataSafetyModeTest, ImportsKeepTheDatabaseModeAndGiveOthersNothing)
{
    ASSERT_NO_FATAL_FAILURE(shareTheDatabaseWithTheGroup());
    const QString archive = env.path(QStringLiteral("kopia.zip"));
    {
        ExportImport exporter(configuration.get(), &log, ini.get());
        ASSERT_TRUE(exporter.exportData(database(), archive));
    }
    QDir().mkpath(env.path(QStringLiteral("plik")));
    const QString file = env.path(QStringLiteral("plik/")) + QFileInfo(database()).fileName();
    ExportImport reader(configuration.get(), &log, ini.get());
    ASSERT_TRUE(reader.importZipData(file, archive));
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);

    for (const QString &source : {archive, file}) {
        SCOPED_TRACE(source.toStdString());
        const QStringList texts = importThroughToolbar(source);
        ASSERT_EQ(texts.last(), QStringLiteral("Dearchiwizacja zakończona powodzeniem!"))
                << texts.join('|').toStdString();
        EXPECT_EQ(modeOf(database()), mode_t(0660));
        EXPECT_EQ(openToOthers(dataFolder()), QStringList());
    }
    // Nothing of the imports stays beside the database.
    EXPECT_EQ(QDir(QFileInfo(database()).absolutePath())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QFileInfo(database()).fileName(),
                           QFileInfo(configuration->tempDatabasePath()).fileName()}));
}

TEST_F(DataSafetyModeTest, ARepairKeepsTheDatabaseModeAndGivesOthersNothing)
{
    ASSERT_NO_FATAL_FAILURE(shareTheDatabaseWithTheGroup());
    TFormDatabase::setSchemaUpgrade(&runSchemaUpgrade);
    clickTab(form->mainPages(), PageUstawienia);
    env.presenter().clear();
    QTest::mouseClick(find<QPushButton>("btnRepairDatabase"), Qt::LeftButton);
    TFormDatabase::setSchemaUpgrade({});
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Naprawa bazy danych przebiegła pomyślnie.\nProszę uruchomić "
                             "program ponownie."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);
    EXPECT_EQ(modeOf(database()), mode_t(0660));
    EXPECT_EQ(openToOthers(dataFolder()), QStringList());
    // Nothing of the repair stays beside the database.
    EXPECT_EQ(QDir(QFileInfo(database()).absolutePath())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QFileInfo(database()).fileName(),
                           QFileInfo(configuration->tempDatabasePath()).fileName()}));
}

namespace {

// Ends the test program with a line when the work it guards has not ended within its
// bound: a wait inside the engine stops the main thread, which nothing else would end.
class HangGuard
{
public:
    HangGuard(int seconds, const char *what)
        : m_thread([this, seconds, what] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_ended.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_done; })) {
                  std::fprintf(stderr, "%s: still waiting after %d s\n", what, seconds);
                  std::_Exit(3);
              }
          })
    {
    }
    ~HangGuard()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace

// Databases of earlier versions that pass the import's check but cannot be brought to this
// version: the user's own view reads a column that version 104 drops, the user's own
// procedure one that version 105 drops (the engine refuses that drop only when it is
// committed). The import is undone within seconds: the data before it are back, in the
// very file the program had, which is the one it is connected to again; the issuing tab
// saves a bill into it, and the message names the step that failed.
TEST_F(DataSafetyWindowTest, AnImportWhoseUpgradeFailsIsUndoneAndSaysWhichStep)
{
    compose();
    press("btnZapisz");
    const QStringList before = dump();
    ASSERT_GT(before.size(), 5);
    const QString database = configuration->databasePath();
    const FileIdentity working = fileIdentity(database);
    ASSERT_TRUE(working.valid);

    const struct
    {
        int version;
        const char *object; // made with a tool of the user's own: no road of the program makes one
        const char *step;
    } cases[] = {
            {104, "CREATE VIEW MOJE_NOTY AS SELECT CALYNUMER FROM FAKTURY_NOTY",
             "usunięcie kolumny CALYNUMER z tabeli FAKTURY_NOTY (wersja 104)"},
            {105,
             "CREATE PROCEDURE MOJE_GG RETURNS (N INTEGER) AS BEGIN "
             "N = (SELECT COUNT(GG) FROM KONTRAHENCI); SUSPEND; END",
             "usunięcie kolumny GG z tabeli KONTRAHENCI (wersja 105)"},
    };
    TFormDatabase::setSchemaUpgrade(&runSchemaUpgrade);
    const auto noUpgrade = qScopeGuard([] { TFormDatabase::setSchemaUpgrade({}); });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        LegacyDatabase old(c.version);
        ASSERT_TRUE(old.isValid()) << old.error().toStdString();
        ASSERT_TRUE(old.exec(QString::fromUtf8(c.object))) << old.error().toStdString();
        old.close();
        const QString folder = env.path(QStringLiteral("stara%1").arg(c.version));
        QDir().mkpath(folder);
        const QString file = folder + QLatin1Char('/') + QFileInfo(database).fileName();
        ASSERT_TRUE(QFile::copy(old.path(), file));
        const QString archive = folder + QStringLiteral(".zip");
        ASSERT_TRUE(writeZip(archive, {{QFileInfo(file).fileName().toUtf8(), fileBytes(file)}}));

        for (const QString &source : {file, archive}) {
            SCOPED_TRACE(source.toStdString());
            QStringList texts;
            {
                const HangGuard guard(120, "the undone import");
                texts = importThroughToolbar(source);
            }
            const QStringList errors = texts.filter(QStringLiteral("Błąd podczas dearchiwizacji"));
            ASSERT_EQ(errors.size(), 1) << texts.join('|').toStdString();
            EXPECT_TRUE(errors.constFirst().startsWith(
                    QStringLiteral("Błąd podczas dearchiwizacji: nie można uaktualnić bazy: ")
                    + QString::fromUtf8(c.step)))
                    << errors.constFirst().toStdString();
            EXPECT_TRUE(errors.constFirst().contains(QStringLiteral("Przywrócono dotychczasowe dane.")))
                    << errors.constFirst().toStdString();
            EXPECT_FALSE(texts.contains(QStringLiteral("Dearchiwizacja zakończona powodzeniem!")));
            ASSERT_TRUE(isConnected());
            EXPECT_TRUE(isDatabaseUsable());
            EXPECT_TRUE(form->mainPages()->isTabEnabled(PageWystaw));
            // The file in place is the one the program had, and the program holds that
            // one open and no other of its name.
            EXPECT_TRUE(fileIdentity(database) == working);
            EXPECT_TRUE(processHoldsFile(working));
            EXPECT_FALSE(processHoldsReplacedFile(database));
            EXPECT_EQ(joined(dump()).toStdString(), joined(before).toStdString());
        }
    }
    // Nothing of the imports stays beside the database.
    const QString folder = QFileInfo(database).absolutePath();
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral(".dane-tmp-*")},
                                     QDir::AllEntries | QDir::Hidden),
              QStringList());

    // The issuing tab goes on with the data that were kept, in the file on disk.
    clickTab(form->mainPages(), PageWystaw);
    compose();
    press("btnZapisz");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 2);
    EXPECT_FALSE(processHoldsReplacedFile(database));
    // Read by the engine in a process of its own from the file on disk: a division by zero
    // unless both bills are there.
    form.reset();
    disconnectDatabase(true);
    EXPECT_EQ(runIsqlScript(QStringLiteral("SELECT 1 / IIF(COUNT(*) = 2, 1, 0) FROM FAKTURY;\n"),
                            database)
                      .toStdString(),
              "");
}

// The closing archive with the disk full: the user hears that the space ran out and in
// which folder, the day's archive made earlier stays byte for byte, and the day of the
// last backup is kept, so the next closing tries again.
TEST_F(DataSafetyWindowTest, AClosingArchiveWithoutSpaceSaysSoAndKeepsTheEarlierArchive)
{
    compose();
    press("btnZapisz");
    const QString day = configuration->dataFolder()
            + form->dataSafety()->exportImport().archiveFileName();
    {
        ExportImport exporter(configuration.get(), &log, ini.get());
        ASSERT_TRUE(exporter.exportData(configuration->databasePath(), day));
    }
    const QByteArray earlier = fileBytes(day);
    compose();
    press("btnZapisz");

    const QString key = QStringLiteral("Data_archiwizacji_local");
    ini->setDate(QStringLiteral("Admin"), key, currentDate().addDays(-40));
    env.presenter().clear();
    ExportImport::setArchiveWriteFailureForTests(ENOSPC);
    const auto diskBack = qScopeGuard([] { ExportImport::setArchiveWriteFailureForTests(0); });
    QTest::mouseClick(toolbarButton("btnWyjscie"), Qt::LeftButton);
    QStringList texts;
    for (const auto &request : env.presenter().requests())
        texts << request.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Wystąpił błąd podczas eksportu danych:\nza mało "
                                              "miejsca na dysku w folderze ")
                               + QFileInfo(day).absolutePath()))
            << texts.join('|').toStdString();
    EXPECT_EQ(ini->getDate(QStringLiteral("Admin"), key, QDate()), currentDate().addDays(-40));
    form.reset();
    EXPECT_EQ(fileBytes(day), earlier);
    EXPECT_EQ(dataFolderArchives(), QStringList{day});
}
