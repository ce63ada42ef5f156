/*
 * Keeps the filter, sort and search settings of the registers in one process-wide store and moves
 * most of them to and from an ini file. The store fills itself with defaults on first use;
 * sortInit then overlays the saved values, and sortSave writes the current ones back. Callers get
 * references to the records, so a change through one is seen at once by the next reader but
 * reaches the ini file only with sortSave. Search text and mode are neither loaded nor saved here.
 */
#include "registerstore.h"

#include <frame/inifile.h>
#include <frame/messages.h>
#include <frame/startuperrorstate.h>
#include <platform/clock.h>

#include <array>
#include <exception>

namespace {

struct Store
{
    // The index is the list id, so the array size is also the limit sortGetConfig checks and the
    // range the load and save loops cover.
    std::array<sortConfig, 10> lists;
    sortKasa kasa;
    // Handed out for an unknown list id, so that sortGetConfig can still return a valid reference.
    sortConfig spare;
    bool colorRows = false;
};

Store &store()
{
    // Allocated once and not deleted, so references to its records stay valid until the program
    // ends.
    static Store *instance = new Store;
    static bool initialised = false;
    if (!initialised) {
        // Must be set before sortReset, which calls store() itself: with the flag still false that
        // inner call would reset again, without end.
        initialised = true;
        sortReset();
    }
    return *instance;
}

QString sectionOf(int listId)
{
    return QStringLiteral("Filtruj_%1").arg(listId);
}

// These two must spell what sectionOf gives for 0 and 5, because the extra keys of those lists
// share a section with their ordinary ones.
const QString firstSection = QStringLiteral("Filtruj_0");
const QString advanceSection = QStringLiteral("Filtruj_5");

} // namespace

// Copies just these four settings; whatever else the target record holds stays as it was.
void AsortDefault::assign(const AsortDefault &other)
{
    filterOn = other.filterOn;
    order = other.order;
    dateFrom = other.dateFrom;
    dateTo = other.dateTo;
}

// Overwrites the records in place, so references handed out earlier stay valid but now show the
// defaults. The ini file is not touched.
void sortReset()
{
    Store &s = store();
    const QDate today = currentDate();
    for (sortConfig &record : s.lists) {
        record = sortConfig();
        record.dateFrom = QDate(2014, 1, 1);
        // The range ends tomorrow: a reset on 31 December gives 1 January.
        record.dateTo = today.addDays(1);
    }
    s.kasa = sortKasa();
    s.kasa.dateFrom = QDate(2014, 1, 1);
    s.kasa.dateTo = today.addDays(1);
    // Comes after the loop so that the spare starts with the defaults too.
    s.spare = s.lists[0];
    s.colorRows = false;
}

sortConfig &sortGetConfig(int listId)
{
    Store &s = store();
    if (listId < 0 || listId >= int(s.lists.size())) {
        logError(QStringLiteral("BrindelCode\\class\\classSort sortGetConfig no list %1")
                         .arg(listId));
        // Refreshed on each bad id, so what a caller wrote into the spare earlier is dropped. With
        // ten lists, id 10 or -1 ends here, and changes made through the result reach neither a
        // list nor the ini file.
        s.spare = s.lists[0];
        return s.spare;
    }
    return s.lists[std::size_t(listId)];
}

sortKasa &sortGetKasa()
{
    return store().kasa;
}

// Stores the field name unchecked and reloads nothing; the new order shows once the register's
// statement is built again.
void sortSetOrder(AsortDefault &record, const QString &field)
{
    record.order = field;
}

void sortSetColor(bool colorRows)
{
    store().colorRows = colorRows;
}

bool sortColorRows()
{
    return store().colorRows;
}

void sortInit()
{
    sortInit(*getIniFile());
}

// Overlays the store with the file's values. Each key brings its own default for when it is
// absent, and these differ from sortReset's: colouring, for example, is off after a reset but on
// after loading a file without checkKolor.
void sortInit(const IIniFile &iniFile)
{
    Store &s = store();
    try {
        const IIniFile *ini = &iniFile;
        const QDate today = currentDate();
        const QDate firstDay(2000, 1, 1);
        // Wider than the reset's range: loaded on 10 March 2025 without saved dates, a list runs
        // from 1 January 2000 to 10 March 2026.
        const QDate lastDay = today.addDays(365);

        s.colorRows = ini->getBool(firstSection, QStringLiteral("checkKolor"), true);
        sortConfig &first = s.lists[0];
        first.kind = ini->getInt(firstSection, QStringLiteral("rodzaj"), 255);
        first.checkSeller = ini->getBool(firstSection, QStringLiteral("checkSprzedawca"), false);
        first.checkPurchaser = ini->getBool(firstSection, QStringLiteral("checkNabywca"), false);
        first.checkKind = ini->getBool(firstSection, QStringLiteral("checkRodzaj"), false);
        // Read outside the loop because only list 5 has this key, just as the settings above
        // belong to list 0 alone.
        s.lists[5].finalOnly = ini->getBool(advanceSection, QStringLiteral("checkKoncowa"), false);

        for (int id = 0; id < int(s.lists.size()); ++id) {
            sortConfig &record = s.lists[std::size_t(id)];
            const QString section = sectionOf(id);
            record.period = ini->getInt(section, QStringLiteral("okres"), 10);
            record.filterOn = ini->getBool(section, QStringLiteral("checkFiltruj"), false);
            record.order = ini->getString(section, QStringLiteral("order"),
                                          QStringLiteral("NR_FAKTURY"));
            record.seller = ini->getString(section, QStringLiteral("sprzedawca"), QString());
            record.purchaser = ini->getString(section, QStringLiteral("nabywca"), QString());
            record.dateFrom = ini->getDate(section, QStringLiteral("dataOd"), firstDay);
            record.dateTo = ini->getDate(section, QStringLiteral("dataDo"), lastDay);
            record.transferOnly = ini->getBool(section, QStringLiteral("checkPrzelewowe"), false);
            record.unpaidOnly = ini->getBool(section, QStringLiteral("checkNiezaplacone"), false);
            record.overdueOnly = ini->getBool(section, QStringLiteral("checkTerminMinal"), false);
            record.bySaleDate = ini->getBool(section, QStringLiteral("checkDataSprzedazy"),
                                             false);
        }

        const QString kasaSection = sectionOf(kasaListId);
        sortKasa &kasa = s.kasa;
        kasa.dateFrom = ini->getDate(kasaSection, QStringLiteral("dataOd"), firstDay);
        // Not read from the file: the receipts' end date is set anew at each load, and sortSave
        // leaves it out accordingly.
        kasa.dateTo = lastDay;
        kasa.order = ini->getString(kasaSection, QStringLiteral("order"), QStringLiteral("ID"));
        kasa.filterOn = ini->getBool(kasaSection, QStringLiteral("checkFiltruj"), false);
        kasa.amountCmp = ini->getInt(kasaSection, QStringLiteral("kasaType"), 2);
        kasa.amount = ini->getString(kasaSection, QStringLiteral("kwota"), QStringLiteral("0"));
        kasa.period = ini->getInt(kasaSection, QStringLiteral("okres"), 5);
    } catch (const std::exception &error) {
        // Values read before the exception stay in the store and the rest keep what they had, so
        // the settings can be a mix of both. The caller learns of it only through the error state
        // and the log.
        setError(6, 0);
        logError(QStringLiteral("BrindelCode\\class\\classSort sortInit 210 ")
                 + QString::fromLocal8Bit(error.what()));
    }
}

void sortSave()
{
    sortSave(*getIniFile());
}

// The counterpart of sortInit: section, key and value type must match there, or a setting silently
// returns to its default at the next load. A new persistent field needs a line in both.
void sortSave(IIniFile &iniFile)
{
    Store &s = store();
    IIniFile *ini = &iniFile;
    const sortConfig &first = s.lists[0];
    ini->setBool(firstSection, QStringLiteral("checkKolor"), s.colorRows);
    ini->setInt(firstSection, QStringLiteral("rodzaj"), first.kind);
    ini->setBool(firstSection, QStringLiteral("checkSprzedawca"), first.checkSeller);
    ini->setBool(firstSection, QStringLiteral("checkNabywca"), first.checkPurchaser);
    ini->setBool(firstSection, QStringLiteral("checkRodzaj"), first.checkKind);
    ini->setBool(advanceSection, QStringLiteral("checkKoncowa"), s.lists[5].finalOnly);

    for (int id = 0; id < int(s.lists.size()); ++id) {
        const sortConfig &record = s.lists[std::size_t(id)];
        const QString section = sectionOf(id);
        ini->setInt(section, QStringLiteral("okres"), record.period);
        ini->setBool(section, QStringLiteral("checkFiltruj"), record.filterOn);
        ini->setString(section, QStringLiteral("order"), record.order);
        ini->setString(section, QStringLiteral("sprzedawca"), record.seller);
        ini->setString(section, QStringLiteral("nabywca"), record.purchaser);
        ini->setDate(section, QStringLiteral("dataOd"), record.dateFrom);
        ini->setDate(section, QStringLiteral("dataDo"), record.dateTo);
        ini->setBool(section, QStringLiteral("checkPrzelewowe"), record.transferOnly);
        ini->setBool(section, QStringLiteral("checkNiezaplacone"), record.unpaidOnly);
        ini->setBool(section, QStringLiteral("checkTerminMinal"), record.overdueOnly);
        ini->setBool(section, QStringLiteral("checkDataSprzedazy"), record.bySaleDate);
    }

    const QString kasaSection = sectionOf(kasaListId);
    const sortKasa &kasa = s.kasa;
    // Only the start date is written, since sortInit works out the end date itself.
    ini->setDate(kasaSection, QStringLiteral("dataOd"), kasa.dateFrom);
    ini->setString(kasaSection, QStringLiteral("order"), kasa.order);
    ini->setBool(kasaSection, QStringLiteral("checkFiltruj"), kasa.filterOn);
    ini->setInt(kasaSection, QStringLiteral("kasaType"), kasa.amountCmp);
    ini->setString(kasaSection, QStringLiteral("kwota"), kasa.amount);
    ini->setInt(kasaSection, QStringLiteral("okres"), kasa.period);
}
