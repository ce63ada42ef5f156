#pragma once

#include "bookedstate.h"
#include "imaindocument.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QSqlDatabase>
#include <QStringList>

#include <optional>

// A correction of a stored document: the lines after the correction (the
// document's own item list), the lines of the corrected document as they
// stood before it (borrowed, never stored), the corrected number, the reason,
// and the settlement that follows from the difference. The corrected document
// is found by the correction target of the kind descriptor of the lines after
// (1 FAKTURY, 2 FAKTURY_ZAL, 3 ZAKUPOWE).
//
// The storage binds it to one header table and one line table; only the
// lines after the correction are stored, with the differences as totals. A
// new correction of a document that already has corrections starts from the
// state the registers book for it (bookedLines) and names the latest one.
class IAmendingDocument : public IMainDocument
{
public:
    // The settlement labels, exactly as printed.
    static const QString toPayLabel;    // "Do doplaty:"
    static const QString refundLabel;   // "Do zwrotu:"

    // Looks the corrected document up at once (message 61 when it is missing;
    // the object stays usable).
    IAmendingDocument(const QString &number, const QString &correctedNumber,
                      IdocumentItems *itemsAfter, IdocumentItems *itemsBefore,
                      documentHeader *header, Vendor *seller, Purchaser *buyer,
                      Purchaser *receiver, signature *sign, const QString &reason);
    ~IAmendingDocument() override;

    // Whether the stored correction of that number exists; keeps the number.
    virtual bool read(const QString &number, bool showMessage) = 0;

    // Whether the header table holds the correction number (exact); message 61
    // when not and asked, and always when the lookup fails.
    static bool locate(const QString &headerTable, const QString &number, bool showMessage);
    // Whether some correction in the header table names the corrected number
    // (exact, case-sensitive); false when the lookup fails.
    static bool isAmendingDocumentExist(const QString &headerTable,
                                        const QString &correctedNumber);

    // The corrections stored of the document the target names (1 an invoice
    // of FAKTURY, 2 an advance invoice, 3 an RR invoice of ZAKUPOWE), in the
    // order they were issued; empty when it has none or the lookup fails
    // (logged).
    static QStringList correctionsOf(int target, const QString &correctedNumber);
    // What a save of a stored document that has corrections tells: it is not
    // changed, a further correction is what changes it.
    static QString correctedDocumentText(const QString &number, const QStringList &corrections);

    // The correction made after that one (it names it as the correction it
    // started from), the first issued when there are several; empty when
    // none or the lookup fails.
    static QString followingCorrection(const QString &headerTable, const QString &number);

    // The correction a new correction of the document names as the one it
    // was made after (its lines start from bookedLines, not from this one's):
    // the latest correction of the corrected document in the header table
    // (for FAKTURY_KORYG, of the target's kind: 1 an invoice, 2 an advance
    // invoice). That is the last one saved against the booked state, where
    // one is. Among corrections an earlier version stored, the one no later
    // correction was made after; where several are, the one whose lines are
    // the state the registers book for the document, and where none is, the
    // last issued (by issue date, then by the number's counter read as a
    // number: "10/…" after "9/…"); empty when it has none or the lookup fails.
    static QString latestCorrection(const QString &headerTable, const QString &correctedNumber,
                                    int target);
    // The lines of the corrected document as the registers book them: its
    // stored lines plus every stored correction's own change, whatever dates
    // and links are stored. The corrections are taken in the order they were
    // saved (after the one each names; where links do not tell, the one whose
    // stored state before it is the chain's state so far; then by issue).
    // One measured against the booked state holds the whole state after it:
    // the last such one's lines are the state, each line's unit prices as
    // stored. Those an earlier version stored each add their lines less
    // those of the correction they name, or of the document, line by line
    // (LP); the texts of a line are those of the latest one holding it. An
    // empty list when the document has no correction (its own lines are the
    // state), none when a read failed (logged). With state, the state read
    // in the same reads.
    static std::optional<QList<QSqlRecord>> bookedLines(const QString &headerTable,
                                                        const QString &correctedNumber,
                                                        int target,
                                                        BookedState *state = nullptr);

    // The corrected document's booked state now; none when a read failed
    // (logged).
    static std::optional<BookedState> bookedState(const QString &headerTable,
                                                  const QString &correctedNumber, int target);
    // The state a list's lines say, without the documents.
    static BookedState stateOfLines(IdocumentItems &items);
    // The booked state the correction was opened from. Without it, a new
    // correction was opened from its lines before.
    void setOpenedFrom(const BookedState &state) { m_openedFrom = state; }
    // What a new correction's save tells when the state it was opened from
    // is no longer the booked one: nothing was stored.
    static QString movedMeanwhileText(const QString &correctedNumber);

    // Whether the corrected document is stored where the target says; message
    // 61 when not. Target 0 or another value finds nothing and says nothing.
    bool locateOriginal(const QString &correctedNumber);
    // The corrected document's issue date; invalid when it was not found.
    QDate originalIssueDate() const { return m_originalIssueDate; }

    // Amount, label and (for an advance invoice) what the chain paid before.
    void computeSettlement();
    double settlementAmount() const { return m_settlementAmount; }
    double paidBefore() const { return m_paidBefore; }
    QString settlementLabel() const { return m_settlementLabel; }
    void setSettlementAmount(double amount) { m_settlementAmount = amount; }
    void setPaidBefore(double amount) { m_paidBefore = amount; }
    void setSettlementLabel(const QString &label) { m_settlementLabel = label; }

    IdocumentItems *itemsBefore() const { return m_itemsBefore; }
    QString correctedNumber() const { return m_correctedNumber; }
    QString reason() const { return m_reason; }
    int correctionTarget() const;

protected:
    // The seller and buyer must exist (messages 74 and 78). A stored number is
    // overwritten only after question 8 when ask is set, and then stock and
    // numbering stay as they are; a stored one a later correction was made
    // after keeps its lines, currency and rate (a warning names the later
    // one and the answer is false). A new correction is saved only while the
    // state it was opened from is the booked one, read in its transaction
    // (else a warning says the document was corrected meanwhile, nothing is
    // stored and the answer is false); it puts back the quantities before,
    // takes off those after and advances the seller's correction counter.
    // Header row, lines, stock and counter go in one transaction: on any
    // failure nothing stays, message 62 is shown and the answer is false.
    bool save(const QString &headerTable, const QString &itemTable, bool ask);
    // locate on the header table; the number of the row found becomes the
    // document's number.
    bool load(const QString &headerTable, const QString &number, bool showMessage);

private:
    bool post(QSqlDatabase &db, const QString &headerTable, const QString &itemTable,
              bool inserting, QString *error);
    // Whether the corrected document's booked state is no longer the one the
    // correction was opened from (its lines before where no opening was
    // recorded); none when it could not be read (logged).
    std::optional<bool> bookedStateMoved(const QString &headerTable) const;
    static QString bookedCorrection(const QString &headerTable, const QString &correctedNumber,
                                    int target, const QStringList &heads);
    double advanceChainPaid() const;
    double settledBefore(bool net, double valueBefore) const;

    double m_settlementAmount = 0;
    double m_paidBefore = 0;
    QString m_settlementLabel;
    QString m_correctedNumber;
    QString m_reason;
    IdocumentItems *m_itemsBefore = nullptr;
    QDate m_originalIssueDate;
    std::optional<BookedState> m_openedFrom;
};
