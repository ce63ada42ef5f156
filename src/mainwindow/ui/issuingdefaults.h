#pragma once

#include <QString>

class IIniFile;
class ISettings;
class QWidget;
class IssuingTabController;

// The issuing tab's defaults in the ini file: the VAT procedure, print language, payment
// form and term, document kind and calculation basis, foreign-invoice variants, order
// title, RR fund, the print and refresh boxes, the exemption basis and the default
// seller. Read once at start, after the edition laid the tab out; written when the window
// closes. While a stored document is shown its values are not defaults: the values read
// at start are written back instead.
class IssuingDefaults
{
public:
    IssuingDefaults(IssuingTabController &tab, QWidget *window, int edition);

    // Sets each control and runs its handler as a user's change would.
    void load(const IIniFile &ini, ISettings *settings);
    void save(IIniFile &ini, ISettings *settings) const;

private:
    struct Values
    {
        int procedure = 0;
        int language = 0;
        QString paymentForm;
        QString paymentTerm;
        int kind = 0;
        int grossBasis = 0;
        int country = 0;
        int gbVariant = 1;
        int ieVariant = 0;
        QString orderTitle;
        bool fund = false;
    };
    Values current() const;
    int defaultKind() const;
    QString storedKindName(int kind) const;
    void writeValues(IIniFile &ini, const Values &values) const;

    IssuingTabController &m_tab;
    QWidget *m_window;
    int m_edition;
    Values m_loaded;
};
