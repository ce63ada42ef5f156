/*
 * Collects the unpaid documents of one seller and buyer in one currency and totals what is owed.
 * load checks and copies the selection, then calculate puts interest on each copied row and sets
 * the total, which stays 0 until then. calculate can be repeated with another rate or date, since
 * it starts its sum afresh and overwrites the earlier interest.
 */
#include "paymentdemand.h"

#include "paymentinterest.h"

#include <frame/amounts.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <platform/messagepresenter.h>

PaymentDemand::PaymentDemand()
    : m_seller(new Vendor)
    , m_buyer(new Purchaser)
{
}

PaymentDemand::~PaymentDemand()
{
    m_seller->release();
    m_buyer->release();
}

bool PaymentDemand::load(const QList<DemandSource> &documents, const QDate &today)
{
    m_invoices.clear();
    m_total = 0;
    if (documents.isEmpty()) {
        showNotice(39);
        return false;
    }
    QString currency;
    for (int i = 0; i < documents.size(); ++i) {
        const DemandSource &document = documents.at(i);
        // The first document decides the parties and currency against which each document is then
        // compared.
        if (i == 0) {
            if (!m_seller->load(document.sellerIdent, true)
                || !m_buyer->load(document.buyerIdent, true))
                return false;
            currency = document.currency;
        }
        // Either sign is enough to refuse: the paid flag at 0 or nothing left to pay in the row.
        if (document.paidFlag == 0 || document.storedRemaining == 0) {
            MessageRequest request;
            request.icon = MessageIcon::Warning;
            request.caption = QStringLiteral("Uwaga");
            request.text = QStringLiteral("Faktura nr ") + document.number
                    + QStringLiteral(" jest oznaczona jako zapłacona i nie można do niej "
                                     "wystawić wezwania do zapłaty.");
            messagePresenter().present(request);
            return false;
        }
        if (document.sellerIdent != m_seller->getIdent()) {
            showNotice(44);
            return false;
        }
        if (document.buyerIdent != m_buyer->getIdent()) {
            showNotice(43);
            return false;
        }
        if (document.currency != currency) {
            showNotice(42);
            return false;
        }
        DemandInvoice invoice;
        invoice.number = document.number;
        invoice.issueDate = document.issueDate;
        invoice.net = document.net;
        invoice.gross = document.gross;
        // The payment day itself bears no interest: due 10 March gives from 11 March, and counting
        // until 10 April makes 30 days.
        invoice.from = document.paymentDate.addDays(1);
        invoice.until = today;
        double remaining = 0;
        // An empty or unreadable amount leaves remaining unset; the document is still listed, and
        // calculate takes it as 0.
        if (!document.remainingText.isEmpty()
            && parseAmountText(document.remainingText, &remaining))
            invoice.remaining = remaining;
        m_invoices.append(invoice);
    }
    m_currency = currency == QLatin1String("PLN") ? QStringLiteral("zł") : currency;
    return true;
}

void PaymentDemand::calculate(double rate, const QDate &until, bool withInterest)
{
    double total = 0;
    for (DemandInvoice &invoice : m_invoices) {
        const double remaining = invoice.remaining.value_or(0);
        total += remaining;
        // Interest is stored on the row even when withInterest is false; only the total leaves it
        // out. At 8 % for 30 days on 1000 the row gets 6.58, and the total is 1006.58 or 1000.
        invoice.interest = interestAmount(rate, interestDays(invoice.from, until), remaining);
        if (withInterest)
            total += invoice.interest;
        invoice.until = until;
    }
    m_total = total;
}
