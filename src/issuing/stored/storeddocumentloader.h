#pragma once

#include <functional>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QDate>
#include <QString>

#include <exception>
#include <memory>

class DatabaseTransaction;
class GridSelection;
class HeaderRow;
class RegisterModel;
class IssuingActions;
class IssuingTabController;
struct StoredPartyVersions;
struct StoredRate;

// "Popraw dokument": puts a stored document back into the issuing tab through
// the tab's value setters, so that the tab shows it as it was saved (parties,
// number, kind, dates, payment, currency, signatures, remarks, lines and
// totals) and "Zapisz" overwrites the stored row.
//
// Interactively (IssuingActions::interactiveMode) one selected row is loaded
// and the lines are recomputed at the precision set; in a batch the current
// row is loaded whatever else is selected, and the precision is first raised
// to the places of the stored amounts.
// The registers a document can be loaded from, each with its own road.
enum class ArchiveRoad { Basic, ProForma, Purchase, Foreign, GoodsIssue, Export };

class StoredDocumentLoader
{
public:
    StoredDocumentLoader(IssuingTabController &tab, IssuingActions &actions);

    // The number column of the row a load takes (the current row, else the
    // first selected one); empty after notice 39 with nothing selected or
    // notice 38 with several rows selected while interactive.
    static QString selectedNumber(GridSelection &grid, const QString &numberColumn,
                                  bool interactive);
    // Notice 39 with nothing selected, notice 38 with several rows selected
    // while interactive; otherwise loads the grid's current row of the
    // register of the road. True when the document was loaded to the end.
    bool loadSelected(GridSelection &grid, ArchiveRoad road = ArchiveRoad::Basic);
    // Loads the document of a register row by its road.
    bool loadRow(const RegisterModel &model, int row, ArchiveRoad road);
    // Loads the basic invoice (FAKTURY with WYST_POZYCJE) of that number.
    // False when it is not stored (message 61) or loading failed on the way
    // (logged, notice 16; what was loaded stays).
    bool loadInvoice(const QString &number);

    // Appends the stored lines of the number to the tab's positions, from an
    // item table with a number column (both named in code).
    void loadLines(const QString &number, const QString &table = QStringLiteral("WYST_POZYCJE"),
                   const QString &numberColumn = QStringLiteral("NR_FAKTURY"));
    // Appends lines read elsewhere (a state derived from stored lines) to the
    // tab's positions, as lines taken into another document.
    void appendLines(const QList<QSqlRecord> &lines);

    // A pro forma (FAKTURY_PROFORMA with WYST_POZYCJE_PROFORMA) of that number,
    // with "pro-forma" ticked and its own kind, weight and terms.
    bool loadProForma(const QString &number);
    // A purchase-side invoice (ZAKUPOWE with POZYCJE_ZAK) of that number; paid
    // and kind come from its list row ("fundusz" ticked for kind 33).
    bool loadPurchase(const QString &number, double paid, int listKind);
    // An advance invoice (FAKTURY_ZAL with WYST_POZYCJE_ZAL) of that number
    // with its stage (final, continuation or new), the previous invoice of
    // its chain as the tab's advance base and what was paid on the earlier
    // ones as the previous advances.
    bool loadAdvance(const QString &number);
    // A foreign-language invoice (FAKTURY_ZAGR with WYST_POZYCJE_ZAGR) of that
    // number, in its country and variant, the parties as stored.
    bool loadForeign(const QString &number);
    // A goods issue (ZBIORCZE with POZYCJE_ZBIORCZE) of that number, as kind
    // "WZ" under its stored title.
    bool loadGoodsIssue(const QString &number);
    // An export invoice (FAKTURY_EXPO with WYST_POZYCJE_EXPO) of that number,
    // with its weight, terms, print language, tariff codes and countries.
    bool loadExport(const QString &number);

    // The currency print options of a stored header row (-1 leaves an option
    // as "Nowy" left it).
    void loadCurrencyOptions(const HeaderRow &row);
    // The tax exemption (TYP_ZWOLNIENIA, PODSTAWA_ZWOLNIENIA) of a stored header row.
    void loadTaxExemptionFields(const HeaderRow &row);

private:
    struct LineColumns
    {
        bool exportColumns; // KODTARYFY, KRAJ
    };

    void beginLoading(const QString &number);
    // Reads the header row the statement (one bound number) finds and hands it
    // to fill; false when there is none or filling threw (reported).
    bool loadStored(const QString &sql, const QString &number,
                    const std::function<void(const HeaderRow &)> &fill);
    void loadParties(const HeaderRow &row, bool buyerMayBeMissing);
    // The print options and the rate (WALUTA, with its multiplier).
    void loadCurrencyFields(const HeaderRow &row);
    // WALUTA and the rate with its multiplier.
    void loadRate(const HeaderRow &row);
    // The dates, payment, order number, basis, place, additional text and the
    // party versions.
    void loadDateFields(const HeaderRow &row);
    void loadRegistration(const HeaderRow &row);
    void loadRemarksPicture(const HeaderRow &row);
    // The kind's handlers, the stored term, and the lines and totals recomputed
    // under the paid mark of the header row (when given).
    void finishLoading(int kind, QString term, const QDate &issueDate, const QDate &paymentDate,
                       const HeaderRow *markedRow = nullptr);
    // The tab keeps the row's paid mark (ZAPLACONA) while the amounts stay as
    // stored: the paid amount the road set and the stored POZOSTALO.
    void keepPaidMark(const HeaderRow &row);
    void reportFailure(const std::exception &e);
    // Copies the stored lines of the number in the item table (keyed by the
    // number column; both named in code) into the tab, in the order of LP.
    void loadLines(const QString &table, const QString &numberColumn, const QString &number,
                   LineColumns columns);

    IssuingTabController &m_tab;
    IssuingActions &m_actions;
};

// A stored amount as the loaders write it into a field: "12,345" for 12.345,
// "1" for 1.
QString processNumberText(double value);
// Puts the code and a stored rate, for as many units as it was quoted for,
// into the tab.
void setStoredRate(IssuingTabController &tab, const QString &code, const StoredRate &stored);
// The party versions a stored header row points to: ID_SPRZEDAWCY2,
// ID_KONTRAHENTA2 and, where the table keeps it, ID_ODBIORCY2, each with the
// party it is a version of. A loaded document saved again under its number
// keeps them (IssuingActions::setStoredPartyVersions).
StoredPartyVersions storedPartyVersions(const QSqlRecord &row);
// The rows of a statement of the main database with one bound number;
// throws when the statement fails.
QSqlQuery selectStored(const QString &sql, const QString &number);

// The rows of a statement of the main database with one bound number, each
// read into a record of the statement's columns. The columns are described
// once per statement and connection (statementColumns): the driver's own
// description reads the catalogue anew each time it is asked, in a
// transaction of its own outside one of ours, so a load that asked it once
// per line grew by transactions with its lines.
class StoredRows
{
public:
    // Throws when the statement fails.
    StoredRows(const QString &sql, const QString &number);

    bool next();
    // The current row; its values are replaced by next().
    const QSqlRecord &record() const { return m_record; }

private:
    QSqlQuery m_query;
    QSqlRecord m_record;
};

// The reads of one load of a stored document (the new document it starts
// from, header, parties, lines, the chain of an advance invoice) in one
// transaction of the main database: with
// forced writes every transaction's end is a write to the disk. It commits
// when it goes out of scope, so that a write a load joins is kept, as it was
// before the load read in one transaction.
class StoredReads
{
public:
    StoredReads();
    ~StoredReads();

    StoredReads(const StoredReads &) = delete;
    StoredReads &operator=(const StoredReads &) = delete;

private:
    std::unique_ptr<DatabaseTransaction> m_transaction;
};
// Appends a stored line (LP, texts, amounts, the discount as applied) to the
// tab's positions and answers its row; with raisePrecision the line
// precision is first raised to the places of its amounts (places carries the
// largest seen). The unit gross price is the caller's. A line read back as
// its document (table and number given, the document loaded under that
// number) carries its stored row, so that saving it again keeps what the tab
// does not hold; a line taken into another document carries none.
int appendStoredPosition(IssuingTabController &tab, const QSqlRecord &line, bool raisePrecision,
                         int &places, const QString &table = QString(),
                         const QString &number = QString());
// The line's gross unit price as stored; false for a line stored without one, whose
// caller derives it from its gross.
bool storedGrossUnitPrice(const QSqlRecord &line, double *price);
