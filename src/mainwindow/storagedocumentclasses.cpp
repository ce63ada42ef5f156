/*
 * Registers with the document factory a creator for the pro forma class and one for the purchase
 * invoice class. Both ignore the document types they are handed and build the object from the
 * DocumentParts alone, around a header made from those same parts.
 */
#include "storagedocumentclasses.h"

#include "documentfactory.h"

#include <documents/documentheader.h>
#include <documents/fakturaproforma.h>
#include <documents/fakturazak.h>

void registerStorageDocumentClasses(DocumentFactory &factory)
{
    factory.registerCreator(
        DocumentClass::FakturaProForma,
        [](const documentTypes &, const DocumentParts &parts) -> std::unique_ptr<IMainDocument> {
            documentHeader *header = newDocumentHeader(parts);
            auto document = std::make_unique<fakturaProForma>(
                parts.number, parts.items, parts.seller, parts.buyer, parts.documentSignature,
                header, parts.recipient, parts.parcelWeight, parts.deliveryTerms);
            // release() comes after the constructor has run, because the document is built with
            // this header; the creator does not touch the pointer afterwards.
            header->release();
            return document;
        });
    factory.registerCreator(
        DocumentClass::FakturaZak,
        [](const documentTypes &, const DocumentParts &parts) -> std::unique_ptr<IMainDocument> {
            documentHeader *header = newDocumentHeader(parts);
            auto document = std::make_unique<fakturaZak>(parts.number, parts.items,
                                                         parts.seller, parts.buyer, header);
            header->release();
            return document;
        });
}
