/*
 * Checks the names, paths and web addresses that each edition of the program reports. An edition
 * number selects the object; its data folder is built from an environment variable or the home
 * folder, then an optional documents folder, the vendor level and the display name. Asking for
 * certain paths creates the folders they need, so the tests look at the disk after the call. The
 * tests that touch the disk set up a TestEnvironment first and expect all created folders beneath
 * it.
 */
#include <frame/configuration.h>
#include <support/testenvironment.h>

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The object is given back through its own release() and not by delete, so a unique_ptr needs this
// deleter.
struct Release
{
    void operator()(IConfiguration *configuration) const { configuration->release(); }
};
using ConfigurationPtr = std::unique_ptr<IConfiguration, Release>;

// The default executable path is for tests that do not look at the program folder, which is
// derived from it.
ConfigurationPtr make(int edition, const QString &executable = QStringLiteral("/opt/k/kortum"))
{
    return ConfigurationPtr(newConfiguration(edition, QStringLiteral("2017.00"), executable));
}

} // namespace

// The documents folder must already exist to be used, hence the mkdir first; the two levels below
// it are created by the call itself.
TEST(Configuration, DataFolderUnderDocumentsCreatesBothLevels)
{
    TestEnvironment env;
    QDir(env.path(QStringLiteral("public"))).mkdir(QStringLiteral("Documents"));
    const auto configuration = make(1);
    const QString expected = env.path(QStringLiteral("public/Documents/Selvantor/Kortum Zenwick/"));
    EXPECT_EQ(configuration->dataFolder(), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
    EXPECT_EQ(configuration->logFilePath(), expected + QLatin1String("logs"));
    EXPECT_EQ(configuration->iniFilePath(), expected + QLatin1String("Kortum.ini"));
}

// Both candidates exist, and "Dokumenty" wins over "My Documents", so the order of the search
// decides.
TEST(Configuration, DocumentsFoldersAreTriedInOrder)
{
    TestEnvironment env;
    QDir(env.path(QStringLiteral("public"))).mkdir(QStringLiteral("My Documents"));
    QDir(env.path(QStringLiteral("public"))).mkdir(QStringLiteral("Dokumenty"));
    EXPECT_EQ(make(1)->dataFolder(),
              env.path(QStringLiteral("public/Dokumenty/Selvantor/Kortum Zenwick/")));
}

// With no documents folder present, none is created; the data goes directly under the base.
TEST(Configuration, DataFolderWithoutDocumentsFolderLeavesThatLevelOut)
{
    TestEnvironment env;
    const QString expected = env.path(QStringLiteral("public/Selvantor/Kortum Zenwick/"));
    EXPECT_EQ(make(1)->dataFolder(), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
}

TEST(Configuration, DataFolderBaseFallsBackToAllUsersProfileThenHome)
{
    TestEnvironment env;
    // An empty PUBLIC counts as not set, so the next variable is used. Its value ends in a slash
    // here, and the result must not contain a double one.
    qputenv("PUBLIC", QByteArray());
    qputenv("ALLUSERSPROFILE", env.path(QStringLiteral("temp/")).toUtf8());
    EXPECT_EQ(make(1)->dataFolder(), env.path(QStringLiteral("temp/Selvantor/Kortum Zenwick/")));
    // With both variables gone the home folder is the base, and the search for a documents folder
    // is made there as well.
    qunsetenv("PUBLIC");
    qunsetenv("ALLUSERSPROFILE");
    QDir(env.path(QStringLiteral("home"))).mkdir(QStringLiteral("Documents"));
    EXPECT_EQ(make(4)->dataFolder(),
              env.path(QStringLiteral("home/Documents/Selvantor/Quenlar/")));
}

// Each path is asked for before its folder is checked, since the asking creates it. Database,
// settings and columns live in subfolders of the data folder, while the password file lies
// directly in it.
TEST(Configuration, FoldersAreCreatedWhenAskedFor)
{
    TestEnvironment env;
    const auto configuration = make(1, env.path(QStringLiteral("program/kortum")));
    const QString data = env.path(QStringLiteral("public/Selvantor/Kortum Zenwick/"));
    EXPECT_EQ(configuration->databasePath(), data + QLatin1String("db/Kortum.fdb"));
    EXPECT_EQ(configuration->tempDatabasePath(), data + QLatin1String("db/Kortumtmp.fdb"));
    EXPECT_TRUE(QFileInfo(data + QLatin1String("db")).isDir());
    EXPECT_EQ(configuration->settingsFilePath(), data + QLatin1String("Settings/Settings.xml"));
    EXPECT_TRUE(QFileInfo(data + QLatin1String("Settings")).isDir());
    EXPECT_EQ(configuration->columnsFolder(), data + QLatin1String("Columns/"));
    EXPECT_TRUE(QFileInfo(data + QLatin1String("Columns")).isDir());
    EXPECT_EQ(configuration->passwordFilePath(), data + QLatin1String("Kortum.dat"));
    // The temporary folder may be shared: this run's own folder in it, never a fixed name.
    const QString temp = configuration->tempFolder();
    EXPECT_TRUE(temp.startsWith(env.path(QStringLiteral("temp/kortum-")))) << temp.toStdString();
    EXPECT_TRUE(QFileInfo(temp).isDir());
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("temp/Selvantor"))));

    // These paths are taken from the folder of the executable, which does not exist in this test
    // and must still be missing after the three calls.
    const QString program = env.path(QStringLiteral("program/"));
    EXPECT_EQ(configuration->programFolder(), program);
    EXPECT_EQ(configuration->postCodesDbPath(), program + QLatin1String("kody.fdb"));
    EXPECT_EQ(configuration->programDatabasePath(), program + QLatin1String("db/Kortum.fdb"));
    EXPECT_FALSE(QFileInfo::exists(program)); // the program folder is never written
}

// The expected answers for one edition. The version file is given as the part that follows the
// home page address.
struct EditionRow
{
    int edition;
    const char *displayName;
    const char *shortName;
    const char *ini;
    const char *database;
    const char *scratch;
    const char *password;
    const char *versionFile;
};

class ConfigurationEdition : public ::testing::TestWithParam<EditionRow>
{
};

// The ASSERT comes first because a null object would crash the calls after it. The mutex name is
// the short name plus "Mutex", and the year is the version's text before the dot, "2017" out of
// "2017.00".
TEST_P(ConfigurationEdition, AnswersItsNames)
{
    const EditionRow row = GetParam();
    const auto configuration = make(row.edition);
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->editionType(), row.edition);
    EXPECT_EQ(configuration->displayName(), QString::fromUtf8(row.displayName));
    EXPECT_EQ(configuration->shortName(), QString::fromUtf8(row.shortName));
    EXPECT_EQ(configuration->mutexName(), QString::fromUtf8(row.shortName) + "Mutex");
    EXPECT_EQ(configuration->iniFileName(), QString::fromUtf8(row.ini));
    EXPECT_EQ(configuration->databaseFileName(), QString::fromUtf8(row.database));
    EXPECT_EQ(configuration->tempDatabaseFileName(), QString::fromUtf8(row.scratch));
    EXPECT_EQ(configuration->passwordFileName(), QString::fromUtf8(row.password));
    EXPECT_EQ(configuration->versionFileAddress(),
              configuration->homePage() + QString::fromUtf8(row.versionFile));
    EXPECT_EQ(configuration->version(), QStringLiteral("2017.00"));
    EXPECT_EQ(configuration->versionYear(), QStringLiteral("2017"));
}

// Editions 0, 2, 3 and 4 share the names of their ini, database, scratch and password files, so a
// change to one of these names affects all four. Their display names differ, and with them the
// data folders in which the files lie.
INSTANTIATE_TEST_SUITE_P(
        Editions, ConfigurationEdition,
        ::testing::Values(
                EditionRow{0, "Brindel Zenwick", "Brindel", "Brindel.ini", "Brindel.fdb",
                           "Brindeltmp.fdb", "Brindel8.dat", "/brindel.ver"},
                EditionRow{1, "Kortum Zenwick", "Kortum", "Kortum.ini", "Kortum.fdb",
                           "Kortumtmp.fdb", "Kortum.dat", "/Wersje/Kortum.ver"},
                EditionRow{2, "Tarnovel Zenwick", "Tarnovel", "Brindel.ini", "Brindel.fdb",
                           "Brindeltmp.fdb", "Brindel8.dat", "/Wersje/Tarnovel.ver"},
                EditionRow{3, "Melvadi Zenwick", "Melvadi", "Brindel.ini", "Brindel.fdb",
                           "Brindeltmp.fdb", "Brindel8.dat", "/Wersje/Melvadi.ver"},
                EditionRow{4, "Quenlar", "Brindel", "Brindel.ini", "Brindel.fdb",
                           "Brindeltmp.fdb", "Brindel8.dat", "/quenlar.ver"},
                EditionRow{5, "Pelgrin Ostrav", "Pelgrin", "PelgrinOstrav.ini",
                           "PelgrinOstrav.fdb", "Pelgrintmp.fdb", "Pelgrin.dat",
                           "/Wersje/Pelgrin.ver"}),
        [](const ::testing::TestParamInfo<EditionRow> &info) {
            // The number is used for the test name because display names contain spaces, which
            // test names may not.
            return "Edition" + std::to_string(info.param.edition);
        });

// The known numbers run from 0 to 5; those just outside give null, so callers have to check before
// use.
TEST(Configuration, UnknownEditionGivesNull)
{
    EXPECT_EQ(newConfiguration(6, QStringLiteral("2017.00"), QString()), nullptr);
    EXPECT_EQ(newConfiguration(-1, QStringLiteral("2017.00"), QString()), nullptr);
}

// Edition 4 has the same short name as edition 0, and the mutex name is built from it, so both
// hold the same mutex although their sites differ. The news text starts with display name and
// version, and is empty for edition 1.
TEST(Configuration, QuenlarHasItsOwnSiteButTheSharedMutex)
{
    const auto quenlar = make(4);
    const auto brindel = make(0);
    EXPECT_NE(quenlar->homePage(), brindel->homePage());
    EXPECT_EQ(quenlar->shopPage(), quenlar->homePage() + QLatin1String("/sklep"));
    EXPECT_EQ(quenlar->contactPage(), quenlar->homePage() + QLatin1String("/kontakt"));
    EXPECT_EQ(quenlar->mutexName(), brindel->mutexName());
    EXPECT_TRUE(brindel->whatsNewText().startsWith(QStringLiteral("Brindel Zenwick 2017.00:\n")));
    EXPECT_TRUE(make(1)->whatsNewText().isEmpty());
}

TEST(Configuration, AccessorCanBeReplacedAndReset)
{
    TestEnvironment env;
    const auto pelgrin = make(5);
    // The accessor is lent a plain pointer while the unique_ptr stays the owner, so it must be
    // reset before the local object is released.
    setConfiguration(pelgrin.get());
    EXPECT_EQ(getConfiguration(), pelgrin.get());
    setConfiguration(nullptr);
    // After the reset the accessor answers with the default edition. Its data folder lies in this
    // test's environment, without a documents level because none was created.
    EXPECT_EQ(getConfiguration()->editionType(), KORTUM_EDITION);
    EXPECT_EQ(getConfiguration()->dataFolder(),
              env.path(QStringLiteral("public/Selvantor/")) + getConfiguration()->displayName()
                      + QLatin1Char('/'));
}
