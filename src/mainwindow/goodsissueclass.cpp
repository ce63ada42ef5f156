/*
 * Registers the creator that turns the parts collected for a goods issue into a wydanie document
 * with its own header.
 */
#include "goodsissueclass.h"

#include "documentfactory.h"

#include <auxdocs/wydanie.h>
#include <documents/documentheader.h>

void registerGoodsIssueClass(DocumentFactory &factory)
{
    factory.registerCreator(
        DocumentClass::Wydanie,
        [](const documentTypes &, const DocumentParts &parts) -> std::unique_ptr<IMainDocument> {
            auto *header = new documentHeader(
                parts.placeOfIssue, parts.paymentForm, parts.paymentTerm, parts.issueDate,
                parts.paymentDate, parts.saleDate, parts.orderNumber, parts.additionalText,
                parts.economicEvent, parts.taxBookColumn, parts.registration);
            // The additional text is passed twice, inside the header and as the last argument
            // here, so a change to one must consider the other.
            auto document = std::make_unique<wydanie>(
                parts.number, parts.goodsIssueTitle, 1, parts.items, parts.seller, parts.buyer,
                parts.documentSignature, header, parts.goodsIssuePrices, parts.additionalText);
            header->release();
            return document;
        });
}
