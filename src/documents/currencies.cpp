/*
 * Holds two exchange-rate lists in memory, fills them from ini caches and replaces them from
 * downloaded XML. An update first works out the address of each table, then each table is
 * downloaded, parsed and checked against the rates held before its list is replaced and its cache
 * written. A table that fails on the way leaves its old list in place, and the two succeed or fail
 * independently. The table number and date belong to the Nbp list, yet they are stamped on an
 * entry looked up in either list.
 */
#include "currencies.h"

#include "ratetablereaders.h"
#include "ratetablesettings.h"

#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/network.h>
#include <frame/notices.h>
#include <frame/wholefilewriter.h>
#include <platform/clock.h>
#include <platform/messagepresenter.h>

#include <QFile>
#include <QRegularExpression>

namespace {

const char *const logSource = "BrindelCode\\class\\Currencies ";
const QString s_general = QStringLiteral("Ogolne");
const QString s_seedName = QStringLiteral("walutynbp.ini");
// More entries than any bank publishes: a damaged count reads no further.
constexpr int kMaxEntries = 1000;

void logFailure(const QString &operation, const QString &text)
{
    getLogging().error(QString::fromLatin1(logSource) + operation + QLatin1Char(' ') + text);
}

QString isoDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// No published rate moves a thousandfold from one table to the next: a rate that
// far from every rate of its currency the program holds is a broken file.
constexpr double kImplausibleFactor = 1000;

// A refused table: notice 1, with the reason when the file gave one.
void tellRefused(const QString &reason)
{
    // With a reason the box shows the text of notice 1, the reason and a sentence that the
    // previous rates were kept; without one the plain notice is enough.
    if (reason.isEmpty()) {
        showNotice(1);
        return;
    }
    const CatalogueText notice = noticeOf(1);
    showMessageText(notice.type, notice.text + QLatin1Char('\n') + reason
                            + QStringLiteral(".\nZachowano dotychczasowe kursy."));
}

QString zloty(double value)
{
    return IniFile::formatDouble(value);
}

} // namespace

currencies::currencies() : m_internetCheck(isInternetConnected) {}

currencies::~currencies()
{
    // The flag is set by a successful update or by setChanged and is not reset after a save, so
    // rates edited through the reference find returns, or a cache write that failed earlier, get
    // written here.
    if (!m_changed)
        return;
    saveTable(Nbp);
    saveTable(Ecb);
}

void currencies::setFolders(const QString &dataFolder, const QString &programFolder)
{
    m_dataFolder = dataFolder;
    m_programFolder = programFolder;
}

void currencies::setInternetCheck(std::function<bool()> check)
{
    // An empty function switches the check off: updateWaluty then goes straight to the download.
    m_internetCheck = std::move(check);
}

QString currencies::dataFolder() const
{
    return m_dataFolder.isEmpty() ? getConfiguration()->dataFolder() : m_dataFolder;
}

QString currencies::programFolder() const
{
    return m_programFolder.isEmpty() ? getConfiguration()->programFolder() : m_programFolder;
}

QString currencies::fileName(int table)
{
    return table == Ecb ? QStringLiteral("walutyecb.ini") : QStringLiteral("walutynbp.ini");
}

QList<currency> &currencies::list(int table)
{
    return table == Ecb ? m_ecbRates : m_nbpRates;
}

const QList<currency> &currencies::rates(int table) const
{
    return table == Ecb ? m_ecbRates : m_nbpRates;
}

bool currencies::load()
{
    loadTable(Nbp);
    return loadTable(Ecb);
}

bool currencies::loadTable(int table)
{
    // A reference to the member list, so clearing and appending below change the table itself;
    // entries handed out by find before this point must not be used afterwards.
    QList<currency> &rates = list(table);
    const QString path = dataFolder() + fileName(table);
    QString source = path;
    if (!QFile::exists(path)) {
        // Either table starts from the same seed file when its own cache does not exist yet.
        const QString seed = programFolder() + s_seedName;
        if (!QFile::exists(seed)) {
            rates.clear();
            // Without cache and seed the list still gets one entry, so find has something to
            // return; table number and date stay as they were.
            rates.append(currency(QStringLiteral("PLN"), 1, 1.0, isoDate(currentDate())));
            return false;
        }
        // The program folder is read-only: the copy in the data folder is the cache.
        if (!QFile::copy(seed, path))
            source = seed;
    }
    IniFile ini(source, &getLogging());
    const QString date = ini.getString(s_general, QStringLiteral("Data"), QString());
    if (table == Nbp) {
        m_tableNo = ini.getString(s_general, QStringLiteral("Tabela"), QString());
        m_tableDate = date;
    }
    // A negative count becomes 0 and leaves the list empty; a section missing within the count
    // reads as PLN with multiplier 1 and rate 1.0.
    const int count = qBound(0, ini.getInt(s_general, QStringLiteral("Ilosc"), 0), kMaxEntries);
    rates.clear();
    for (int i = 0; i < count; ++i) {
        const QString section = QString::number(i);
        rates.append(currency(ini.getString(section, QStringLiteral("Kod"), QStringLiteral("PLN")),
                              ini.getInt(section, QStringLiteral("Przelicznik"), 1),
                              ini.getDouble(section, QStringLiteral("Kurs"), 1.0), date));
    }
    return true;
}

bool currencies::saveTable(int table) const
{
    const QList<currency> &entries = rates(table);
    QString text = QStringLiteral("[Ogolne]\nIlosc=%1\n").arg(entries.size());
    if (table == Nbp)
        text += QStringLiteral("Tabela=%1\nData=%2\n").arg(m_tableNo, m_tableDate);
    // Sections are numbered from 0 without gaps, which is how loadTable looks them up.
    for (int i = 0; i < entries.size(); ++i) {
        const currency &entry = entries.at(i);
        text += QStringLiteral("[%1]\nKod=%2\nPrzelicznik=%3\nKurs=%4\n")
                        .arg(i)
                        .arg(entry.getCode())
                        .arg(entry.getMultiplier())
                        .arg(IniFile::formatDouble(entry.getRate()));
    }
    QString error;
    if (writeWholeFile(dataFolder() + fileName(table), text.toUtf8(), &error))
        return true;
    logFailure(QStringLiteral("currencies::saveTable"), error);
    return false;
}

QStringList currencies::codes(int table) const
{
    QStringList result;
    for (const currency &entry : rates(table))
        result.append(entry.getCode());
    return result;
}

currency &currencies::find(int table, const QString &code)
{
    QList<currency> &rates = list(table);
    // An unknown code falls back to the first entry, and an empty list to m_none, which is PLN at
    // 1.0. The result is a reference into the list: changes to it change the table, and it is
    // valid only until that table is loaded or replaced again.
    currency *found = rates.isEmpty() ? &m_none : &rates.first();
    for (currency &entry : rates) {
        if (entry.getCode() == code) {
            found = &entry;
            break;
        }
    }
    found->setTable(m_tableNo);
    found->setDate(m_tableDate);
    return *found;
}

QString currencies::implausibleRate(const QList<currency> &fresh) const
{
    // One nearby held rate, in either table, is enough to accept an entry. With 4.00 held, a new
    // 3999 gives a ratio of 999.75 and passes, while 4000 gives exactly 1000 and is refused; the
    // same bound applies downwards.
    for (const currency &entry : fresh) {
        const double rate = entry.unitRate();
        bool held = false;
        bool near = false;
        QString shownHeld;
        for (const QList<currency> *table : {&m_nbpRates, &m_ecbRates}) {
            for (const currency &old : *table) {
                // Held rates of zero or less are skipped, as they cannot serve as a divisor; a
                // currency with only such rates counts as not held.
                if (old.getCode() != entry.getCode() || old.unitRate() <= 0)
                    continue;
                const double ratio = rate / old.unitRate();
                // The message quotes the first held rate found, so the Nbp list's rate comes
                // before the Ecb list's.
                if (!held)
                    shownHeld = zloty(old.getRate());
                held = true;
                near = near
                        || (ratio < kImplausibleFactor && ratio > 1 / kImplausibleFactor);
            }
        }
        if (held && !near)
            return QStringLiteral("kurs %1 %2 zł odbiega ponad tysiąckrotnie od dotychczasowego "
                                  "%3 zł")
                    .arg(entry.getCode(), zloty(entry.getRate()), shownHeld);
    }
    return QString();
}

QByteArray currencies::download(const QString &address, const char *method, int line, bool *ok)
{
    // The timeout is 0 until updateWaluty has read the settings; a page read called directly
    // before that uses the default. The method name and line number passed in only label the log
    // entry.
    const HttpResponse response = httpGet(address, m_timeoutMs > 0 ? m_timeoutMs : kHttpTimeoutMs);
    *ok = response.ok;
    if (!response.ok)
        logFailure(QStringLiteral("currencies::%1 %2").arg(QLatin1String(method)).arg(line),
                   address + QLatin1Char(' ') + response.error);
    return response.body;
}

bool currencies::updateWaluty(bool archival, const QDate &date)
{
    if (m_internetCheck && !m_internetCheck()) {
        showMessage(6);
        return false;
    }
    const RateTableSettings settings = RateTableSettings::read(m_settingsFile);
    m_timeoutMs = settings.timeoutMs;
    const QDate today = currentDate();
    // An invalid date or today's date takes the route of the current tables even when archival is
    // set.
    const bool archivalRoute = archival && date.isValid() && date != today;
    // The list file of the current year carries no year in its name: with today in 2018, a day in
    // 2017 is looked up in dir2017.txt and one in 2018 in dir.txt.
    const QString yearPart =
            date.year() == today.year() ? QString() : date.toString(QStringLiteral("yyyy"));
    const QString listAddress = settings.nbpAddress
            + (archivalRoute ? QStringLiteral("/Kursy/xml/dir") + yearPart + QStringLiteral(".txt")
                             : QStringLiteral("/kursy/KursyA.html"));
    bool ok = false;
    // Latin-1 maps every byte to one character, so the ASCII names searched for below are found
    // whatever the page's encoding.
    const QString text = QString::fromLatin1(download(listAddress, "updateWaluty", 0, &ok));
    if (!ok) {
        showMessage(6);
        return false;
    }

    QString nbpAddress;
    QString ecbAddress;
    QString ecbDate;
    if (archivalRoute) {
        // For 31 January 2017 the key is "z170131"; the three characters before it and its own
        // seven make the name "020z170131". A hit nearer than three characters to the start cannot
        // hold a full name and is treated as not found.
        const QString key = QLatin1Char('z') + date.toString(QStringLiteral("yyMMdd"));
        const int at = int(text.indexOf(key));
        // "020z170131": the table's number, "z" and the day.
        static const QRegularExpression entry(QStringLiteral("^\\d{3}z\\d{6}$"));
        const QString name = at >= 3 ? text.mid(at - 3, 10) : QString();
        if (!entry.match(name).hasMatch()) {
            MessageRequest box;
            box.icon = MessageIcon::Warning;
            box.caption = QStringLiteral("Uwaga");
            box.text = QStringLiteral("Nie znaleziono tablicy z dnia ") + isoDate(date);
            messagePresenter().present(box);
            return false;
        }
        nbpAddress = settings.nbpAddress + QStringLiteral("/kursy/xml/a") + name
                + QStringLiteral(".xml");
        ecbAddress = settings.ecbAddress + QStringLiteral("/stats/eurofxref/eurofxref-hist-90d.xml");
        ecbDate = isoDate(date);
    } else {
        const int start = int(text.indexOf(QLatin1String("xml/")));
        const int end = int(text.indexOf(QLatin1String(".xml\"")));
        // The added 4 takes in ".xml" but not the quote after it: in xml/a020z170131.xml" the
        // start is 0, the end 15, and the 19 characters cut out are the link.
        const QString link = start >= 0 && end >= start ? text.mid(start, end + 4 - start)
                                                        : QString();
        // Only a file name of the table folder: the page cannot point elsewhere.
        static const QRegularExpression file(QStringLiteral("^xml/[A-Za-z0-9_-]+\\.xml$"));
        // Without a valid link the address stays empty, GetFromNbpPage returns false at once, and
        // the Ecb table is still tried.
        if (file.match(link).hasMatch())
            nbpAddress = settings.nbpAddress + QStringLiteral("/kursy/") + link;
        else
            logFailure(QStringLiteral("currencies::updateWaluty"),
                       QStringLiteral("no table link in ") + listAddress);
        ecbAddress = settings.ecbAddress + QStringLiteral("/stats/eurofxref/eurofxref-daily.xml");
    }

    // Both reads run before either result is judged, so one failure does not stop the other. An
    // Ecb table replaced here already counts among the held rates when the Nbp table is checked.
    const bool ecbRead = GetFromEcbPage(ecbAddress, ecbDate);
    const bool nbpRead = GetFromNbpPage(nbpAddress);
    if (!ecbRead && !nbpRead)
        return false;
    m_changed = true;
    if (nbpRead)
        saveTable(Nbp);
    if (ecbRead)
        saveTable(Ecb);
    return true;
}

bool currencies::GetFromNbpPage(const QString &address)
{
    if (address.isEmpty())
        return false;
    bool ok = false;
    RateTableRead read;
    QByteArray xml = download(address, "GetFromNbpPage", 289, &ok);
    if (ok)
        read = readNbpTable(xml, currentDate());
    if (!ok || read.outcome == RateTableRead::NotLoaded) {
        // A second attempt follows a failed download or a file that did not load, with the first
        // "kursy" of the address written "Kursy"; an address without that word is simply tried
        // again.
        QString second = address;
        const int at = int(second.indexOf(QLatin1String("kursy")));
        if (at >= 0)
            second.replace(at, 5, QStringLiteral("Kursy"));
        xml = download(second, "GetFromNbpPage", 289, &ok);
        if (ok)
            read = readNbpTable(xml, currentDate());
        if (!ok || read.outcome == RateTableRead::NotLoaded) {
            // A failed download has already been logged by download, so only a parse error is
            // added here.
            if (ok)
                logFailure(QStringLiteral("currencies::GetFromNbpPage 289"), read.error);
            showNotice(72);
            return false;
        }
    }
    if (read.outcome != RateTableRead::Read) {
        logFailure(QStringLiteral("currencies::GetFromNbpPage 350"), read.error);
        tellRefused(read.reason);
        return false;
    }
    // The check comes before the three assignments, so rates, table number and date change
    // together or not at all.
    const QString implausible = implausibleRate(read.rates);
    if (!implausible.isEmpty()) {
        logFailure(QStringLiteral("currencies::GetFromNbpPage 350"), implausible);
        tellRefused(implausible);
        return false;
    }
    m_nbpRates = read.rates;
    m_tableNo = read.tableNo;
    m_tableDate = read.tableDate;
    return true;
}

bool currencies::GetFromEcbPage(const QString &address, const QString &date)
{
    if (address.isEmpty())
        return false;
    bool ok = false;
    const QByteArray xml = download(address, "GetFromEcbPage", 373, &ok);
    if (!ok) {
        showNotice(72);
        return false;
    }
    const RateTableRead read = readEcbTable(xml, date, currentDate());
    switch (read.outcome) {
    case RateTableRead::Read: {
        const QString implausible = implausibleRate(read.rates);
        if (!implausible.isEmpty()) {
            logFailure(QStringLiteral("currencies::GetFromEcbPage 469"), implausible);
            tellRefused(implausible);
            return false;
        }
        // Table number and date are left alone, since they describe the Nbp table.
        m_ecbRates = read.rates;
        return true;
    }
    case RateTableRead::NotLoaded:
        logFailure(QStringLiteral("currencies::GetFromEcbPage 373"), read.error);
        showNotice(72);
        return false;
    case RateTableRead::NoRates:
        // The day lies before the 90 days the file covers: the table stays.
        logFailure(QStringLiteral("currencies::GetFromEcbPage 469"), read.error);
        return false;
    // Leaves the switch for the shared refusal below, which logs the error and tells the user the
    // reason.
    case RateTableRead::NotValid:
        break;
    }
    logFailure(QStringLiteral("currencies::GetFromEcbPage 469"), read.error);
    tellRefused(read.reason);
    return false;
}
