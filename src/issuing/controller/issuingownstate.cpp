#include "issuingownstate.h"

#include "issuingactions.h"
#include "issuingkindpanel.h"
#include "issuingtabcontroller.h"

#include <documents/currency.h>
#include <documents/idocumentitems.h>
#include <documents/printsettings.h>

IssuingOwnState IssuingOwnState::of(IssuingTabController &tab, const IssuingActions &actions)
{
    IssuingOwnState state;
    state.m_additionalText = actions.additionalText();
    state.m_additionalTextOn = actions.additionalTextEnabled();
    state.m_remarksText = actions.remarksText();
    state.m_remarksMode = actions.remarksMode();
    state.m_remarksPicture = actions.remarksPicture();
    state.m_deliveryMonth = getPrintSettings()->miesiacDostawy;
    const currency &money = tab.items().getCurrency();
    state.m_printRate = money.printRate();
    state.m_printTable = money.printTable();
    state.m_convert = money.convert();
    state.m_currencyCode = tab.currencyCode();
    const IssuingKindState &kind = tab.kindPanel().state();
    state.m_exemptionType = kind.exemptionType;
    state.m_exemptionBasis = kind.exemptionBasis;
    state.m_exemptionShown = kind.exemptionShown;
    return state;
}

void IssuingOwnState::applyTo(IssuingTabController &tab, IssuingActions &actions) const
{
    actions.setAdditionalText(m_additionalText);
    actions.setAdditionalTextEnabled(m_additionalTextOn);
    actions.remarksTextChanged(m_remarksText);
    if (m_remarksPicture != actions.remarksPicture())
        actions.showRemarksPicture(m_remarksPicture);
    actions.setRemarksMode(m_remarksMode);
    getPrintSettings()->miesiacDostawy = m_deliveryMonth;
    // The currency first: choosing it sets up the lines' currency anew.
    if (tab.currencyCode() != m_currencyCode)
        tab.currencyChanged(m_currencyCode);
    currency &money = tab.items().getCurrency();
    money.setPrintRate(m_printRate);
    money.setPrintTable(m_printTable);
    money.setConvert(m_convert);
    IssuingKindPanel &kind = tab.kindPanel();
    kind.setExemptionType(m_exemptionType);
    kind.setExemptionBasis(m_exemptionBasis);
    kind.exemptionVisibilityClicked(m_exemptionShown);
}
