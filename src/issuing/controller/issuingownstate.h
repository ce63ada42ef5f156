#pragma once

#include <QImage>
#include <QString>

class IssuingActions;
class IssuingTabController;

// The issuing tab's own texts, remarks and print choices: what a stored document shown
// in the tab replaces, and what the next new document gets back.
class IssuingOwnState
{
public:
    static IssuingOwnState of(IssuingTabController &tab, const IssuingActions &actions);
    // Puts the values back through the tab's setters.
    void applyTo(IssuingTabController &tab, IssuingActions &actions) const;

private:
    QString m_additionalText;
    bool m_additionalTextOn = false;
    QString m_remarksText;
    int m_remarksMode = 0;
    QImage m_remarksPicture;
    bool m_deliveryMonth = false;
    bool m_printRate = false;
    bool m_printTable = false;
    bool m_convert = false;
    QString m_currencyCode;
    int m_exemptionType = 0;
    QString m_exemptionBasis;
    bool m_exemptionShown = false;
};
