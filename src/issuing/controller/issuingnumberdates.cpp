// IssuingTabController: the number, the place and dates of issue and sale, the payment
// form and term and the payment date they give.

#include "issuingtabcontroller.h"

#include "issuingkindpanel.h"
#include "issuingtabhooks.h"
#include "issuingtabinternal.h"

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <platform/clock.h>

using namespace IssuingTabInternal;

namespace {

// The payment forms that count as paid in full as soon as they are chosen. paymentFormChanged()
// compares the whole text, letter case included, so an entry must be spelled just as the combo
// spells it.
const QStringList &paidOnChoiceForms()
{
    static const QStringList forms = {
        QStringLiteral("zapłacono gotówką"), QStringLiteral("zapłacono przelewem"),
        QStringLiteral("kartą płatniczą"), QStringLiteral("kartą kredytową"),
        QStringLiteral("bacs"), QStringLiteral("paypall")};
    return forms;
}

} // namespace

// ---- Number, place and dates ------------------------------------------------

void IssuingTabController::proposeDocumentNumber(bool scan)
{
    // Without hooks no number is proposed, but the state change is still announced.
    if (m_hooks)
        m_hooks->proposeDocumentNumber(*this, scan);
    announceStateChange();
}

void IssuingTabController::setHeaderNumber(const QString &number)
{
    m_header.number = number;
    announceStateChange();
}

void IssuingTabController::setPlaceOfIssue(const QString &place)
{
    m_header.placeOfIssue = place;
    announceStateChange();
}

// Sets the three dates together with one announcement. The hooks that issueDateChanged() and
// saleDateChanged() run are not run here.
void IssuingTabController::setHeaderDates(const QDate &issue, const QDate &sale,
                                          const QDate &payment)
{
    m_header.issueDate = issue;
    m_header.saleDate = sale;
    m_header.paymentDate = payment;
    announceStateChange();
}

void IssuingTabController::numberEdited(const QString &text)
{
    // The text is stored before the hook runs, because the hook is given just the controller and
    // has to find the new number there.
    m_header.number = text;
    if (m_hooks)
        m_hooks->numberEdited(*this);
    announceStateChange();
}

void IssuingTabController::issueDateChanged(const QDate &date)
{
    m_header.issueDate = date;
    if (m_hooks)
        m_hooks->issueDateChanged(*this);
    announceStateChange();
}

void IssuingTabController::saleDateChanged(const QDate &date)
{
    m_header.saleDate = date;
    if (m_hooks)
        m_hooks->saleDateChanged(*this);
    announceStateChange();
}

// ---- Payment form and term --------------------------------------------------

void IssuingTabController::paymentFormChanged(const QString &text)
{
    m_header.paymentForm = text;
    // Must come before grossTotal() is read below, so that the paid amount is taken from the
    // confirmed lines.
    confirmItems();
    // "gotówką" proposes the ninth term of the list; the size test guards at(8), and a shorter
    // list leaves the term alone. Just the text is set here, the payment date being the term
    // handler's work.
    if (text == QStringLiteral("gotówką") && m_paymentTermChoices.size() > 8)
        m_header.paymentTerm = m_paymentTermChoices.at(8);
    const documentTypes &types = m_items->types();
    // The paid amount follows the form while the tab is active. With a gross total of 123, "kartą
    // płatniczą" sets 123 as paid, and a form outside the list sets 0. Kind 6 takes the second
    // branch even for a listed form, and advance stage 2 keeps its amount there.
    if (m_tabActive) {
        if (paidOnChoiceForms().contains(text) && types.kind != 6)
            setPaidAmount(m_items->grossTotal(false));
        else if (types.advanceStage != 2)
            setPaidAmount(0);
        recalculatePayment();
    }
    announceStateChange();
    if (types.kind == 6)
        return;
    // The kind handler lays the tab out again and runs the term handler.
    if (types.kind != 31)
        m_kindPanel->comboRodzajChange();
}

// Turns the text of the term into the payment date. "dzisiaj" gives today, the other recognised
// terms count from the issue date, and an unrecognised text leaves the date as it was. The date is
// opened for picking with "wybierz datę" and "inne" alone.
void IssuingTabController::paymentTermChanged(const QString &text)
{
    m_header.paymentTerm = text;
    QString term = text.trimmed().toLower();
    m_header.paymentDateEnabled = false;
    if (term == QStringLiteral("wybierz datę") || term == QLatin1String("inne")) {
        m_header.paymentDateEnabled = true;
    } else if (term == QLatin1String("dzisiaj")) {
        m_header.paymentDate = currentDate();
    } else if (term == QStringLiteral("w dniu wystawienia")
               || term == QStringLiteral("zgodnie z umową")
               || term == QLatin1String("w dniu dostawy")) {
        m_header.paymentDate = m_header.issueDate;
    } else if (term.contains(QLatin1String("dni"))) {
        // "14 dni" becomes "14dni", the part before "dni" is read as 14, and an issue on the 1st
        // gives the 15th. Without a whole number in front, as in "kilka dni", the failure is
        // logged and the date stays.
        term.remove(QLatin1Char(' '));
        bool ok = false;
        const QString days = term.left(term.indexOf(QLatin1String("dni")));
        const int n = days.toInt(&ok);
        if (ok)
            m_header.paymentDate = m_header.issueDate.addDays(n);
        else
            logFailure("cbbWystawPaymentDateChange", __LINE__,
                       QStringLiteral("'%1' is not a valid integer value").arg(days));
    }
    announceStateChange();
}

// Takes the date as given; whether the term lets the user pick one is not tested here.
void IssuingTabController::paymentDatePicked(const QDate &date)
{
    m_header.paymentDate = date;
    announceStateChange();
}
