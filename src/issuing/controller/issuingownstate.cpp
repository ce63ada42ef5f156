/*
 * Takes a snapshot of the issuing tab's settings and later puts it back through the tab's own
 * handlers. One static table gives for each setting a reader and a writer; of() runs the readers
 * from top to bottom, and applyTo() runs the writers of those settings that now read differently.
 * The stored values carry no names: their position alone ties them to a row of the table. Because
 * a writer may change settings of later rows, the order of the rows is part of how the restoring
 * works.
 */
#include "issuingownstate.h"

#include "issuingactions.h"
#include "issuingkindpanel.h"
#include "issuingtabcontroller.h"

#include <documents/currency.h>
#include <documents/idocumentitems.h>
#include <documents/printsettings.h>

#include <QDate>
#include <QImage>

#include <type_traits>
#include <utility>

namespace {

using Tab = IssuingTabController;
using Actions = IssuingActions;

// A control of the kind group: its value in the group's state, put back through the
// handler the control runs.
template <auto field, auto apply>
KeptSetting kindSetting(const char *name)
{
    using Value = std::decay_t<decltype(std::declval<IssuingKindState>().*field)>;
    // Field and handler are template arguments, so the two lambdas capture nothing and convert to
    // the plain function pointers that KeptSetting holds.
    return {name,
            [](Tab &tab, const Actions &) -> QVariant {
                // Stored with the member's own decayed type, the same one the writer asks for with
                // value<Value>(), so the value comes back without a conversion.
                return QVariant::fromValue(tab.kindPanel().state().*field);
            },
            [](Tab &tab, Actions &, const QVariant &value) {
                (tab.kindPanel().*apply)(value.value<Value>());
            }};
}

// Gives the currency object of the document's lines by reference, so the setters called on it in
// the table change that object directly, with no tab handler in between.
currency &money(Tab &tab)
{
    return tab.items().getCurrency();
}

// The dates a locked issue date keeps for the next document; nothing while unlocked.
QVariant lockedDates(Tab &tab, const Actions &actions)
{
    // An invalid value stands for "not locked". setLockedDates() turns it into an empty list and
    // so takes the lock off again.
    if (!actions.numberProposal().issueDateLocked())
        return QVariant();
    return QVariantList{tab.header().issueDate, tab.header().saleDate};
}

// The counterpart of lockedDates(): a list of two dates sets the lock and puts both back, anything
// else takes the lock off and leaves the dates alone. The payment date is passed through
// unchanged, since it has a row of its own.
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
    // The invalid value keeps a date that was worked out from the term apart from one the user
    // picked.
    return tab.header().paymentDateEnabled ? QVariant(tab.header().paymentDate) : QVariant();
}

void setPickedPaymentDate(Tab &tab, Actions &, const QVariant &value)
{
    // Two things must hold: a date was picked when the state was taken, and the term, put back by
    // an earlier row, again allows picking. Otherwise the date that paymentTermChanged() gave
    // stays.
    if (value.isValid() && tab.header().paymentDateEnabled)
        tab.paymentDatePicked(value.toDate());
}

// "Odbiorca" ticked or not, and the recipient chosen.
QVariant recipient(Tab &tab, const Actions &)
{
    const IssuingParties &parties = tab.parties();
    return QVariantList{parties.recipientEnabled, parties.recipient};
}

// Puts back ident and tick separately. The tab's setRecipient() would not do here, because it
// ticks the box for any ident that is not empty, while a recipient may have been chosen and then
// unticked.
void setRecipient(Tab &tab, Actions &, const QVariant &value)
{
    // value(i) gives an invalid variant for a missing entry, read below as an empty ident and an
    // unticked box, where at(i) would need the entry to be there.
    const QVariantList enabledAndIdent = value.toList();
    tab.recipientChanged(enabledAndIdent.value(1).toString());
    tab.recipientToggled(enabledAndIdent.value(0).toBool());
}

QVariant remarksPicture(Tab &, const Actions &actions)
{
    return actions.remarksPicture();
}

// A value that holds no picture becomes a null QImage and is handed on too, so the state "no
// picture" is put back like any other.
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
    // The list keeps the order in which remarks() wrote it: entry 0 is what was shown, entry 1 the
    // mode. The mode is set last and is therefore the one that remains.
    const QVariantList shownAndMode = value.toList();
    actions.setRemarksMode(shownAndMode.value(0).toInt());
    actions.setRemarksMode(shownAndMode.value(1).toInt());
}

} // namespace

// The table is built on the first call and shared from then on, so the indexes used by of() and
// applyTo() mean the same rows. A new row belongs after those whose writers may change its
// setting, and before those that its own writer may change.
const QVector<KeptSetting> &IssuingOwnState::settings()
{
    // Most rows work on the tab or its actions, but "deliveryMonth" reads and writes the settings
    // object that getPrintSettings() gives. Its value is therefore changed there and not in the
    // tab.
    static const QVector<KeptSetting> table = {
        {"kind", [](Tab &t, const Actions &) -> QVariant { return t.header().kind; },
         [](Tab &t, Actions &, const QVariant &v) { t.documentKindChanged(v.toString()); }},
        kindSetting<&IssuingKindState::procedure, &IssuingKindPanel::procedureChanged>("procedure"),
        kindSetting<&IssuingKindState::fund, &IssuingKindPanel::fundClicked>("fund"),
        kindSetting<&IssuingKindState::printBuyerNip, &IssuingKindPanel::printBuyerNipClicked>(
                "printBuyerNip"),
        kindSetting<&IssuingKindState::printBillHeader, &IssuingKindPanel::printBillHeaderClicked>(
                "printBillHeader"),
        kindSetting<&IssuingKindState::language, &IssuingKindPanel::languageChanged>("language"),
        kindSetting<&IssuingKindState::country, &IssuingKindPanel::countryChanged>("country"),
        kindSetting<&IssuingKindState::gbVariant, &IssuingKindPanel::gbVariantChanged>("gbVariant"),
        kindSetting<&IssuingKindState::ieVariant, &IssuingKindPanel::ieVariantChanged>("ieVariant"),
        kindSetting<&IssuingKindState::orderTitle, &IssuingKindPanel::orderTitleChanged>(
                "orderTitle"),
        kindSetting<&IssuingKindState::goodsIssueTitle, &IssuingKindPanel::goodsIssueTitleChanged>(
                "goodsIssueTitle"),
        kindSetting<&IssuingKindState::prices, &IssuingKindPanel::pricesClicked>("prices"),
        kindSetting<&IssuingKindState::economicEvent, &IssuingKindPanel::setEconomicEvent>(
                "economicEvent"),
        kindSetting<&IssuingKindState::taxBookColumn, &IssuingKindPanel::setTaxBookColumn>(
                "taxBookColumn"),
        kindSetting<&IssuingKindState::exemptionType, &IssuingKindPanel::setExemptionType>(
                "exemptionType"),
        kindSetting<&IssuingKindState::exemptionBasis, &IssuingKindPanel::setExemptionBasis>(
                "exemptionBasis"),
        kindSetting<&IssuingKindState::exemptionShown,
                    &IssuingKindPanel::exemptionVisibilityClicked>("exemptionShown"),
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
    // One value is appended for each row, an invalid one included, so m_values ends up exactly as
    // long as the table; applyTo() relies on that.
    for (const KeptSetting &setting : settings())
        state.m_values.append(setting.read(tab, actions));
    return state;
}

// Needs a state made by of(). A default-constructed one has no values for at(i) to find.
void IssuingOwnState::applyTo(IssuingTabController &tab, IssuingActions &actions) const
{
    const QVector<KeptSetting> &table = settings();
    for (int i = 0; i < table.size(); ++i) {
        const KeptSetting &setting = table.at(i);
        // Each setting is read just before it is compared, because an earlier writer may have
        // moved it. Say "gotówką" with "14 dni" was kept and the tab shows another form with "14
        // dni": putting the form back may set the term to the ninth choice, the term row then sees
        // the difference and restores "14 dni". A setting that already agrees runs no handler,
        // which spares its side effects, such as a paid amount set anew.
        if (setting.read(tab, actions) != m_values.at(i))
            setting.write(tab, actions, m_values.at(i));
    }
}
