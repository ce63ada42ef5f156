#pragma once

#include "currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class IIniFile;

// The two exchange-rate tables a document's currency is chosen from: table 0,
// the central bank's mid rates (table A), and table 1, the European Central
// Bank's reference rates turned into PLN. Both are kept in cache files in the
// data folder ("walutynbp.ini", "walutyecb.ini") so the program works off
// line with the last rates it had, and are downloaded again on request for
// today or for a past day.
class currencies
{
public:
    enum Table { Nbp = 0, Ecb = 1 };

    currencies();
    // Writes both caches back when a download changed the tables.
    ~currencies();

    currencies(const currencies &) = delete;
    currencies &operator=(const currencies &) = delete;

    // The data folder of the caches and the program folder of the seed
    // (default: the configuration's folders), each ending in "/".
    void setFolders(const QString &dataFolder, const QString &programFolder);
    // The ini file of the download addresses (nullptr: the global one).
    void setSettingsFile(const IIniFile *iniFile) { m_settingsFile = iniFile; }
    // Whether the machine is on line (default: isInternetConnected).
    void setInternetCheck(std::function<bool()> check);

    // Both caches; the answer of the second table (callers ignore it).
    bool load();
    // True when a cache (or the seed copied in its place) was read; false
    // when the table was set to PLN alone.
    bool loadTable(int table);
    // Writes the table's cache whole, or leaves the old file as it was.
    bool saveTable(int table) const;

    // The table's codes in list order.
    QStringList codes(int table) const;
    const QList<currency> &rates(int table) const;
    // The table's entry of the code, else its first entry, stamped with the
    // central bank's table number and date.
    currency &find(int table, const QString &code);

    // Downloads both tables of today, or of date when archival is set and
    // date is not today. Failures are shown; true when a table was replaced.
    // A replaced table's cache is written at once.
    bool updateWaluty(bool archival, const QDate &date);
    // Reads the central bank's table file at address; false keeps the table.
    bool GetFromNbpPage(const QString &address);
    // Reads the European Central Bank's file at address (date: the day to
    // take from the 90-day file, "" for the daily file).
    bool GetFromEcbPage(const QString &address, const QString &date);

    QString tableNo() const { return m_tableNo; }
    QString tableDate() const { return m_tableDate; }
    bool isChanged() const { return m_changed; }
    // A typed rate was confirmed: the caches are written at the end.
    void setChanged() { m_changed = true; }

    static QString fileName(int table);

private:
    QString dataFolder() const;
    QString programFolder() const;
    QList<currency> &list(int table);
    QByteArray download(const QString &address, const char *method, int line, bool *ok);
    // The first rate of a downloaded table that lies a thousandfold or more from
    // every rate of its currency held now (in either table), in the user's words;
    // empty when there is none. A currency held nowhere is taken as it comes.
    QString implausibleRate(const QList<currency> &fresh) const;

    QString m_tableNo;
    QString m_tableDate;
    bool m_changed = false;
    QList<currency> m_nbpRates;
    QList<currency> m_ecbRates;
    currency m_none{QStringLiteral("PLN"), 1, 1.0, QString()};
    QString m_dataFolder;
    QString m_programFolder;
    const IIniFile *m_settingsFile = nullptr;
    std::function<bool()> m_internetCheck;
    int m_timeoutMs = 0;
};
