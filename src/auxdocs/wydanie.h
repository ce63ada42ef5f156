#pragma once

#include <documents/imaindocument.h>

#include <QDate>
#include <QString>

#include <utility>

class IIniFile;

// A goods issue. Variant 1 is a document of its own composed in the issuing
// tab as kind 16: stored in ZBIORCZE with its lines in POZYCJE_ZBIORCZE and
// printed with all its lines. Variant 0 goes with a stored invoice: its lines
// are the invoice's lines not issued yet, the user ticks those that leave
// (WYDANO 1), only those print, and after output they are marked issued in
// the invoice's own item table; such a goods issue is never stored.
// Both print through template 21 "Wydanie". One object serves one action
// (the window keeps its own for its lifetime).
class wydanie : public IMainDocument
{
public:
    // The issuing tab's goods issue: the order number comes from the header's
    // order reference, the invoice date is today.
    wydanie(const QString &number, const QString &headerText, int variant, IdocumentItems *items,
            Vendor *seller, Purchaser *buyer, signature *sign, documentHeader *header,
            bool printPrices, const QString &additionalText);
    // A goods issue for the stored invoice numbered number; the list's kind
    // descriptor says where its lines live (6: WYST_POZYCJE_ZAL, else
    // WYST_POZYCJE).
    wydanie(const QString &number, const QDate &invoiceDate, const QDate &issueDate,
            const QString &additionalText, const QString &headerText, int variant,
            IdocumentItems *items, Vendor *seller, Purchaser *buyer, signature *sign,
            bool printPrices, const QString &orderNumber);

    // The seller (message 74) and buyer (message 78) must exist. A stored
    // number is overwritten after question 2 when ask is set; an overwrite
    // changes neither stock nor numbering. A new document takes its lines off
    // stock. Header and lines go in one transaction, the old lines deleted
    // first; a failed write leaves nothing, shows message 62 and answers
    // false.
    bool save(bool ask) override;
    // Template 21: 0 preview, 1 print, 2 PDF, 3 PDF for e-mail. (false, "")
    // without template or without the seller or buyer in their registers.
    std::pair<bool, QString> prepare(int mode);
    std::pair<bool, QString> print(int mode) override { return prepare(mode); }

    // Whether ZBIORCZE holds the number (exact); message 61 when not and
    // report is set.
    static bool locate(const QString &number, bool report);
    // Makes the number the current row of the goods-issue list query.
    static bool Q_locate(const QString &number, bool report);

    // Fills the list with the invoice's stored lines: every line with all,
    // else those not issued yet; a line taken is ticked when it was not
    // issued. True when lines were left out because they are issued.
    bool loadInvoiceItems(bool all);
    // Ticks (WYDANO 1) or unticks every line.
    void setAllIssued(bool issued);
    // Marks every ticked line issued in the invoice's item table, by its LP.
    void updateRecordsDB();

    // "Wydanie"/"naglowek" (default by edition) and "Wydanie"/"ceny".
    void loadSettings(IIniFile &ini, int edition);
    void saveSettings(IIniFile &ini) const;
    // The title offered until one was used: the packing list in the bills
    // edition, the external issue elsewhere.
    static QString defaultHeaderText(int edition);
    // "Wydanie_towaru_<number, / as _>_<buyer's company>", at most 100 characters.
    QString fileName() const;

    IdocumentItems *getItems() const { return items(); }
    QString getHeaderText() const { return m_headerText; }
    void setHeaderText(const QString &text) { m_headerText = text; }
    bool getPrintPrices() const { return m_printPrices; }
    void setPrintPrices(bool on) { m_printPrices = on; }
    void setAdditionalText(const QString &text) { m_additionalText = text; }
    QString additionalText() const { return m_additionalText; }
    void setIssueDate(const QDate &date) { m_issueDate = date; }
    QDate goodsIssueDate() const { return m_issueDate; }
    int variant() const { return m_variant; }

private:
    QString m_additionalText;
    QString m_headerText;
    QString m_orderNumber;
    QDate m_invoiceDate;
    QDate m_issueDate;
    int m_variant = 1;
    bool m_printPrices = false;
};

// The columns of the goods-issue window's lines (the scratch table POZYCJEWD).
QStringList goodsIssueLineColumns();
