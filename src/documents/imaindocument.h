#pragma once

#include <frame/mailreport.h>

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class IdocumentItems;
class Purchaser;
class Vendor;
class documentHeader;
class signature;

// The hidden versions of its parties that a stored document points to
// (ID_SPRZEDAWCY2, ID_KONTRAHENTA2, ID_ODBIORCY2): the party data it was
// issued with, each kept with the party it is a version of.
struct StoredPartyVersions
{
    struct Version
    {
        QString party;
        QString version;
        // The version while ident still names its party; NULL otherwise (the
        // document then prints the party's current data).
        QVariant keptFor(const QString &ident) const;
    };
    Version seller;
    Version buyer;
    Version receiver;
};

// Sets one variable of the report being filled (name, value).
using ReportVariableSetter = std::function<void(const QString &, const QVariant &)>;

// A sales or purchase document assembled from shared parts (item list,
// header, seller, buyer, receiver, signature) and a number, which saves
// itself to its tables. The storage classes implement save() for one family
// of tables; the printouts derive from them and implement print().
//
// Header, seller, buyer, receiver and signature are reference counted: a part
// handed in gains a reference, a part the constructor creates starts with
// its own; the destructor releases them all. Item lists are not reference
// counted: a list handed in is borrowed and must outlive the document (the
// main window's does); a list the constructor creates belongs to the
// document. A null part counts as not handed in.
class IMainDocument : public IBrindelMailReport
{
public:
    // Every part new and empty; the number empty (documents loaded back).
    IMainDocument();
    IMainDocument(const QString &number, IdocumentItems *items, Vendor *seller,
                  Purchaser *buyer, signature *sign);
    IMainDocument(const QString &number, documentHeader *header, Vendor *seller,
                  Purchaser *buyer, Purchaser *receiver, signature *sign);
    IMainDocument(const QString &number, IdocumentItems *items, documentHeader *header,
                  Vendor *seller, Purchaser *buyer, Purchaser *receiver, signature *sign);
    IMainDocument(const QString &number, IdocumentItems *items, documentHeader *header,
                  Vendor *seller, Purchaser *buyer, signature *sign);
    IMainDocument(const QString &number, IdocumentItems *items, Vendor *seller,
                  Purchaser *buyer, documentHeader *header);
    ~IMainDocument() override;

    IMainDocument(const IMainDocument &) = delete;
    IMainDocument &operator=(const IMainDocument &) = delete;

    // The mail placeholders, read from the parts.
    QString number() const override { return m_number; }
    QDate issueDate() const override;
    QDate saleDate() const override;
    QDate paymentDate() const override;
    QString orderNumber() const override;
    double grossTotal() const override;
    double paid() const override;
    double remaining() const override;
    QString currencyCode() const override;

    // Writes the document to its tables; ask: ask question 8 before
    // overwriting a stored document of the same number. False when a check
    // failed, the user declined or the write failed (then nothing of it
    // stays).
    virtual bool save(bool ask) = 0;

    IdocumentItems *items() const { return m_items; }
    documentHeader *header() const { return m_header; }
    Vendor *seller() const { return m_seller; }
    Purchaser *buyer() const { return m_buyer; }
    Purchaser *receiver() const { return m_receiver; }
    signature *getSignature() const { return m_signature; }
    void setNumber(const QString &number) { m_number = number; }
    // A stored document saved again keeps the versions of the parties it still names.
    void setStoredPartyVersions(const StoredPartyVersions &versions) { m_partyVersions = versions; }
    const StoredPartyVersions &storedPartyVersions() const { return m_partyVersions; }

    // The seller and buyer that the caller found stored within the transaction
    // that the save joins: the save takes them as checked and does not look
    // them up again. An empty ident checks nothing.
    void setPartiesChecked(const QString &seller, const QString &buyer);
    // Whether the save must still look the document's seller (buyer) up.
    bool sellerNeedsCheck() const;
    bool buyerNeedsCheck() const;

    // Sets sKonto (and, when wanted, sKonto2) to the bank account blocks: the
    // buyer's preferred account of the seller when it still exists, else the
    // seller's accounts for the document's currency. Values are report-quoted;
    // without the second account sKonto2 is left as it was. A null setter
    // does nothing.
    void setBankAccountVariables(const ReportVariableSetter &setVariable,
                                 bool secondAccount) const;

protected:
    QString m_number;

private:
    void adopt(IdocumentItems *items, documentHeader *header, Vendor *seller, Purchaser *buyer,
               Purchaser *receiver, signature *sign);

    std::unique_ptr<IdocumentItems> m_ownedItems;
    IdocumentItems *m_items = nullptr;
    documentHeader *m_header = nullptr;
    Vendor *m_seller = nullptr;
    Purchaser *m_buyer = nullptr;
    Purchaser *m_receiver = nullptr;
    signature *m_signature = nullptr;
    QString m_checkedSeller;
    QString m_checkedBuyer;
    StoredPartyVersions m_partyVersions;
};

// Whether the stored document under the number being saved may be replaced:
// question 8, unless the caller of the save answers it itself (OverwriteAnswer).
bool askOverwriteStored();

// While it lives, askOverwriteStored() answers through the function: the
// issuing road decides there whether the stored document is one this desk may
// replace.
class OverwriteAnswer
{
public:
    explicit OverwriteAnswer(std::function<bool()> answer);
    ~OverwriteAnswer();

    OverwriteAnswer(const OverwriteAnswer &) = delete;
    OverwriteAnswer &operator=(const OverwriteAnswer &) = delete;

private:
    std::function<bool()> m_previous;
};
