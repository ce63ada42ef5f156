/*
 * Supplies the fixed fallback entries for the payment combos as freshly built lists, so a caller
 * may alter its copy freely.
 */
#include "paymentchoices.h"

QStringList defaultPaymentForms()
{
    // Kept in alphabetical order regardless of case, which is why PayPal and PayU stand between
    // kompensata and przekaz pocztowy.
    return {QStringLiteral("akredytywą"),        QStringLiteral("bacs"),
            QStringLiteral("czekiem"),           QStringLiteral("gotówką"),
            QStringLiteral("kartą kredytową"),   QStringLiteral("kartą płatniczą"),
            QStringLiteral("kompensata"),        QStringLiteral("PayPal"),
            QStringLiteral("PayU"),              QStringLiteral("przekaz pocztowy"),
            QStringLiteral("przelewem"),         QStringLiteral("wekslem"),
            QStringLiteral("za pobraniem"),      QStringLiteral("zapłacono gotówką"),
            QStringLiteral("zapłacono przelewem")};
}

QStringList defaultPaymentTerms()
{
    // The entry for picking a date leads, the day counts follow from 7 up to 90, and the terms
    // without a number close the list.
    return {QStringLiteral("Wybierz datę"),      QStringLiteral("7 dni"),
            QStringLiteral("14 dni"),            QStringLiteral("21 dni"),
            QStringLiteral("30 dni"),            QStringLiteral("45 dni"),
            QStringLiteral("60 dni"),            QStringLiteral("90 dni"),
            QStringLiteral("Dzisiaj"),           QStringLiteral("W dniu dostawy"),
            QStringLiteral("W dniu wystawienia"), QStringLiteral("Zgodnie z umową")};
}
