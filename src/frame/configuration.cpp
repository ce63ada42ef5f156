/*
 * Works out the names, paths and web addresses an edition of the program uses. AConfiguration
 * builds paths and addresses from a few virtual names that the edition classes answer, so
 * overriding one name changes each path made from it. Paths start from two main roots, the folder
 * of the executable and dataFolder, and asking for a path under the data folder creates the
 * folders on the way. newConfiguration picks the edition class; getConfiguration answers the
 * installed object, or else a built-in one made on first need.
 */
#include "configuration.h"

#include <platform/folders.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Used by homePage and, directly, by gusKeyAddress, so an edition with its own home page still
// takes the key from this site.
static const char s_makerSite[] = "www.selvantor.pl";

QString programVersion()
{
    // Must begin with the four-digit year, because versionYear cuts it off the front.
    return QStringLiteral("2017.00");
}

// Appends one level and creates it when missing; a failure shows only when the path is used.
static QString createdLevel(const QString &folder, const QString &name)
{
    // The folder must already end with "/", since the name is appended as it is. Its parent must
    // exist too: mkdir makes a single level.
    const QString path = folder + name;
    QDir dir;
    if (!dir.exists(path))
        dir.mkdir(path);
    return path + QLatin1Char('/');
}

// The edition number is only stored for editionType; the names come from the class, and
// newConfiguration keeps the two in step. The executable path must use "/" as its separator,
// because programFolder looks for that.
AConfiguration::AConfiguration(int edition, const QString &version,
                               const QString &executablePath)
    : m_edition(edition), m_version(version), m_executablePath(executablePath)
{
}

void AConfiguration::release()
{
    // The object must come from new and must not be used after this call.
    delete this;
}

QString AConfiguration::mutexName() const
{
    // Brindel and Quenlar have the same short name, so both answer "BrindelMutex".
    return shortName() + QLatin1String("Mutex");
}

QString AConfiguration::logFilePath() const
{
    // The data folder is created by this call, but "logs" itself is not, and the path has no "/"
    // at its end.
    return dataFolder() + QLatin1String("logs");
}

QString AConfiguration::dataFolder() const
{
    // Names are appended directly, so publicFolder() has to end with "/". With "/pub/" as base and
    // only "Dokumenty" present, Kortum gets "/pub/Dokumenty/Selvantor/Kortum Zenwick/".
    const QString base = publicFolder();
    static const char *const documents[] = {"Documents", "Dokumenty", "Moje Dokumenty",
                                            "My Documents"};
    // The first name that is an existing directory wins, so the order decides when several are
    // there. The search runs anew on each call: a "Documents" folder that appears later moves the
    // answer away from "Dokumenty".
    for (const char *name : documents) {
        const QString candidate = base + QLatin1String(name);
        if (QFileInfo(candidate).isDir()) {
            // The maker's level has to be made before the edition's, since each call creates one
            // level.
            const QString maker = createdLevel(candidate + QLatin1Char('/'),
                                               QStringLiteral("Selvantor"));
            return createdLevel(maker, displayName());
        }
    }
    // With none of the four folders present, the same two levels go straight under the base.
    return createdLevel(createdLevel(base, QStringLiteral("Selvantor")), displayName());
}

QString AConfiguration::iniFilePath() const
{
    return dataFolder() + iniFileName();
}

QString AConfiguration::manualPath() const
{
    return programFolder() + QLatin1String("Instrukcja/instrukcja.html");
}

QString AConfiguration::homePage() const
{
    return QLatin1String(s_makerSite);
}

QString AConfiguration::shopPage() const
{
    return homePage() + QLatin1String("/sklep");
}

QString AConfiguration::onlineServicePage() const
{
    return QStringLiteral("online.selvantor.pl");
}

QString AConfiguration::contactPage() const
{
    return homePage() + QLatin1String("/kontakt");
}

QString AConfiguration::facebookPage() const
{
    return QStringLiteral("www.facebook.com/selvantor");
}

QString AConfiguration::twitterPage() const
{
    return QStringLiteral("twitter.com/selvantor");
}

QString AConfiguration::googlePlusPage() const
{
    return QStringLiteral("plus.google.com/+Selvantor");
}

QString AConfiguration::youtubePage() const
{
    return QStringLiteral("www.youtube.com/user/selvantor");
}

QString AConfiguration::versionYear() const
{
    // "2017.00" gives "2017"; a version shorter than four characters is answered whole.
    return m_version.left(4);
}

QString AConfiguration::settingsFolder() const
{
    return createdLevel(dataFolder(), QStringLiteral("Settings"));
}

QString AConfiguration::columnsFolder() const
{
    return createdLevel(dataFolder(), QStringLiteral("Columns"));
}

QString AConfiguration::settingsFilePath() const
{
    // A mere question for this path can create three levels: the maker's, the edition's and
    // "Settings".
    return settingsFolder() + QLatin1String("Settings.xml");
}

QString AConfiguration::postCodesDbPath() const
{
    return programFolder() + QLatin1String("kody.fdb");
}

// The program folder is read-only here: the password file lives in the data folder.
QString AConfiguration::passwordFilePath() const
{
    return dataFolder() + passwordFileName();
}

QString AConfiguration::mailPasswordFilePath() const
{
    return dataFolder() + QLatin1String("mail.dat");
}

QString AConfiguration::legacyMailIniPath() const
{
    return programFolder() + QLatin1String("haslo.ini");
}

QString AConfiguration::programFolder() const
{
    // The slash is kept: "/opt/app/kortum" gives "/opt/app/". Without a slash lastIndexOf answers
    // -1, left(0) is empty, and the paths built on it become relative.
    const int slash = m_executablePath.lastIndexOf(QLatin1Char('/'));
    return m_executablePath.left(slash + 1);
}

QString AConfiguration::databaseFileName() const
{
    // The default name, which Kortum and Pelgrin replace. It serves both programDatabasePath and
    // databasePath, so the shipped and the working database differ in folder, not in name.
    return QStringLiteral("Brindel.fdb");
}

// A shipped, read-only file: its folder is never created.
QString AConfiguration::programDatabasePath() const
{
    return programFolder() + QLatin1String("db/") + databaseFileName();
}

// The scratch database is written by the program, so it lives in the data folder.
QString AConfiguration::tempDatabasePath() const
{
    return createdLevel(dataFolder(), QStringLiteral("db")) + tempDatabaseFileName();
}

// The temporary folder may be shared with other users: never a fixed name in it.
QString AConfiguration::tempFolder() const
{
    return privateTemporaryFolder();
}

QString AConfiguration::databasePath() const
{
    // The scratch database lies in this same folder, so an edition's tempDatabaseFileName must
    // differ from its databaseFileName.
    return createdLevel(dataFolder(), QStringLiteral("db")) + databaseFileName();
}

QString AConfiguration::gusKeyAddress() const
{
    return QLatin1String(s_makerSite) + QLatin1String("/Wersje/Gus.txt");
}

QString AConfiguration::versionFileAddress() const
{
    return homePage() + QLatin1String("/Wersje/") + shortName() + QLatin1String(".ver");
}

// Editions 0, 2, 3 and 4 share their ini, password and scratch-database file names.
static QString brindelIni() { return QStringLiteral("Brindel.ini"); }
static QString brindelPassword() { return QStringLiteral("Brindel8.dat"); }
static QString brindelTemp() { return QStringLiteral("Brindeltmp.fdb"); }

QString ConfigurationBrindel::displayName() const { return QStringLiteral("Brindel Zenwick"); }
QString ConfigurationBrindel::shortName() const { return QStringLiteral("Brindel"); }
QString ConfigurationBrindel::setupFileName() const
{
    return QStringLiteral("brindel_setup.exe");
}
QString ConfigurationBrindel::versionFileAddress() const
{
    // Lies at the root of the site, not under "/Wersje/" as the inherited address would.
    return homePage() + QLatin1String("/brindel.ver");
}
QString ConfigurationBrindel::whatsNewText() const
{
    // The newest version comes first, and its heading repeats the number from programVersion, so
    // the two change together.
    return QStringLiteral("Brindel Zenwick 2017.00:"
                          "\n- przystosowanie programu do przepisów na rok 2017 oraz do "
                          "generowania plików jpk"
                          "\n- generowanie rejestru jpk vat (wersja Beta)"
                          "\n\nBrindel Zenwick 2016.06:"
                          "\n- drobne ulepszenia i poprawki"
                          "\n\nBrindel Zenwick 2016.05:"
                          "\n- możliwość zdefiniowania domyślnego konta bankowego na fakturze "
                          "dla danego nabywcy"
                          "\n- poprawione wystawianie faktur zaliczkowych i RR"
                          "\n- drobne ulepszenia i poprawki");
}
QString ConfigurationBrindel::iniFileName() const { return brindelIni(); }
QString ConfigurationBrindel::passwordFileName() const { return brindelPassword(); }
QString ConfigurationBrindel::tempDatabaseFileName() const { return brindelTemp(); }

QString ConfigurationKortum::displayName() const { return QStringLiteral("Kortum Zenwick"); }
QString ConfigurationKortum::shortName() const { return QStringLiteral("Kortum"); }
QString ConfigurationKortum::setupFileName() const { return QStringLiteral("kortum_setup.exe"); }
QString ConfigurationKortum::whatsNewText() const { return QString(); }
QString ConfigurationKortum::iniFileName() const { return QStringLiteral("Kortum.ini"); }
QString ConfigurationKortum::passwordFileName() const { return QStringLiteral("Kortum.dat"); }
QString ConfigurationKortum::tempDatabaseFileName() const
{
    return QStringLiteral("Kortumtmp.fdb");
}
// Changes the file name in both the program folder and the data folder, as both paths ask this
// method.
QString ConfigurationKortum::databaseFileName() const { return QStringLiteral("Kortum.fdb"); }

QString ConfigurationTarnovel::displayName() const
{
    return QStringLiteral("Tarnovel Zenwick");
}
QString ConfigurationTarnovel::shortName() const { return QStringLiteral("Tarnovel"); }
QString ConfigurationTarnovel::setupFileName() const
{
    return QStringLiteral("tarnovel_setup.exe");
}
QString ConfigurationTarnovel::versionFileAddress() const
{
    // Spelled out in full, so a change of shortName does not move this address.
    return homePage() + QLatin1String("/Wersje/Tarnovel.ver");
}
QString ConfigurationTarnovel::whatsNewText() const { return QString(); }
// The name is shared with Brindel but the file is not: iniFilePath puts it in a data folder named
// after displayName. The same holds for the password and scratch files.
QString ConfigurationTarnovel::iniFileName() const { return brindelIni(); }
QString ConfigurationTarnovel::passwordFileName() const { return brindelPassword(); }
QString ConfigurationTarnovel::tempDatabaseFileName() const { return brindelTemp(); }

QString ConfigurationMelvadi::displayName() const { return QStringLiteral("Melvadi Zenwick"); }
QString ConfigurationMelvadi::shortName() const { return QStringLiteral("Melvadi"); }
QString ConfigurationMelvadi::setupFileName() const
{
    return QStringLiteral("melvadi_setup.exe");
}
QString ConfigurationMelvadi::whatsNewText() const { return QString(); }
QString ConfigurationMelvadi::iniFileName() const { return brindelIni(); }
QString ConfigurationMelvadi::passwordFileName() const { return brindelPassword(); }
QString ConfigurationMelvadi::tempDatabaseFileName() const { return brindelTemp(); }

QString ConfigurationQuenlar::displayName() const { return QStringLiteral("Quenlar"); }
// Shared with Brindel, so the mutex name is shared as well; the data folder stays separate because
// it uses displayName.
QString ConfigurationQuenlar::shortName() const { return QStringLiteral("Brindel"); }
QString ConfigurationQuenlar::setupFileName() const
{
    return QStringLiteral("quenlar_setup.exe");
}
QString ConfigurationQuenlar::versionFileAddress() const
{
    // Needed because the inherited pattern would give "/Wersje/Brindel.ver" from the short name.
    return homePage() + QLatin1String("/quenlar.ver");
}
// Reaches the shop, contact and version addresses through homePage(); the social pages and the key
// address stay as inherited.
QString ConfigurationQuenlar::homePage() const { return QStringLiteral("www.quenlar.pl"); }
QString ConfigurationQuenlar::shopPage() const { return homePage() + QLatin1String("/sklep"); }
QString ConfigurationQuenlar::contactPage() const
{
    return homePage() + QLatin1String("/kontakt");
}
QString ConfigurationQuenlar::whatsNewText() const { return QString(); }
QString ConfigurationQuenlar::iniFileName() const { return brindelIni(); }
QString ConfigurationQuenlar::passwordFileName() const { return brindelPassword(); }
QString ConfigurationQuenlar::tempDatabaseFileName() const { return brindelTemp(); }

QString ConfigurationPelgrin::displayName() const { return QStringLiteral("Pelgrin Ostrav"); }
QString ConfigurationPelgrin::shortName() const { return QStringLiteral("Pelgrin"); }
QString ConfigurationPelgrin::setupFileName() const
{
    return QStringLiteral("pelgrin_setup.exe");
}
QString ConfigurationPelgrin::whatsNewText() const { return QString(); }
// The ini and database names carry "PelgrinOstrav", the password and scratch names only "Pelgrin",
// so none of them can be derived from shortName.
QString ConfigurationPelgrin::iniFileName() const { return QStringLiteral("PelgrinOstrav.ini"); }
QString ConfigurationPelgrin::passwordFileName() const { return QStringLiteral("Pelgrin.dat"); }
QString ConfigurationPelgrin::tempDatabaseFileName() const
{
    return QStringLiteral("Pelgrintmp.fdb");
}
QString ConfigurationPelgrin::databaseFileName() const
{
    return QStringLiteral("PelgrinOstrav.fdb");
}

IConfiguration *newConfiguration(int edition, const QString &version,
                                 const QString &executablePath)
{
    // The number is passed on as well, so that editionType agrees with the class chosen. The new
    // object is not installed; that takes setConfiguration.
    switch (edition) {
    case 0: return new ConfigurationBrindel(edition, version, executablePath);
    case 1: return new ConfigurationKortum(edition, version, executablePath);
    case 2: return new ConfigurationTarnovel(edition, version, executablePath);
    case 3: return new ConfigurationMelvadi(edition, version, executablePath);
    case 4: return new ConfigurationQuenlar(edition, version, executablePath);
    case 5: return new ConfigurationPelgrin(edition, version, executablePath);
    default: return nullptr;
    }
}

// Borrowed, not owned: the installed object must outlive its use here, or be replaced before it is
// released.
static IConfiguration *s_configuration = nullptr;

IConfiguration *getConfiguration()
{
    // The built-in object is made on the first call that finds nothing installed, and its
    // executable path is fixed then. If no application object exists at that moment, the path is
    // empty and programFolder stays empty for good. KORTUM_EDITION must be 0 to 5, or the answer
    // is nullptr.
    if (s_configuration)
        return s_configuration;
    // Built once and kept for the life of the process; it holds no state that changes.
    static IConfiguration *const fallback = newConfiguration(
            KORTUM_EDITION, programVersion(),
            QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                         : QString());
    return fallback;
}

void setConfiguration(IConfiguration *configuration)
{
    // The object installed before is not released; whoever made it still has to do that.
    s_configuration = configuration;
}
