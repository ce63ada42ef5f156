#include "documentregisters.h"

namespace {

using Kind = RegisterColumn::Kind;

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

RegisterColumn rate(const char *field, int width)
{
    return {QLatin1String(field), QStringLiteral("Kurs [zł]"), width, Kind::Rate, true};
}

RegisterColumn noteColumn()
{
    return {QString(), QString(), 20};
}

} // namespace

const DocumentRegisterSetup &proFormaRegister()
{
    static const DocumentRegisterSetup setup{
        2,
        2,
        QStringLiteral("ArchiwumProForma"),
        QStringLiteral("dbgrdFaktury1"),
        QStringLiteral("Q_Faktury_proforma"),
        QStringLiteral("btnProforma"),
        QStringLiteral("2"),
        QStringLiteral("ProForma"),
        QStringLiteral("sbtnNotatka2"),
        QStringLiteral("FAKTURY_PROFORMA"),
        QStringLiteral("NR_F_PROFORMA"),
        {text("NR_F_PROFORMA", "Numer faktury", 100), date("DATA_WYST", "Data wyst.", 70),
         text("ID_SPRZEDAWCY", "Sprzedawca", 100), text("ID_KONTRAHENTA", "Nabywca", 100),
         text("WALUTA", "Waluta ", 50), amount("NETTO", "Wartość netto", 85),
         amount("WARTOSCVAT", "Wartość VAT", 85), amount("BRUTTO", "Wartość brutto", 85),
         date("DATA_PL", "Termin płat.", 70), rate("KURS", 60), noteColumn()},
        {QStringLiteral("FAKTURY_PROFORMA"),
         QStringLiteral("NR_F_PROFORMA"),
         QStringLiteral("WYST_POZYCJE_PROFORMA"),
         QStringLiteral("NR_F_PROFORMA"),
         {},
         QString(),
         {},
         10,
         {CounterFamily::ProForma}},
    };
    return setup;
}

const DocumentRegisterSetup &purchaseRegister()
{
    static const DocumentRegisterSetup setup{
        3,
        3,
        QStringLiteral("ArchiwumZakupowe"),
        QStringLiteral("dbgrdFaktury7"),
        QStringLiteral("Q_Zakupowe"),
        QStringLiteral("btnZakupowe"),
        QStringLiteral("3"),
        QStringLiteral("Zakupowe"),
        QStringLiteral("sbtnNotatka3"),
        QStringLiteral("ZAKUPOWE"),
        QStringLiteral("NR_FAKTURY"),
        {text("NR_FAKTURY", "Numer faktury", 90), date("DATA_WYST", "Data wyst.", 70),
         text("ZAMOWIENIE", "Numer dokumentu", 90), text("ID_SPRZEDAWCY", "Nabywca", 80),
         text("ID_KONTRAHENTA", "Sprzedawca", 80), amount("NETTO", "Wartość netto", 80),
         amount("WARTOSCVAT", "Wartość VAT", 70), amount("BRUTTO", "Wartość brutto", 80),
         date("DATA_PL", "Termin płat.", 70), amount("WPLACONO", "Wplacono", 60),
         amount("POZOSTALO", "Pozostało", 60), text("WALUTA", "Waluta ", 38), rate("KURS", 40),
         noteColumn()},
        {QStringLiteral("ZAKUPOWE"),
         QStringLiteral("NR_FAKTURY"),
         QStringLiteral("POZYCJE_ZAK"),
         QStringLiteral("NR_FAKTURY"),
         {{QStringLiteral("SELECT NR_F_KORYG FROM FAKTURY_KORYG_RR WHERE NR_FAKTURY = ?"), 0},
          {QStringLiteral("SELECT NR_NOTY FROM FAKTURY_NOTY WHERE NR_FAKTURY = ?"), 3}},
         QString(),
         {11},
         10},
        QStringLiteral("Nabywca"),
        QStringLiteral("Sprzedawca"),
    };
    return setup;
}

const DocumentRegisterSetup &advanceRegister()
{
    static const DocumentRegisterSetup setup{
        5,
        5,
        QStringLiteral("ArchiwumZaliczkowe"),
        QStringLiteral("dbgrdFaktury3"),
        QStringLiteral("Q_Faktury_zal"),
        QStringLiteral("btnZaliczkowe"),
        QStringLiteral("5"),
        QStringLiteral("Zal"),
        QStringLiteral("sbtnNotatka5"),
        QStringLiteral("FAKTURY_ZAL"),
        QStringLiteral("NR_F_ZAL"),
        {text("NR_F_ZAL", "Numer Faktury", 100), date("DATA_WYST", "Data wyst.", 90),
         text("ID_SPRZEDAWCY", "Sprzedawca", 93), text("ID_KONTRAHENTA", "Nabywca", 95),
         text("WALUTA", "Waluta", 40), amount("NETTO", "Wartość netto", 90),
         amount("WARTOSCVAT", "Wartość VAT", 90), amount("BRUTTO", "Wartość brutto", 90),
         date("DATA_PL", "Termin płat.", 84), rate("KURS", 60), noteColumn()},
        {QStringLiteral("FAKTURY_ZAL"),
         QStringLiteral("NR_F_ZAL"),
         QStringLiteral("WYST_POZYCJE_ZAL"),
         QStringLiteral("NR_F_ZAL"),
         {{QStringLiteral("SELECT NR_F_ZAL FROM FAKTURY_ZAL WHERE NR_POD = ?"), 1},
          {QStringLiteral("SELECT NR_F_KORYG FROM FAKTURY_KORYG WHERE NR_FAKTURY = ?"), 0}},
         QString(),
         {6},
         10},
        QStringLiteral("Sprzedawca"),
        QStringLiteral("Nabywca"),
        QStringLiteral("Notatka do faktury"),
        QStringLiteral("faktury przelewowe"),
        false,
        true,
    };
    return setup;
}

const DocumentRegisterSetup &foreignRegister()
{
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
         rate("KURS", 50), noteColumn()},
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

const DocumentRegisterSetup &goodsIssueRegister()
{
    static const DocumentRegisterSetup setup{
        1,
        1,
        QStringLiteral("ArchiwumWZ"),
        QStringLiteral("dbgrdWZ"),
        QStringLiteral("Q_Faktury_zbiorcze"),
        QStringLiteral("btnZbiorcze"),
        QStringLiteral("1"),
        QStringLiteral("WZ"),
        QStringLiteral("sbtnNotatka8"),
        QStringLiteral("ZBIORCZE"),
        QStringLiteral("NR_FAKTURY"),
        {text("NR_FAKTURY", "Numer faktury", 100), date("DATA_WYST", "Data wyst.", 70),
         text("ID_SPRZEDAWCY", "Sprzedawca", 85), text("ID_KONTRAHENTA", "Nabywca", 85),
         text("WALUTA", "Waluta", 46), amount("NETTO", "Wartość netto", 80),
         amount("WARTOSCVAT", "Wartość VAT", 80), amount("BRUTTO", "Wartość brutto", 80),
         date("DATA_PL", "Termin płat.", 70), rate("KURS", 50), noteColumn()},
        {QStringLiteral("ZBIORCZE"),
         QStringLiteral("NR_FAKTURY"),
         QStringLiteral("POZYCJE_ZBIORCZE"),
         QStringLiteral("NR_FAKTURY"),
         {},
         QString(),
         {},
         10},
    };
    return setup;
}
