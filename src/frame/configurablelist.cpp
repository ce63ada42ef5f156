/*
 * Defines the three built-in pick lists and the function that makes them. Each class only hands
 * AConfigurableList its folder, file name and texts in order, and adds a window caption; the rest
 * of the list's work is left to that base. newConfigurableList picks the class from a number and
 * answers it through the interface.
 */
#include "configurablelist.h"

#include "aconfigurablelist.h"
#include "vatratetexts.h"

namespace {

class ConfigurableListPaymentForm : public AConfigurableList
{
public:
    // The order matters: selectionFor falls back to the first enabled entry, here "akredytywą"
    // unless it is switched off.
    explicit ConfigurableListPaymentForm(const QString &folder)
        : AConfigurableList(folder, QStringLiteral("PaymentForm.xml"),
                            {QStringLiteral("akredytywą"), QStringLiteral("bacs"),
                             QStringLiteral("czekiem"), QStringLiteral("gotówką"),
                             QStringLiteral("kartą kredytową"), QStringLiteral("kartą płatniczą"),
                             QStringLiteral("kompensata"), QStringLiteral("PayPal"),
                             QStringLiteral("PayU"), QStringLiteral("przekaz pocztowy"),
                             QStringLiteral("przelewem"), QStringLiteral("wekslem"),
                             QStringLiteral("za pobraniem"), QStringLiteral("zapłacono gotówką"),
                             QStringLiteral("zapłacono przelewem")})
    {
    }
    QString dialogCaption() const override
    {
        return QStringLiteral("Konfiguracja form płatności");
    }
};

class ConfigurableListPaymentDate : public AConfigurableList
{
public:
    // "Wybierz datę" stands first, so while it is on, a combo box gets it when the current text
    // matches no enabled entry.
    explicit ConfigurableListPaymentDate(const QString &folder)
        : AConfigurableList(folder, QStringLiteral("PaymentDate.xml"),
                            {QStringLiteral("Wybierz datę"), QStringLiteral("7 dni"),
                             QStringLiteral("14 dni"), QStringLiteral("21 dni"),
                             QStringLiteral("30 dni"), QStringLiteral("45 dni"),
                             QStringLiteral("60 dni"), QStringLiteral("90 dni"),
                             QStringLiteral("Dzisiaj"), QStringLiteral("W dniu dostawy"),
                             QStringLiteral("W dniu wystawienia"),
                             QStringLiteral("Zgodnie z umową")})
    {
    }
    QString dialogCaption() const override
    {
        return QStringLiteral("Konfiguracja terminów płatności");
    }
};

class ConfigurableListVatRate : public AConfigurableList
{
public:
    // The texts come from knownVatRates() and not from a list here, so a rate is added or
    // reordered there.
    explicit ConfigurableListVatRate(const QString &folder)
        : AConfigurableList(folder, QStringLiteral("VatRate.xml"), knownVatRates())
    {
    }
    QString dialogCaption() const override { return QStringLiteral("Konfiguracja stawek VAT"); }
};

} // namespace

IConfigurableList *newConfigurableList(int kind, const QString &folder)
{
    switch (kind) {
    case int(ConfigurableListKind::PaymentForm):
        return new ConfigurableListPaymentForm(folder);
    case int(ConfigurableListKind::PaymentDate):
        return new ConfigurableListPaymentDate(folder);
    case int(ConfigurableListKind::VatRate):
        return new ConfigurableListVatRate(folder);
    default:
        // Kind 3, for example, ends here. ConfigurableListPtr can hold the null and skips the
        // release, but the caller must test it before use.
        return nullptr;
    }
}
