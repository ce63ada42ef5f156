/*
 * Assembles a document from parts that may or may not be handed in, answers the mail placeholders
 * from them and decides who answers the overwrite question. Each constructor goes through adopt(),
 * which fills in whatever is missing, so the getters can use the part pointers without a null
 * check. The destructor gives back the one reference held on each counted part. The overwrite
 * answer sits in a single process-wide slot, which OverwriteAnswer fills for its lifetime and
 * askOverwriteStored() consults.
 */
#include "imaindocument.h"

#include "currency.h"
#include "documentheader.h"
#include "documentitems.h"
#include "idocumentitems.h"
#include "printsettings.h"
#include "signature.h"

#include <frame/questions.h>
#include <frame/textconversions.h>
#include <masterdata/bank.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

// Idents are compared exactly, and an empty ident never matches, even when party is empty too.
// With party "A" and version "17", ident "A" gives "17" and ident "B" gives a null value that
// still has the string type.
QVariant StoredPartyVersions::Version::keptFor(const QString &ident) const
{
    if (version.isEmpty() || ident.isEmpty() || ident != party)
        return QVariant(QMetaType::fromType<QString>());
    return version;
}

IMainDocument::IMainDocument()
{
    adopt(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

IMainDocument::IMainDocument(const QString &number, IdocumentItems *items, Vendor *seller,
                             Purchaser *buyer, signature *sign)
    : m_number(number)
{
    adopt(items, nullptr, seller, buyer, nullptr, sign);
}

IMainDocument::IMainDocument(const QString &number, documentHeader *header, Vendor *seller,
                             Purchaser *buyer, Purchaser *receiver, signature *sign)
    : m_number(number)
{
    adopt(nullptr, header, seller, buyer, receiver, sign);
}

IMainDocument::IMainDocument(const QString &number, IdocumentItems *items,
                             documentHeader *header, Vendor *seller, Purchaser *buyer,
                             Purchaser *receiver, signature *sign)
    : m_number(number)
{
    adopt(items, header, seller, buyer, receiver, sign);
}

IMainDocument::IMainDocument(const QString &number, IdocumentItems *items,
                             documentHeader *header, Vendor *seller, Purchaser *buyer,
                             signature *sign)
    : m_number(number)
{
    adopt(items, header, seller, buyer, nullptr, sign);
}

// Differs from the overload ending in a signature only by the type of the last parameter, so a
// bare nullptr there would be ambiguous; pass a typed pointer.
IMainDocument::IMainDocument(const QString &number, IdocumentItems *items, Vendor *seller,
                             Purchaser *buyer, documentHeader *header)
    : m_number(number)
{
    adopt(items, header, seller, buyer, nullptr, nullptr);
}

IMainDocument::~IMainDocument()
{
    // Empty when the list was borrowed, so a list handed in is left untouched.
    m_ownedItems.reset();
    m_header->release();
    m_seller->release();
    m_buyer->release();
    m_receiver->release();
    m_signature->release();
}

// Meant to run once, from a constructor: it overwrites the part pointers without releasing what
// they held.
void IMainDocument::adopt(IdocumentItems *items, documentHeader *header, Vendor *seller,
                          Purchaser *buyer, Purchaser *receiver, signature *sign)
{
    if (items) {
        m_items = items;
    } else {
        m_ownedItems = newDocumentItems();
        m_items = m_ownedItems.get();
    }
    // Both branches leave the document with exactly one reference, which the single release() in
    // the destructor balances.
    m_header = header ? shareRef(header) : new documentHeader();
    m_seller = seller ? shareRef(seller) : new Vendor();
    m_buyer = buyer ? shareRef(buyer) : new Purchaser();
    m_receiver = receiver ? shareRef(receiver) : new Purchaser();
    m_signature = sign ? shareRef(sign) : new signature();
}

QDate IMainDocument::issueDate() const
{
    return m_header->getIssueDate().date();
}

QDate IMainDocument::saleDate() const
{
    return m_header->getSaleDate().date();
}

QDate IMainDocument::paymentDate() const
{
    return m_header->getPaymentDate().date();
}

QString IMainDocument::orderNumber() const
{
    return m_header->getOrderNumber();
}

double IMainDocument::grossTotal() const
{
    return m_items->grossTotal(false);
}

double IMainDocument::paid() const
{
    return m_items->paid();
}

double IMainDocument::remaining() const
{
    return m_items->remaining();
}

QString IMainDocument::currencyCode() const
{
    return m_items->getCurrency().getCode(true);
}

void IMainDocument::setPartiesChecked(const QString &seller, const QString &buyer)
{
    m_checkedSeller = seller;
    m_checkedBuyer = buyer;
}

// Compares with the seller's present ident, so a seller changed after setPartiesChecked() is
// looked up again: checked "A", now "B", gives true.
bool IMainDocument::sellerNeedsCheck() const
{
    return m_checkedSeller.isEmpty() || m_checkedSeller != m_seller->getIdent();
}

bool IMainDocument::buyerNeedsCheck() const
{
    return m_checkedBuyer.isEmpty() || m_checkedBuyer != m_buyer->getIdent();
}

void IMainDocument::setBankAccountVariables(const ReportVariableSetter &setVariable,
                                            bool secondAccount) const
{
    if (!setVariable)
        return;
    const bool withSwift = getPrintSettings()->swift;
    const QString preferred = m_buyer->getDefaultAccount();
    if (!preferred.isEmpty()) {
        Bank bank;
        // An account that can no longer be loaded is no error: control falls through to the
        // seller's own accounts.
        if (bank.load(preferred, false)) {
            setVariable(QStringLiteral("sKonto"), quoteReportText(bank.toText(withSwift)));
            // Emptied whatever secondAccount says, so that no second block stands beside the
            // preferred account.
            setVariable(QStringLiteral("sKonto2"), quoteReportText(QString()));
            return;
        }
    }
    const auto accounts = m_seller->getAccountTexts(currencyCode(), withSwift);
    setVariable(QStringLiteral("sKonto"), quoteReportText(accounts.first));
    if (secondAccount)
        setVariable(QStringLiteral("sKonto2"), quoteReportText(accounts.second));
}

namespace {

// The slot is created on first use, and it is returned by reference so that the guard can swap its
// content. An empty function means that the user is asked.
std::function<bool()> &overwriteAnswer()
{
    static std::function<bool()> s_answer;
    return s_answer;
}

} // namespace

bool askOverwriteStored()
{
    return overwriteAnswer() ? overwriteAnswer()() : askQuestion(8);
}

// The former answer is moved out before the new one goes in, so guards can nest. They must end in
// reverse order of creation, as scoped objects do, or the wrong answer is put back.
OverwriteAnswer::OverwriteAnswer(std::function<bool()> answer)
    : m_previous(std::move(overwriteAnswer()))
{
    overwriteAnswer() = std::move(answer);
}

OverwriteAnswer::~OverwriteAnswer()
{
    overwriteAnswer() = std::move(m_previous);
}
