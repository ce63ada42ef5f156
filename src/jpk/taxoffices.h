#pragma once

#include <QMap>
#include <QString>

class IChoiceList;

// The fixed table of the tax offices a JPK file may be addressed to.
class ITaxOffices
{
public:
    // Deletes the table.
    virtual void release() = 0;
    // Every office name in code order; the box's office stays chosen, else
    // the first office is.
    virtual void fill(IChoiceList &combo) const = 0;
    // The code of the office named exactly so; "0000" for any other text.
    virtual QString getCode(const QString &name) const = 0;

protected:
    virtual ~ITaxOffices() = default;
};

// The 400 offices compiled into the program, ordered by code.
class TaxOffices : public ITaxOffices
{
public:
    TaxOffices();

    void release() override;
    void fill(IChoiceList &combo) const override;
    QString getCode(const QString &name) const override;

    int count() const { return int(m_offices.size()); }
    // Whether an office has exactly this four-digit code.
    static bool isCode(const QString &code);

private:
    void loadOffices();

    QMap<QString, QString> m_offices;
};

ITaxOffices *newTaxOffices();
