#pragma once

#include "documenttypes.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The counter families of a numbering scheme. Every document kind numbers in
// one family; goods-issue notes (kind 16) have none and count the purchaser's
// notes of the year instead.
enum class CounterFamily {
    Invoice,
    ProForma,
    Purchase,
    Correction,
    Order,
    Receipt,
    Export,
    Internal,
    Advance,
    Rr,
    CorrectionNote,
    AccountingNote,
    CashReceipt,
    TaxBook,
    Foreign,
    Eu,
    RrCorrection,
    GoodsIssue,
};

// A numbering scheme: one row of NUMERACJE with its number template, one
// counter per family and the monthly-restart and shared-EU switches. A
// counter holds the number the next document of its family gets. The object
// is a short-lived copy of the row; the row is the record of truth.
class Numeration
{
public:
    static constexpr int CounterCount = 17;

    Numeration();
    // A scheme not stored yet: save() inserts it. A stored scheme is changed
    // only through the copy load() read, so that its update knows what the
    // user saw.
    Numeration(const QString &ident, const QString &format);
    // Counters in the order of CounterFamily (Invoice .. RrCorrection).
    Numeration(const QString &ident, const QString &format, const int (&counters)[CounterCount],
               bool monthlyRestart, bool sharedEuNumbering);

    static QString defaultFormat() { return QStringLiteral("#N/#MM/#YYYY"); }

    // Reads the row (message 90 when missing, 92 when reading fails); the
    // object is back at its defaults when this answers false.
    bool load(const QString &ident);
    void clear();
    // Message 44 for an empty identifier; inserts a scheme not yet stored,
    // else updates (and renames) the row of previousIdent. An update writes only
    // the columns that differ from the row as load() read it, over the row as it
    // is stored now: a counter a document advanced meanwhile, or a field another
    // desk changed, is kept; a field this object and another desk both changed is
    // told by its caption and nothing is written. A rename carries the new
    // identifier to every seller naming the old one, in the same transaction.
    bool save();
    bool insert();
    bool update();
    // Whether a row with the identifier exists (message 90 when not and asked).
    static bool locate(const QString &ident, bool report);
    // Deletes the scheme after question 11 unless another visible seller uses
    // it (message 91), as a shared record is removed (RecordRemoval).
    static bool remove(const QString &ident, const QString &sellerIdent);

    QString getIdent() const { return m_ident; }
    void setIdent(const QString &ident) { m_ident = ident; }
    QString getPreviousIdent() const { return m_previousIdent; }
    QString getFormat() const { return m_format; }
    void setFormat(const QString &format) { m_format = format; }
    bool isMonthlyRestart() const { return m_monthlyRestart; }
    void setMonthlyRestart(bool on) { m_monthlyRestart = on; }
    bool isSharedEuNumbering() const { return m_sharedEuNumbering; }
    void setSharedEuNumbering(bool on) { m_sharedEuNumbering = on; }
    // GoodsIssue answers the invoice counter.
    int counter(CounterFamily family) const;
    void setCounter(CounterFamily family, int value);

    // The family of a kind descriptor under this scheme's shared-EU switch.
    CounterFamily familyOf(const documentTypes &types) const;
    // The counter of the descriptor's family (kind 16: the invoice counter).
    int &counterFor(const documentTypes &types);
    // The number the family's counter gives on the date, with the family's
    // suffix; cut to 25 characters.
    QString formatNumber(const documentTypes &types, const QDate &date,
                         const QString &purchaserIdent) const;

    // True when the scheme does not restart monthly or the date lies in the
    // current month.
    bool advancesFor(const QDate &date) const;
    // increment when advancesFor(date); true when nothing was due or it worked.
    bool advance(const documentTypes &types, const QDate &date);
    // Adds 1 to the family's counter in the stored row (one UPDATE of that
    // column only) and reads it back; kind 16 changes nothing. False when the
    // row is missing or the write failed.
    bool increment(const documentTypes &types);
    // The scheme as the last successful increment left it (the row it was read
    // from with the new counter), once: the call forgets it. Only the one who
    // knows the increment's transaction was committed since may take it for the
    // stored row.
    static std::optional<Numeration> takeLastIncremented();

    // The number to propose; changes neither the object nor the table. A number
    // already stored in the family's table is never proposed: the counter steps on to
    // the next free one.
    QString nextNumber(const documentTypes &types, const QDate &issueDate,
                       const QString &purchaserIdent, const QString &sellerIdent,
                       bool refresh) const;
    // The counter read back out of a number made from the template, or -1:
    // ("FV/12/03/2017", "FV/#N/#MM/#YYYY") -> 12.
    static int counterOf(const QString &number, const QString &numberTemplate);
    // Whether the number exists in its family's table among the documents
    // dated in the current year.
    bool isNumberUsed(const documentTypes &types, const QString &number) const;

    // Moves counters back over numbers that are free again, in every stored
    // scheme, for each family named (kind codes pick their family through a
    // descriptor of that kind alone).
    static void rewindCounters(const QList<CounterFamily> &families);
    static void rewindCounters(const QList<int> &kinds);

    // A descriptor whose family is the given one.
    static documentTypes descriptorOf(CounterFamily family);

private:
    // formatNumber, raising the family's counter of this object past every number
    // already stored in the family's table.
    QString firstFreeNumber(const documentTypes &types, const QDate &date,
                            const QString &purchaserIdent);
    // Inserts every column of the object as a new row.
    bool post();
    // The columns of the row as this object holds them, in the stored order.
    QStringList rowColumns() const;
    QVariantList rowValues() const;

    QString m_ident;
    QString m_format;
    QString m_previousIdent;
    int m_counters[CounterCount];
    bool m_monthlyRestart = false;
    bool m_sharedEuNumbering = false;
    // The row's values as load() read them, in the order of rowColumns();
    // empty for a scheme not read from its row.
    QVariantList m_read;
};

// Every scheme identifier, trimmed, non-empty, in identifier order.
QStringList numerationIdentifiers();
// The entry a scheme list selects: the current text when listed, else
// "standard" when listed, else the first identifier ("" for none).
QString chooseNumerationEntry(const QStringList &identifiers, const QString &current);

// Restarts counters at the first start in a new month: every counter of
// every scheme when the year changed since the previous start, otherwise the
// counters of the monthly schemes (with "#M" in their format) when the month
// changed. False when a statement failed (each runs and is logged on its own).
bool resetNumerationCounters(const QDate &previousStart);

class IChoiceList;
// Fills the list with numerationIdentifiers() and selects
// chooseNumerationEntry. Nothing happens unless the database may be used.
void fillNumerationCombo(IChoiceList &combo);
