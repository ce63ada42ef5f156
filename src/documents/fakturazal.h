#pragma once

#include "imaindocument.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>

#include <memory>
#include <optional>

class advanceDocumentItems;

// One earlier advance invoice of a chain as its printout lists it.
struct EarlierAdvance
{
    QString number;
    QDate issueDate;
    double paid = 0;
};

// An advance invoice (kind 6) in FAKTURY_ZAL with its lines in
// WYST_POZYCJE_ZAL: the first one of an order, a continuation naming the one
// before it in NR_POD, or the final one (KONCOWA 1). The item list is the
// advance holder's: the lines and totals of the whole order, paid (the
// advance received with this invoice) and remaining.
//
// The chain walks (openAdvances, sumEarlierPaid, chainPaid) follow NR_POD
// and stop at an empty or self-naming NR_POD, a missing invoice, and at any
// number met before, so stored data that loops still ends.
//
// The class stores only; the printout of template 7 derives from it.
class fakturaZal : public IMainDocument
{
public:
    // An empty document with its own empty advance holder, for load().
    fakturaZal();
    // Borrows the advance holder, which must outlive the document.
    fakturaZal(const QString &number, advanceDocumentItems *advance, Vendor *seller,
               Purchaser *buyer, signature *sign, documentHeader *header, Purchaser *recipient,
               const QString &previousNumber);
    ~fakturaZal() override;

    std::pair<bool, QString> print(int mode) override;

    // The seller (message 74) and the buyer (message 78) must exist; a
    // previous number must be stored (message 61). A stored number is
    // overwritten only after question 8 when ask is set; a new one takes the
    // goods off stock and advances the seller's advance counter. Header and
    // lines are written in one transaction: on any failure nothing stays,
    // message 62 is shown and the answer is false.
    bool save(bool ask) override;
    // Reads number, paid, remaining, currency, basis, procedure, exemption
    // and lines of a stored invoice; header, parties and stage stay.
    bool load(const QString &number, bool ask);

    // The stored header row of the number (exact); message 61 when missing
    // and asked, and whenever the look-up fails.
    static std::optional<QSqlRecord> locateRow(const QString &number, bool ask);
    static bool locate(const QString &number, bool ask);
    // Makes the number the current row of the advance list query.
    static bool Q_locate(const QString &number, bool ask);
    // The numbers of the invoices that may be continued (KONCOWA 0): newest
    // year and month first, then longer numbers, then by number descending;
    // with filter only those issued from..to (both included).
    static QStringList fillAdvanceList(bool filter, const QDate &from, const QDate &to);
    // Whether an advance invoice names the number as the one before it.
    static bool isReferenced(const QString &number);
    // WPLACONO of every invoice before the number in its chain, the number's
    // own not included; message 61 for a missing one (when ask), the sum
    // found so far returned.
    static double sumEarlierPaid(const QString &number, bool ask = true);
    // The same from the number's stored header row (as locateRow answers it).
    static double sumEarlierPaid(const QSqlRecord &row, bool ask);
    // What a continuation or the final invoice of the number takes as earlier
    // advances: the money received, its own WPLACONO and those of all
    // invoices before it. A correction of an advance invoice changes the
    // order's value, never what was received, so none counts here. Silent.
    static double chainPaid(const QString &number);

    // Follows the chain from the previous number: chainNumbers (nearest
    // first) and earlierAdvances (oldest first, by date, then shorter
    // numbers, then by number); hands the advance holder what each earlier
    // invoice booked per rate (V_REJESTR_FAKTUR_ZAL_STAWKI), which a final
    // invoice is settled against. False, logged, when a look-up failed.
    bool openAdvances();
    const QStringList &chainNumbers() const { return m_chainNumbers; }
    const QList<EarlierAdvance> &earlierAdvances() const { return m_earlier; }

    advanceDocumentItems *advance() const { return m_advance; }
    QString previousNumber() const { return m_previousNumber; }

private:
    fakturaZal(std::unique_ptr<advanceDocumentItems> owned, advanceDocumentItems *advance,
               const QString &number, Vendor *seller, Purchaser *buyer, signature *sign,
               documentHeader *header, Purchaser *recipient, const QString &previousNumber);
    bool post(QSqlDatabase &db, bool inserting, QString *error);

    std::unique_ptr<advanceDocumentItems> m_ownedAdvance;
    advanceDocumentItems *m_advance = nullptr;
    QString m_previousNumber;
    QStringList m_chainNumbers;
    QList<EarlierAdvance> m_earlier;
};
