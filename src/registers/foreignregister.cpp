/*
 * Describes the foreign-invoice register in one static object, built on the first call and shared
 * by reference afterwards. Its columns and delete rules are written out in place with three small
 * column helpers. All values go by position, so they must keep the order of the struct's fields.
 */
#include "documentregisters.h"

namespace {

using Kind = RegisterColumn::Kind;

// The kind is left at its default, and the invoice number is made with this helper too.
RegisterColumn text(const char *field, const char *title, int width)
{
    return {QLatin1String(field), QString::fromUtf8(title), width};
}

RegisterColumn date(const char *field, const char *title, int width)
{
    return {QLatin1String(field), QString::fromUtf8(title), width, Kind::Date};
}

RegisterColumn amount(const char *field, const char *title, int width)
{
    return {QLatin1String(field), QString::fromUtf8(title), width, Kind::Amount, true};
}

} // namespace

const DocumentRegisterSetup &foreignRegister()
{
    // The list id 7 is not the sub-tab index 9. In the delete rules NR_FAKTURY stands twice, for
    // the header table and for the positions. The closing true is periodOnSwitch; the two party
    // labels equal the defaults but have to be given to reach it.
    static const DocumentRegisterSetup setup{
        9,
        7,
        QStringLiteral("ArchiwumZagraniczne"),
        QStringLiteral("dbgrdFakturyZagraniczne"),
        QStringLiteral("Q_Zagraniczne"),
        QStringLiteral("btnZagraniczne"),
        QStringLiteral("10"),
        QStringLiteral("Zagraniczne"),
        QStringLiteral("sbtnNotatka10"),
        QStringLiteral("FAKTURY_ZAGR"),
        QStringLiteral("NR_FAKTURY"),
        {text("NR_FAKTURY", "Numer faktury", 100), date("DATA_WYST", "Data wyst.", 70),
         text("ID_SPRZEDAWCY", "Sprzedawca", 85), text("ID_KONTRAHENTA", "Nabywca", 85),
         text("WALUTA", "Waluta", 46), amount("NETTO", "Wartość netto", 80),
         amount("WARTOSCVAT", "Wartość VAT", 80), amount("BRUTTO", "Wartość brutto", 80),
         date("DATA_PL", "Termin płat.", 65),
         {QStringLiteral("KURS"), QStringLiteral("Kurs [zł]"), 50, Kind::Rate, true},
         {QString(), QString(), 20}},
        {QStringLiteral("FAKTURY_ZAGR"),
         QStringLiteral("NR_FAKTURY"),
         QStringLiteral("WYST_POZYCJE_ZAGR"),
         QStringLiteral("NR_FAKTURY"),
         {},
         QString(),
         {31},
         10},
        QStringLiteral("Sprzedawca"),
        QStringLiteral("Nabywca"),
        QStringLiteral("Notatka do faktury zagranicznej"),
        QStringLiteral("tylko faktury przelewowe"),
        true,
    };
    return setup;
}
