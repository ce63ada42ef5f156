#include "issuingownstate.h"

#include "issuingactions.h"
#include "issuingkindpanel.h"
#include "issuingtabcontroller.h"

#include <documents/currency.h>
#include <documents/idocumentitems.h>
#include <documents/printsettings.h>

#include <QDate>
#include <QImage>

#include <cstring>

namespace {

using Tab = IssuingTabController;
using Actions = IssuingActions;

const IssuingKindState &kind(Tab &tab)
{
    return tab.kindPanel().state();
}

currency &money(Tab &tab)
{
    return tab.items().getCurrency();
}

// The dates a locked issue date keeps for the next document; nothing while unlocked.
QVariant lockedDates(Tab &tab, const Actions &actions)
{
    if (!actions.numberProposal().issueDateLocked())
        return QVariant();
    return QVariantList{tab.header().issueDate, tab.header().saleDate};
}

void setLockedDates(Tab &tab, Actions &actions, const QVariant &value)
{
    const QVariantList dates = value.toList();
    actions.setIssueDateLock(dates.size() == 2);
    if (dates.size() == 2)
        tab.setHeaderDates(dates.at(0).toDate(), dates.at(1).toDate(), tab.header().paymentDate);
}

// A payment date the user picked: only while the term lets the user pick it.
QVariant pickedPaymentDate(Tab &tab, const Actions &)
{
    return tab.header().paymentDateEnabled ? QVariant(tab.header().paymentDate) : QVariant();
}

void setPickedPaymentDate(Tab &tab, Actions &, const QVariant &value)
{
    if (value.isValid() && tab.header().paymentDateEnabled)
        tab.paymentDatePicked(value.toDate());
}

// "Odbiorca" ticked or not, and the recipient chosen.
QVariant recipient(Tab &tab, const Actions &)
{
    const IssuingParties &parties = tab.parties();
    return QVariantList{parties.recipientEnabled, parties.recipient};
}

void setRecipient(Tab &tab, Actions &, const QVariant &value)
{
    const QVariantList enabledAndIdent = value.toList();
    tab.recipientChanged(enabledAndIdent.value(1).toString());
    tab.recipientToggled(enabledAndIdent.value(0).toBool());
}

QVariant remarksPicture(Tab &, const Actions &actions)
{
    return actions.remarksPicture();
}

void setRemarksPicture(Tab &, Actions &actions, const QVariant &value)
{
    actions.showRemarksPicture(value.value<QImage>());
}

// Which of text and picture the remarks box shows, and whether "drukuj" prints it: the
// shown one first, so that an unticked box keeps showing it.
QVariant remarks(Tab &, const Actions &actions)
{
    return QVariantList{actions.remarksShown(), actions.remarksMode()};
}

void setRemarks(Tab &, Actions &actions, const QVariant &value)
{
    const QVariantList shownAndMode = value.toList();
    actions.setRemarksMode(shownAndMode.value(0).toInt());
    actions.setRemarksMode(shownAndMode.value(1).toInt());
}

} // namespace

const QVector<KeptSetting> &IssuingOwnState::settings()
{
    static const QVector<KeptSetting> table = {
        {"kind", [](Tab &t, const Actions &) -> QVariant { return t.header().kind; },
         [](Tab &t, Actions &, const QVariant &v) { t.documentKindChanged(v.toString()); }},
        {"procedure", [](Tab &t, const Actions &) -> QVariant { return kind(t).procedure; },
         [](Tab &t, Actions &, const QVariant &v) {
             t.kindPanel().procedureChanged(v.toString());
         }},
        {"fund", [](Tab &t, const Actions &) -> QVariant { return kind(t).fund; },
         [](Tab &t, Actions &, const QVariant &v) { t.kindPanel().fundClicked(v.toBool()); }},
        {"printBuyerNip", [](Tab &t, const Actions &) -> QVariant { return kind(t).printBuyerNip; },
         [](Tab &t, Actions &, const QVariant &v) {
             t.kindPanel().printBuyerNipClicked(v.toBool());
         }},
        {"printBillHeader",
         [](Tab &t, const Actions &) -> QVariant { return kind(t).printBillHeader; },
         [](Tab &t, Actions &, const QVariant &v) { t.printBillHeaderClicked(v.toBool()); }},
        {"language", [](Tab &t, const Actions &) -> QVariant { return kind(t).language; },
         [](Tab &t, Actions &, const QVariant &v) { t.kindPanel().languageChanged(v.toString()); }},
        {"country", [](Tab &t, const Actions &) -> QVariant { return kind(t).country; },
         [](Tab &t, Actions &, const QVariant &v) { t.kindPanel().countryChanged(v.toString()); }},
        {"gbVariant", [](Tab &t, const Actions &) -> QVariant { return kind(t).gbVariant; },
         [](Tab &t, Actions &, const QVariant &v) {
             t.kindPanel().gbVariantChanged(v.toString());
         }},
        {"ieVariant", [](Tab &t, const Actions &) -> QVariant { return kind(t).ieVariant; },
         [](Tab &t, Actions &, const QVariant &v) {
             t.kindPanel().ieVariantChanged(v.toString());
         }},
        {"orderTitle", [](Tab &t, const Actions &) -> QVariant { return kind(t).orderTitle; },
         [](Tab &t, Actions &, const QVariant &v) {
             t.kindPanel().orderTitleChanged(v.toString());
         }},
        {"goodsIssueTitle",
         [](Tab &t, const Actions &) -> QVariant { return kind(t).goodsIssueTitle; },
         [](Tab &t, Actions &, const QVariant &v) {
             t.kindPanel().goodsIssueTitleChanged(v.toString());
         }},
        {"prices", [](Tab &t, const Actions &) -> QVariant { return kind(t).prices; },
         [](Tab &t, Actions &, const QVariant &v) { t.kindPanel().pricesClicked(v.toBool()); }},
        {"economicEvent", [](Tab &t, const Actions &) -> QVariant { return kind(t).economicEvent; },
         [](Tab &t, Actions &, const QVariant &v) {
             t.kindPanel().setEconomicEvent(v.toString());
         }},
        {"taxBookColumn", [](Tab &t, const Actions &) -> QVariant { return kind(t).taxBookColumn; },
         [](Tab &t, Actions &, const QVariant &v) {
             t.kindPanel().setTaxBookColumn(v.toString());
         }},
        {"exemptionType", [](Tab &t, const Actions &) -> QVariant { return kind(t).exemptionType; },
         [](Tab &t, Actions &, const QVariant &v) { t.kindPanel().setExemptionType(v.toInt()); }},
        {"exemptionBasis",
         [](Tab &t, const Actions &) -> QVariant { return kind(t).exemptionBasis; },
         [](Tab &t, Actions &, const QVariant &v) {
             t.kindPanel().setExemptionBasis(v.toString());
         }},
        {"exemptionShown", [](Tab &t, const Actions &) -> QVariant { return kind(t).exemptionShown; },
         [](Tab &t, Actions &, const QVariant &v) {
             t.kindPanel().exemptionVisibilityClicked(v.toBool());
         }},
        {"calculationBasis",
         [](Tab &t, const Actions &) -> QVariant { return t.items().calculationBasis(); },
         [](Tab &t, Actions &, const QVariant &v) { t.setCalculationBasis(v.toInt()); }},
        // The currency first: choosing it sets up the lines' currency anew.
        {"currency", [](Tab &t, const Actions &) -> QVariant { return t.currencyCode(); },
         [](Tab &t, Actions &, const QVariant &v) { t.currencyChanged(v.toString()); }},
        {"convert", [](Tab &t, const Actions &) -> QVariant { return money(t).convert(); },
         [](Tab &t, Actions &, const QVariant &v) { money(t).setConvert(v.toBool()); }},
        {"printRate", [](Tab &t, const Actions &) -> QVariant { return money(t).printRate(); },
         [](Tab &t, Actions &, const QVariant &v) { money(t).setPrintRate(v.toBool()); }},
        {"printTable", [](Tab &t, const Actions &) -> QVariant { return money(t).printTable(); },
         [](Tab &t, Actions &, const QVariant &v) { money(t).setPrintTable(v.toBool()); }},
        {"deliveryMonth",
         [](Tab &, const Actions &) -> QVariant { return getPrintSettings()->miesiacDostawy; },
         [](Tab &, Actions &, const QVariant &v) { getPrintSettings()->miesiacDostawy = v.toBool(); }},
        {"placeOfIssue", [](Tab &t, const Actions &) -> QVariant { return t.header().placeOfIssue; },
         [](Tab &t, Actions &, const QVariant &v) { t.setPlaceOfIssue(v.toString()); }},
        {"issueDateLock", lockedDates, setLockedDates},
        // The form before the term: "gotówką" proposes a term.
        {"paymentForm", [](Tab &t, const Actions &) -> QVariant { return t.header().paymentForm; },
         [](Tab &t, Actions &, const QVariant &v) { t.paymentFormChanged(v.toString()); }},
        {"paymentTerm", [](Tab &t, const Actions &) -> QVariant { return t.header().paymentTerm; },
         [](Tab &t, Actions &, const QVariant &v) { t.paymentTermChanged(v.toString()); }},
        {"paymentDate", pickedPaymentDate, setPickedPaymentDate},
        {"recipient", recipient, setRecipient},
        {"vendorSignature",
         [](Tab &t, const Actions &) -> QVariant { return t.signatures().vendorSignature; },
         [](Tab &t, Actions &, const QVariant &v) { t.setVendorSignature(v.toString()); }},
        {"printPurchaserName",
         [](Tab &t, const Actions &) -> QVariant { return t.signatures().printPurchaserName; },
         [](Tab &t, Actions &, const QVariant &v) { t.printPurchaserNameClicked(v.toBool()); }},
        {"additionalText", [](Tab &, const Actions &a) -> QVariant { return a.additionalText(); },
         [](Tab &, Actions &a, const QVariant &v) { a.setAdditionalText(v.toString()); }},
        {"additionalTextOn",
         [](Tab &, const Actions &a) -> QVariant { return a.additionalTextEnabled(); },
         [](Tab &, Actions &a, const QVariant &v) { a.setAdditionalTextEnabled(v.toBool()); }},
        {"remarksText", [](Tab &, const Actions &a) -> QVariant { return a.remarksText(); },
         [](Tab &, Actions &a, const QVariant &v) { a.remarksTextChanged(v.toString()); }},
        {"remarksPicture", remarksPicture, setRemarksPicture},
        {"remarks", remarks, setRemarks},
    };
    return table;
}

IssuingOwnState IssuingOwnState::of(IssuingTabController &tab, const IssuingActions &actions)
{
    IssuingOwnState state;
    for (const KeptSetting &setting : settings())
        state.m_values.append(setting.read(tab, actions));
    return state;
}

void IssuingOwnState::applyTo(IssuingTabController &tab, IssuingActions &actions) const
{
    const QVector<KeptSetting> &table = settings();
    for (int i = 0; i < table.size(); ++i) {
        const KeptSetting &setting = table.at(i);
        if (setting.read(tab, actions) != m_values.at(i))
            setting.write(tab, actions, m_values.at(i));
    }
}

QVariant IssuingOwnState::value(const char *name) const
{
    const QVector<KeptSetting> &table = settings();
    for (int i = 0; i < table.size(); ++i) {
        if (std::strcmp(table.at(i).name, name) == 0)
            return m_values.value(i);
    }
    return QVariant();
}
