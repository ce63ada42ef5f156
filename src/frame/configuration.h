#pragma once

#include <QString>

// The version text of this build, as the entry point hands it to the application object.
QString programVersion();

// Answers everything that depends on the edition or on where the program and its data
// live: names, file names, folders and full paths. Every folder ends with "/". Nothing is
// cached; the operations that name a folder in the data or temporary area create it
// (one level at a time) when it is missing, and a failed creation is not reported.
class IConfiguration
{
public:
    virtual ~IConfiguration() = default;

    // Destroys the object.
    virtual void release() = 0;
    virtual int editionType() const = 0;
    virtual QString version() const = 0;
    virtual QString mutexName() const = 0;
    virtual QString logFilePath() const = 0;
    virtual QString dataFolder() const = 0;
    virtual QString iniFilePath() const = 0;
    virtual QString manualPath() const = 0;
    virtual QString homePage() const = 0;
    virtual QString shopPage() const = 0;
    virtual QString onlineServicePage() const = 0;
    virtual QString contactPage() const = 0;
    virtual QString facebookPage() const = 0;
    virtual QString twitterPage() const = 0;
    virtual QString googlePlusPage() const = 0;
    virtual QString youtubePage() const = 0;
    virtual QString versionYear() const = 0;
    virtual QString settingsFolder() const = 0;
    virtual QString columnsFolder() const = 0;
    virtual QString settingsFilePath() const = 0;
    virtual QString postCodesDbPath() const = 0;
    virtual QString passwordFilePath() const = 0;
    virtual QString mailPasswordFilePath() const = 0;
    virtual QString legacyMailIniPath() const = 0;
    virtual QString programFolder() const = 0;
    virtual QString databaseFileName() const = 0;
    virtual QString programDatabasePath() const = 0;
    virtual QString tempDatabasePath() const = 0;
    virtual QString tempFolder() const = 0;
    virtual QString databasePath() const = 0;
    virtual QString gusKeyAddress() const = 0;
    virtual QString displayName() const = 0;
    virtual QString shortName() const = 0;
    virtual QString setupFileName() const = 0;
    virtual QString versionFileAddress() const = 0;
    virtual QString whatsNewText() const = 0;
    virtual QString iniFileName() const = 0;
    virtual QString passwordFileName() const = 0;
    virtual QString tempDatabaseFileName() const = 0;
};

// What all editions share.
class AConfiguration : public IConfiguration
{
public:
    AConfiguration(int edition, const QString &version, const QString &executablePath);

    void release() override;
    int editionType() const override { return m_edition; }
    QString version() const override { return m_version; }
    QString mutexName() const override;
    QString logFilePath() const override;
    QString dataFolder() const override;
    QString iniFilePath() const override;
    QString manualPath() const override;
    QString homePage() const override;
    QString shopPage() const override;
    QString onlineServicePage() const override;
    QString contactPage() const override;
    QString facebookPage() const override;
    QString twitterPage() const override;
    QString googlePlusPage() const override;
    QString youtubePage() const override;
    QString versionYear() const override;
    QString settingsFolder() const override;
    QString columnsFolder() const override;
    QString settingsFilePath() const override;
    QString postCodesDbPath() const override;
    QString passwordFilePath() const override;
    QString mailPasswordFilePath() const override;
    QString legacyMailIniPath() const override;
    QString programFolder() const override;
    QString databaseFileName() const override;
    QString programDatabasePath() const override;
    QString tempDatabasePath() const override;
    QString tempFolder() const override;
    QString databasePath() const override;
    QString gusKeyAddress() const override;
    QString versionFileAddress() const override;

private:
    int m_edition;
    QString m_version;
    QString m_executablePath;
};

class ConfigurationBrindel : public AConfiguration
{
public:
    using AConfiguration::AConfiguration;
    QString displayName() const override;
    QString shortName() const override;
    QString setupFileName() const override;
    QString versionFileAddress() const override;
    QString whatsNewText() const override;
    QString iniFileName() const override;
    QString passwordFileName() const override;
    QString tempDatabaseFileName() const override;
};

class ConfigurationKortum : public AConfiguration
{
public:
    using AConfiguration::AConfiguration;
    QString displayName() const override;
    QString shortName() const override;
    QString setupFileName() const override;
    QString whatsNewText() const override;
    QString iniFileName() const override;
    QString passwordFileName() const override;
    QString tempDatabaseFileName() const override;
    QString databaseFileName() const override;
};

class ConfigurationTarnovel : public AConfiguration
{
public:
    using AConfiguration::AConfiguration;
    QString displayName() const override;
    QString shortName() const override;
    QString setupFileName() const override;
    QString versionFileAddress() const override;
    QString whatsNewText() const override;
    QString iniFileName() const override;
    QString passwordFileName() const override;
    QString tempDatabaseFileName() const override;
};

class ConfigurationMelvadi : public AConfiguration
{
public:
    using AConfiguration::AConfiguration;
    QString displayName() const override;
    QString shortName() const override;
    QString setupFileName() const override;
    QString whatsNewText() const override;
    QString iniFileName() const override;
    QString passwordFileName() const override;
    QString tempDatabaseFileName() const override;
};

class ConfigurationQuenlar : public AConfiguration
{
public:
    using AConfiguration::AConfiguration;
    QString displayName() const override;
    QString shortName() const override;
    QString setupFileName() const override;
    QString versionFileAddress() const override;
    QString homePage() const override;
    QString shopPage() const override;
    QString contactPage() const override;
    QString whatsNewText() const override;
    QString iniFileName() const override;
    QString passwordFileName() const override;
    QString tempDatabaseFileName() const override;
};

class ConfigurationPelgrin : public AConfiguration
{
public:
    using AConfiguration::AConfiguration;
    QString displayName() const override;
    QString shortName() const override;
    QString setupFileName() const override;
    QString whatsNewText() const override;
    QString iniFileName() const override;
    QString passwordFileName() const override;
    QString tempDatabaseFileName() const override;
    QString databaseFileName() const override;
};

// The configuration of the given edition (0-5), or nullptr for any other number.
// The caller owns it and frees it with release().
IConfiguration *newConfiguration(int edition, const QString &version,
                                 const QString &executablePath);

// The process-wide configuration. Until one is installed it answers a configuration of
// the build's edition over the running executable, so tests that only need paths
// (with TestEnvironment's folders) need not install one.
IConfiguration *getConfiguration();
// Does not take ownership; nullptr goes back to the built-in default.
void setConfiguration(IConfiguration *configuration);
