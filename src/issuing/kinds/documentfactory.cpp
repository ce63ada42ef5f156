/*
 * Picks the document class for a kind descriptor and an action, then builds the object through a
 * creator held in a hash. chooseClass works from fixed switches and needs no factory object;
 * create looks its answer up in the hash, adjusts its own copy of the parts and calls the creator.
 * The shared factory fills the hash from the document class table on first use. A factory made by
 * hand starts with an empty hash, so its create returns null until creators are registered.
 */
#include "documentfactory.h"

#include "documentclasstable.h"

#include <documents/documentheader.h>
#include <documents/documenttypes.h>

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// class added without a name. The return after it answers values outside the enum.
QString documentClassName(DocumentClass documentClass)
{
    switch (documentClass) {
    case DocumentClass::None: return QString();
    case DocumentClass::Faktura: return QStringLiteral("faktura");
    case DocumentClass::FakturaProForma: return QStringLiteral("fakturaProForma");
    case DocumentClass::FakturaKoryg: return QStringLiteral("fakturaKoryg");
    case DocumentClass::Rachunek: return QStringLiteral("rachunek");
    case DocumentClass::RachunekKoryg: return QStringLiteral("rachunekKoryg");
    case DocumentClass::FakturaRLegacy: return QStringLiteral("fakturaRLegacy");
    case DocumentClass::FakturaRKorygLegacy: return QStringLiteral("fakturaRKorygLegacy");
    case DocumentClass::FakturaZal: return QStringLiteral("fakturaZal");
    case DocumentClass::Paragon: return QStringLiteral("paragon");
    case DocumentClass::FakturaU: return QStringLiteral("fakturaU");
    case DocumentClass::FakturaUnijnaKoryg: return QStringLiteral("fakturaUnijnaKoryg");
    case DocumentClass::FakturaZak: return QStringLiteral("fakturaZak");
    case DocumentClass::FakturaE: return QStringLiteral("fakturaE");
    case DocumentClass::Zlecenie: return QStringLiteral("zlecenie");
    case DocumentClass::Wydanie: return QStringLiteral("wydanie");
    case DocumentClass::InvoiceGb: return QStringLiteral("invoiceGb");
    case DocumentClass::Rechnung: return QStringLiteral("rechnung");
    case DocumentClass::InvoiceIe: return QStringLiteral("invoiceIe");
    case DocumentClass::FakturaRR: return QStringLiteral("fakturaRR");
    case DocumentClass::FakturaRRKoryg: return QStringLiteral("fakturaRRKoryg");
    }
    return QString();
}

// The class of a kind that is no correction and no pro-forma save.
static DocumentClass plainClass(const documentTypes &types)
{
    // Kinds without a case here, such as 15, end as None, which create turns into a null pointer.
    // Kind 31 is not listed because chooseClass deals with it before calling this.
    switch (types.kind) {
    case 0: case 1: case 2: case 3: case 10: case 14: return DocumentClass::Faktura;
    case 4: return DocumentClass::Rachunek;
    case 5: case 9: return DocumentClass::FakturaRLegacy;
    case 6: return DocumentClass::FakturaZal;
    case 7: return DocumentClass::Paragon;
    case 8: return DocumentClass::FakturaU;
    case 11: return DocumentClass::FakturaZak;
    case 12: return DocumentClass::FakturaE;
    case 13: return DocumentClass::Zlecenie;
    case 16: return DocumentClass::Wydanie;
    case 32: case 33: return DocumentClass::FakturaRR;
    default: return DocumentClass::None;
    }
}

// Corrections are grouped more coarsely than plain documents: kinds 6 and 7 have classes of their
// own in plainClass but are both corrected through FakturaKoryg. Kinds 11, 12, 13 and 16 have a
// plain class and no correction class, so a correction of them gives None.
static DocumentClass correctionClass(int kind)
{
    switch (kind) {
    case 0: case 1: case 2: case 3: case 10: case 14: case 6: case 7:
        return DocumentClass::FakturaKoryg;
    case 4: return DocumentClass::RachunekKoryg;
    case 5: case 9: return DocumentClass::FakturaRKorygLegacy;
    case 8: return DocumentClass::FakturaUnijnaKoryg;
    case 32: case 33: return DocumentClass::FakturaRRKoryg;
    default: return DocumentClass::None;
    }
}

// Maps the country code of a kind 31 descriptor. An unknown code gives None, so no document is
// built for it.
static DocumentClass foreignClass(int country)
{
    switch (country) {
    case 0: return DocumentClass::InvoiceGb;
    case 1: return DocumentClass::Rechnung;
    case 2: return DocumentClass::InvoiceIe;
    default: return DocumentClass::None;
    }
}

DocumentClass DocumentFactory::chooseClass(const documentTypes &types, int action)
{
    // Kind 31 has to be settled first, as neither switch used below knows it. With a correction
    // target it gives None instead of falling back to the uncorrected class, and its pro-forma
    // flag has no effect.
    if (types.kind == 31)
        return types.correctionTarget != 0 ? DocumentClass::None
                                           : foreignClass(types.foreignCountry);
    // A correction target outranks the pro-forma flag: kind 0 with both set and ActionSave gives
    // FakturaKoryg.
    if (types.correctionTarget != 0)
        return correctionClass(types.kind);
    const DocumentClass plain = plainClass(types);
    // Leaving here keeps a kind without a class from turning into a pro forma, and keeps receipts
    // as they are: kind 7 with the pro-forma flag and ActionSave is still Paragon.
    if (plain == DocumentClass::None || plain == DocumentClass::Paragon)
        return plain;
    // Only saving changes the class. Kind 0 with the pro-forma flag gives Faktura for a preview
    // (action 0) and FakturaProForma for a save (action 4).
    if (types.proForma && action == ActionSave)
        return DocumentClass::FakturaProForma;
    return plain;
}

// Inserting under a key already present replaces its value, so the last creator registered for a
// class is the one used.
void DocumentFactory::registerCreator(DocumentClass documentClass, Creator creator)
{
    m_creators.insert(int(documentClass), std::move(creator));
}

bool DocumentFactory::hasCreator(DocumentClass documentClass) const
{
    return m_creators.contains(int(documentClass));
}

std::unique_ptr<IMainDocument> DocumentFactory::create(const documentTypes &types, int action,
                                                        DocumentParts parts) const
{
    // The parts came in by value, so the trimming and clearing below leave the caller's texts
    // alone; the objects behind the pointers are still shared with the caller.
    const DocumentClass documentClass = chooseClass(types, action);
    const auto creator = m_creators.constFind(int(documentClass));
    // None is refused by name as well, so a creator registered under it would not be called.
    if (documentClass == DocumentClass::None || creator == m_creators.constEnd())
        return nullptr;
    parts.number = parts.number.trimmed();
    // Parcel weight and delivery terms survive a pro-forma save only for kind 12. For kind 0 saved
    // as a pro forma both texts are emptied before the creator sees them; with the other classes
    // they pass through as given.
    if (types.kind != 12 && documentClass == DocumentClass::FakturaProForma) {
        parts.parcelWeight.clear();
        parts.deliveryTerms.clear();
    }
    return (*creator)(types, parts);
}

DocumentFactory &documentFactory()
{
    // Built once, on the first call, with the table registered before anyone receives the
    // reference. A creator registered later through that reference is seen by every user of the
    // shared factory.
    static DocumentFactory factory = [] {
        DocumentFactory made;
        registerDocumentClasses(made);
        return made;
    }();
    return factory;
}

documentHeader *newDocumentHeader(const DocumentParts &parts)
{
    // The issue, payment and sale dates stand side by side with the same type, so swapping two of
    // them would still compile.
    return new documentHeader(parts.placeOfIssue, parts.paymentForm, parts.paymentTerm,
                              parts.issueDate, parts.paymentDate, parts.saleDate,
                              parts.orderNumber, parts.additionalText, parts.economicEvent,
                              parts.taxBookColumn, parts.registration);
}
