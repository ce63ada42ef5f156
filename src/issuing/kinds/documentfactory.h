#pragma once

#include <documents/bookedstate.h>
#include <documents/imaindocument.h>

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class IdocumentItems;
class Purchaser;
class Vendor;
class documentTypes;
class signature;

// Action codes shared by the issuing buttons, the factory and the printouts.
enum IssuingAction { ActionPreview = 0, ActionPrint = 1, ActionPdf = 2, ActionMailPdf = 3,
                     ActionSave = 4 };

// The document classes the factory can build.
enum class DocumentClass {
    None,
    Faktura,
    FakturaProForma,
    FakturaKoryg,
    Rachunek,
    RachunekKoryg,
    FakturaRLegacy,
    FakturaRKorygLegacy,
    FakturaZal,
    Paragon,
    FakturaU,
    FakturaUnijnaKoryg,
    FakturaZak,
    FakturaE,
    Zlecenie,
    Wydanie,
    InvoiceGb,
    Rechnung,
    InvoiceIe,
    FakturaRR,
    FakturaRRKoryg,
};

// The class name as the document family spells it ("rachunek").
QString documentClassName(DocumentClass documentClass);

// Everything a document object is built from: the header fields of the tab,
// the window's shared objects (not owned; they outlive the document) and the
// texts of the kinds that need them.
struct DocumentParts
{
    QString number;               // trimmed by the factory
    IdocumentItems *items = nullptr;
    IdocumentItems *originalItems = nullptr;
    Vendor *seller = nullptr;
    Purchaser *buyer = nullptr;
    Purchaser *recipient = nullptr; // empty when "Odbiorca" is off
    signature *documentSignature = nullptr;
    bool showBalance = false;
    QString advanceBaseNumber;
    double previousAdvancesPaid = 0;

    QString placeOfIssue;
    QString paymentForm;
    QString paymentTerm;
    QDateTime issueDate;
    QDateTime paymentDate;
    QDateTime saleDate;
    QString orderNumber;
    QString additionalText;       // empty unless "Dodatkowy tekst" is ticked
    QString economicEvent;
    QString taxBookColumn;
    QString registration;

    QString correctedNumber;      // corrections
    QString correctionReason;
    std::optional<BookedState> correctionOpenedFrom; // a new correction
    QString parcelWeight;         // export invoices and their pro formas
    QString deliveryTerms;
    QString orderRemarks;         // service orders: "Uwagi na zleceniu"
    QString sellerInformation;    // "Informacje dodatkowe dla sprzedawcy"
    QString orderTitle;
    QString goodsIssueTitle;      // goods-issue paper
    bool goodsIssuePrices = false;
};

class documentHeader;

// A new header of the parts' fields; the caller releases its reference.
documentHeader *newDocumentHeader(const DocumentParts &parts);

// Turns the issuing tab into one document object of the chosen kind.
//
// Which class a kind, correction target, pro-forma flag and action ask for is
// fixed (chooseClass); how each class is built comes from the document class
// table (documentclasstable.h), which the program's factory registers whole.
//
//     DocumentFactory &factory = documentFactory();
//     std::unique_ptr<IMainDocument> document = factory.create(types, ActionSave, parts);
//     if (document)
//         document->save(ask);
class DocumentFactory
{
public:
    using Creator = std::function<std::unique_ptr<IMainDocument>(const documentTypes &,
                                                                  const DocumentParts &)>;

    // The class for the kind descriptor and action: a pro-forma save (no
    // correction target, pro-forma flag, action 4) goes through the pro-forma
    // class except for receipts; kind 31 picks its class by country.
    static DocumentClass chooseClass(const documentTypes &types, int action);

    void registerCreator(DocumentClass documentClass, Creator creator);
    bool hasCreator(DocumentClass documentClass) const;

    // The document, or none when the kind has no class or this build has no
    // creator for it. The parts' number is trimmed; the recipient is handed on
    // only when given.
    std::unique_ptr<IMainDocument> create(const documentTypes &types, int action,
                                           DocumentParts parts) const;

private:
    QHash<int, Creator> m_creators;
};

// The program's factory with every class of the document class table.
DocumentFactory &documentFactory();
