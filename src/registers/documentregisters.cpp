/*
 * Builds the fixed descriptions from which the archive's registers are set up. Small helpers make
 * the columns and the delete rules, and each register function gathers them into a static object
 * that is built on its first call and then shared by reference. The setups are filled by position,
 * so the values must follow the field order of DocumentRegisterSetup, and a field added in its
 * middle shifts the values after it. Trailing fields that are left out keep the defaults given in
 * the struct.
 */
#include "documentregisters.h"

#include <array>

namespace {

using Kind = RegisterColumn::Kind;

// Titles go through fromUtf8 because they hold Polish letters; field names are plain Latin-1. The
// column kind is left at its default.
RegisterColumn text(const char *field, const char *title, int width)
{
    return {QLatin1String(field), QString::fromUtf8(title), width};
}

// A document number: kept whole on screen, cut it reads as another document.
RegisterColumn number(const char *field, const char *title, int width)
{
    return {QLatin1String(field), QString::fromUtf8(title), width, Kind::Number};
}

RegisterColumn date(const char *field, const char *title, int width)
{
    return {QLatin1String(field), QString::fromUtf8(title), width, Kind::Date};
}

// The closing true asks for a right-hand title, as rate() does too, which sets the numeric columns
// apart from the texts and dates.
RegisterColumn amount(const char *field, const char *title, int width)
{
    return {QLatin1String(field), QString::fromUtf8(title), width, Kind::Amount, true};
}

// The title is fixed here, so a register that wants another one has to write the column out, as
// the export register does for its plain "Kurs".
RegisterColumn rate(const char *field, int width)
{
    return {QLatin1String(field), QStringLiteral("Kurs [zł]"), width, Kind::Rate, true};
}

// The column has neither a field nor a title, so code that looks columns up by field name must
// expect an empty one.
RegisterColumn noteColumn()
{
    return {QString(), QString(), 20};
}

// The columns of a sales register: number, issue date, seller, purchaser,
// currency, the three amounts, payment term, rate and the note column, with
// their widths in that order.
QList<RegisterColumn> salesColumns(const char *numberField, const char *numberTitle,
                                   const char *currencyTitle, const std::array<int, 10> &widths)
{
    // Ten widths serve eleven columns, because the note column brings its own. With {100, 70, ...,
    // 60} the number gets 100, the issue date 70 and the rate 60. A list shorter than ten still
    // compiles and leaves the last widths at 0, so count the values when changing one.
    return {number(numberField, numberTitle, widths[0]), date("DATA_WYST", "Data wyst.", widths[1]),
            text("ID_SPRZEDAWCY", "Sprzedawca", widths[2]),
            text("ID_KONTRAHENTA", "Nabywca", widths[3]),
            text("WALUTA", currencyTitle, widths[4]),
            amount("NETTO", "Wartość netto", widths[5]),
            amount("WARTOSCVAT", "Wartość VAT", widths[6]),
            amount("BRUTTO", "Wartość brutto", widths[7]),
            date("DATA_PL", "Termin płat.", widths[8]), rate("KURS", widths[9]), noteColumn()};
}

// A register's delete: the header table and its number column, the positions
// linked by the same number, the refusals in order and the kinds rewound.
DocumentDeleteRules deleteRules(const char *table, const char *numberColumn,
                                const char *itemsTable, QList<DeleteRefusal> refusals,
                                QList<int> kinds, QList<CounterFamily> families = {})
{
    // The number column is passed twice, once for the header table and once for the positions, so
    // this helper suits only registers whose two tables name it alike. Counters are given either
    // as kinds, like {6} for the advances, or as families, which stay empty unless passed.
    return {QLatin1String(table), QLatin1String(numberColumn), QLatin1String(itemsTable),
            QLatin1String(numberColumn), std::move(refusals), QString(), std::move(kinds), 10,
            std::move(families)};
}

// The pro-forma, advance and foreign registers share a pop-up with the
// payment mails.
DocumentRegisterSetup withPaymentMailItems(DocumentRegisterSetup setup)
{
    // The setup is taken by value, changed and handed back. Setting the flag by name spares the
    // caller from spelling out every default that stands before it in the struct.
    setup.paymentMailItems = true;
    return setup;
}

DocumentRegisterSetup withoutPaymentLink(DocumentRegisterSetup setup)
{
    setup.paymentLink = false;
    return setup;
}

} // namespace

const DocumentRegisterSetup &proFormaRegister()
{
    // The refusals and the kinds are both empty here; the counters are named by family instead.
    // The labels and captions are left out and keep the struct's defaults. The currency title ends
    // in a blank, which counts when a column is looked up by its exact caption.
    static const DocumentRegisterSetup setup = withPaymentMailItems({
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
        salesColumns("NR_F_PROFORMA", "Numer faktury", "Waluta ",
                     {100, 70, 100, 100, 50, 85, 85, 85, 70, 60}),
        deleteRules("FAKTURY_PROFORMA", "NR_F_PROFORMA", "WYST_POZYCJE_PROFORMA", {}, {},
                    {CounterFamily::ProForma}),
    });
    return setup;
}

// The field names keep their usual order while the titles are swapped: ID_SPRZEDAWCY is shown as
// "Nabywca" and ID_KONTRAHENTA as "Sprzedawca". The two labels at the end are swapped to match, so
// change titles and labels together. The columns are written out because salesColumns() has no
// place for ZAMOWIENIE, WPLACONO and POZOSTALO. Each refusal pairs a query, whose one parameter is
// the invoice number, with its reason.
const DocumentRegisterSetup &purchaseRegister()
{
    // A purchase invoice is not the firm's to confirm: no payment link.
    static const DocumentRegisterSetup setup = withoutPaymentLink({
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
        {number("NR_FAKTURY", "Numer faktury", 90), date("DATA_WYST", "Data wyst.", 70),
         number("ZAMOWIENIE", "Numer dokumentu", 90), text("ID_SPRZEDAWCY", "Nabywca", 80),
         text("ID_KONTRAHENTA", "Sprzedawca", 80), amount("NETTO", "Wartość netto", 80),
         amount("WARTOSCVAT", "Wartość VAT", 70), amount("BRUTTO", "Wartość brutto", 80),
         date("DATA_PL", "Termin płat.", 70), amount("WPLACONO", "Wpłacono", 60),
         amount("POZOSTALO", "Pozostało", 60), text("WALUTA", "Waluta ", 38), rate("KURS", 40),
         noteColumn()},
        deleteRules(
            "ZAKUPOWE", "NR_FAKTURY", "POZYCJE_ZAK",
            {{QStringLiteral("SELECT NR_F_KORYG FROM FAKTURY_KORYG_RR WHERE NR_FAKTURY = ?"), 0},
             {QStringLiteral("SELECT NR_NOTY FROM FAKTURY_NOTY WHERE NR_FAKTURY = ?"), 3}},
            {11}),
        QStringLiteral("Nabywca"),
        QStringLiteral("Sprzedawca"),
    });
    return setup;
}

const DocumentRegisterSetup &advanceRegister()
{
    // The labels and captions at the end equal the defaults, yet they must be spelled out because
    // the values go by position and the last one has to reach finalBox. The false before it is
    // periodOnSwitch. The first refusal looks in the same table for an invoice whose NR_POD is the
    // number being deleted.
    static const DocumentRegisterSetup setup = withPaymentMailItems({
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
        salesColumns("NR_F_ZAL", "Numer Faktury", "Waluta",
                     {100, 90, 93, 95, 40, 90, 90, 90, 84, 60}),
        deleteRules(
            "FAKTURY_ZAL", "NR_F_ZAL", "WYST_POZYCJE_ZAL",
            {{QStringLiteral("SELECT NR_F_ZAL FROM FAKTURY_ZAL WHERE NR_POD = ?"), 1},
             {QStringLiteral("SELECT NR_F_KORYG FROM FAKTURY_KORYG WHERE NR_FAKTURY = ?"), 0}},
            {6}),
        QStringLiteral("Sprzedawca"),
        QStringLiteral("Nabywca"),
        QStringLiteral("Notatka do faktury"),
        QStringLiteral("faktury przelewowe"),
        false,
        true,
    });
    return setup;
}

const DocumentRegisterSetup &foreignRegister()
{
    // The sub-tab index 9, the list id 7 and the control suffix "10" all differ here, so none of
    // them can be worked out from another. The closing true is periodOnSwitch.
    static const DocumentRegisterSetup setup = withPaymentMailItems({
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
        salesColumns("NR_FAKTURY", "Numer faktury", "Waluta",
                     {100, 70, 85, 85, 46, 80, 80, 80, 65, 50}),
        deleteRules("FAKTURY_ZAGR", "NR_FAKTURY", "WYST_POZYCJE_ZAGR", {}, {31}),
        QStringLiteral("Sprzedawca"),
        QStringLiteral("Nabywca"),
        QStringLiteral("Notatka do faktury zagranicznej"),
        QStringLiteral("tylko faktury przelewowe"),
        true,
    });
    return setup;
}

const DocumentRegisterSetup &exportRegister()
{
    // The three closing values are periodOnSwitch, finalBox and saleDateBox, all off. The columns
    // are written out because this register has ID_ODBIORCY, puts the currency after the amounts
    // and has no payment term.
    static const DocumentRegisterSetup setup{
        6,
        6,
        QStringLiteral("ArchiwumEksportowe"),
        QStringLiteral("dbgrdFaktury2"),
        QStringLiteral("Q_Faktury_expo"),
        QStringLiteral("btnEksportowe"),
        QStringLiteral("6"),
        QStringLiteral("Expo"),
        QStringLiteral("sbtnNotatka6"),
        QStringLiteral("FAKTURY_EXPO"),
        QStringLiteral("NR_F_EXPO"),
        {number("NR_F_EXPO", "Numer faktury", 100), date("DATA_WYST", "Data wyst.", 70),
         text("ID_SPRZEDAWCY", "Sprzedawca", 85), text("ID_KONTRAHENTA", "Nabywca", 81),
         text("ID_ODBIORCY", "Odbiorca", 82), amount("NETTO", "Wartość netto", 80),
         amount("WARTOSCVAT", "Wartość VAT", 78), amount("BRUTTO", "Wartość brutto", 78),
         text("WALUTA", "Waluta", 50),
         {QStringLiteral("KURS"), QStringLiteral("Kurs"), 60, Kind::Rate, true}, noteColumn()},
        deleteRules("FAKTURY_EXPO", "NR_F_EXPO", "WYST_POZYCJE_EXPO", {}, {12}),
        QStringLiteral("Sprzedawca"),
        QStringLiteral("Nabywca"),
        QStringLiteral("Notatka do faktury"),
        QStringLiteral("faktury przelewowe"),
        false,
        false,
        false,
    };
    return setup;
}

const DocumentRegisterSetup &goodsIssueRegister()
{
    // The note button ends in 8 although the other controls use the suffix "1", so its name cannot
    // be built from the suffix. The four closing values leave periodOnSwitch and finalBox off and
    // turn saleDateBox and periodFollowsSwitch on.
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
        salesColumns("NR_FAKTURY", "Numer faktury", "Waluta",
                     {100, 70, 85, 85, 46, 80, 80, 80, 70, 50}),
        deleteRules("ZBIORCZE", "NR_FAKTURY", "POZYCJE_ZBIORCZE", {}, {}),
        QStringLiteral("Sprzedawca"),
        QStringLiteral("Nabywca"),
        QStringLiteral("Notatka do faktury"),
        QStringLiteral("faktury przelewowe"),
        false,
        false,
        true,
        true,
    };
    return setup;
}
