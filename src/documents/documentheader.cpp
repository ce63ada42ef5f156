/*
 * Keeps a document's header data and words the payment term, sale date and payment form for
 * display or print. The texts depend on the arguments and on the global print settings, read at
 * each call, so the same header can print differently after a settings change. Wording the payment
 * term also changes the header, which is why that method is not const.
 */
#include "documentheader.h"

#include "printlanguagetexts.h"
#include "printsettings.h"

#include <frame/dateconversions.h>
#include <platform/clock.h>

// The clock is read once: the issue date is declared before the other two dates, so it is
// initialised first and both copy the same moment.
documentHeader::documentHeader()
    : m_issueDate(currentDateTime())
    , m_paymentDate(m_issueDate)
    , m_saleDate(m_issueDate)
{
}

documentHeader::documentHeader(const QString &placeOfIssue, const QString &paymentForm,
                               const QString &paymentTerm, const QDateTime &issueDate,
                               const QDateTime &paymentDate, const QDateTime &saleDate,
                               const QString &orderNumber, const QString &additionalText,
                               const QString &economicEvent, const QString &taxBookColumn,
                               const QString &registration)
    : m_placeOfIssue(placeOfIssue)
    , m_paymentForm(paymentForm)
    , m_paymentTerm(paymentTerm)
    , m_orderNumber(orderNumber)
    , m_additionalText(additionalText)
    , m_economicEvent(economicEvent)
    , m_taxBookColumn(taxBookColumn)
    , m_registration(registration)
    , m_issueDate(issueDate)
    , m_paymentDate(paymentDate)
    , m_saleDate(saleDate)
{
}

QString documentHeader::paymentTermText(bool forPrint, int language, DateFormat dateFormat)
{
    // The comparisons below use lower-case literals, so "Dzisiaj" must be lowered before it can
    // match.
    m_paymentTerm = m_paymentTerm.toLower();
    if (!forPrint)
        return m_paymentTerm;
    const QString &term = m_paymentTerm;
    // These two terms stand on their own and never get a date, whatever the print settings say.
    if (term == QString::fromUtf8("zgodnie z umową") || term == QLatin1String("w dniu dostawy"))
        return language == 0 ? term : translatePaymentTerm(term, language);
    const QString paymentDate = dateFormat ? dateFormat(m_paymentDate.date())
                                           : formatDatePl(m_paymentDate.date());
    // These terms give way to the bare payment date, so the language plays no part for them.
    if (term == QString::fromUtf8("wybierz datę") || term == QLatin1String("dzisiaj")
        || term == QLatin1String("inne") || term == QLatin1String("w dniu wystawienia"))
        return paymentDate;
    QString text = language == 0 ? term : translatePaymentTerm(term, language);
    if (getPrintSettings()->terminPlatnosci)
        text += QStringLiteral(" (") + paymentDate + QLatin1Char(')');
    return text;
}

QString documentHeader::saleDateText() const
{
    if (!getPrintSettings()->miesiacDostawy)
        return formatDatePl(m_saleDate.date());
    return monthName(m_saleDate.date(), 0) + QLatin1Char(' ') + yearText(m_saleDate.date());
}

QString documentHeader::paymentFormText(int language) const
{
    // The leading :: reaches the free function; without it the member of the same name would hide
    // it.
    return m_paymentForm + ::paymentFormText(m_paymentForm, language, true);
}
