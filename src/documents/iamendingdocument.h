#pragma once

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
// latest one (its lines after are the lines before) and names it.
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

    // The correction made after that one (it names it as the correction it
    // started from), the first issued when there are several; empty when
    // none or the lookup fails.
    static QString followingCorrection(const QString &headerTable, const QString &number);

    // The correction a new correction of the document names as the one it
    // was made after (its lines start from bookedLines, not from this one's):
    // the latest correction of the corrected document in the
    // header table (for FAKTURY_KORYG, of the target's kind: 1 an invoice, 2
    // an advance invoice): the one no later correction was made after. Where
    // several are (corrections stored before they named the one before
    // them), the one whose lines are the state the registers book for the
    // document, and where none is, the last issued (by issue date, then by
    // the number's counter read as a number: "10/…" after "9/…"); empty when
    // it has none or the lookup fails.
    static QString latestCorrection(const QString &headerTable, const QString &correctedNumber,
                                    int target);
    // The lines of the corrected document as the registers book them: its
    // stored lines plus, line by line (LP), every stored correction's own
    // change (its lines less those of the correction it names as the one
    // before it, or less the document's where it names none), whatever links
    // are stored. The texts of a line are those of the latest correction
    // holding it. An empty list when the document has no correction (its own
    // lines are the state), none when a read failed (logged).
    static std::optional<QList<QSqlRecord>> bookedLines(const QString &headerTable,
                                                        const QString &correctedNumber,
                                                        int target);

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
    // one and the answer is false); a new correction puts back the quantities
    // before, takes off those after and advances the seller's correction
    // counter. Header row, lines, stock and counter go in one transaction: on
    // any failure nothing stays, message 62 is shown and the answer is false.
    bool save(const QString &headerTable, const QString &itemTable, bool ask);
    // locate on the header table; the number of the row found becomes the
    // document's number.
    bool load(const QString &headerTable, const QString &number, bool showMessage);

private:
    bool post(QSqlDatabase &db, const QString &headerTable, const QString &itemTable,
              bool inserting, QString *error);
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
};
