#include <frame/dictionary.h>

#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// Term 60 is the caption of the invoice value after the correction.
const char *const s_polishTerms[62] = {
    "Całkowita waga paczki", // 0
    "Cena brutto", // 1
    "Cena netto", // 2
    "Data dostawy/wykonania usługi", // 3
    "Data i miejsce wystawienia", // 4
    "Do zapłaty", // 5
    "Faktura", // 6
    "Faktura uproszczona", // 7
    "Forma i termin płatności", // 8
    "Ilość", // 9
    "Kraj", // 10
    "Kwota VAT", // 11
    "Lp.", // 12
    "Metoda Kasowa", // 13
    "Miara", // 14
    "Nabywca", // 15
    "Nazwa towaru / usługi", // 16
    "NIP", // 17
    "Odbiorca", // 18
    "Odwrotne obciążenie", // 19
    "Osoba upoważniona do odbioru faktury", // 20
    "Osoba upoważniona do wystawienia faktury", // 21
    "Oświadczam, że powyższe informacje są prawdziwe i poprawne zgodnie z moją wiedzą", // 22
    "PKWiU", // 23
    "Podatek od wartości dodanej (VAT) będzie rozliczony przez nabywcę", // 24
    "Pozostało", // 25
    "Procedura marży dla biur podróży", // 26
    "Procedura marży - dzieła sztuki", // 27
    "Procedura marży - przedmioty kolekcjonerskie i antyki", // 28
    "Procedura marży - towary używane", // 29
    "Rabat", // 30
    "Razem", // 31
    "Samofakturowanie", // 32
    "Słownie", // 33
    "Sprzedawca", // 34
    "Taryfa celna", // 35
    "uwagi", // 36
    "VAT", // 37
    "Wartość brutto", // 38
    "Wartość netto", // 39
    "Warunki dostawy/dodatkowe informacje", // 40
    "Wpłacono", // 41
    "w dniu dostawy", // 42
    "W tym", // 43
    "zgodnie z umową", // 44
    "Zlecenie", // 45
    "Numer dowodu osobistego", // 46
    "wydany przez", // 47
    "dnia", // 48
    "Ulica", // 49
    "Miejscowość", // 50
    "Faktura Korygująca", // 51
    "Numer dokumentu korygowanego", // 52
    "Data dokumentu korygowanego", // 53
    "Kwoty po przeliczeniu", // 54
    "Przyczyna korekty", // 55
    "Po korekcie", // 56
    "Przed korektą", // 57
    "Różnica między dokumentem korygowanym a korektą", // 58
    "Wartość faktury przed korektą", // 59
    "Wartość faktury po korekcie", // 60
    "Konto", // 61
};

// The rows of titles, party captions and procedure notes in every language.
const struct
{
    int term;
    const char *texts[6];
} s_fullRows[] = {
    {6,
     {"Faktura",
      "Invoice",
      "Rechnung",
      "Faktura",
      "Facture",
      "Faktúra"}},
    {7,
     {"Faktura uproszczona",
      "Simplified Invoice",
      "Vereinfachte Rechnung",
      "Zjednodušená faktura",
      "Facture Simplifiée",
      "Zjednodušená faktura"}},
    {10,
     {"Kraj",
      "Country of origin",
      "Land",
      "Země",
      "Pays d'origine",
      "Země"}},
    {13,
     {"Metoda Kasowa",
      "Cash basis",
      "Cash-Basis",
      "Hotovostní základ",
      "Base de trésorerie",
      "Metóda hotovosti"}},
    {15,
     {"Nabywca",
      "Purchaser",
      "Erwerber",
      "Odběratel",
      "Acheteur",
      "Kupujúci"}},
    {17,
     {"NIP",
      "VATIN",
      "USt-IdNr.",
      "DIČ: ",
      "Numéro de TVA",
      "DIČ"}},
    {18,
     {"Odbiorca",
      "Consignee",
      "Abnehmer",
      "Příjemcee",
      "Destinataire",
      "Príjemcu"}},
    {19,
     {"Odwrotne obciążenie",
      "Reverse charge",
      "Reverse-Ladung",
      "Reverse charge",
      "Autoliquidation",
      "Prenesenie daňovej povinnosti"}},
    {26,
     {"Procedura marży dla biur podróży",
      "The margin scheme for travel agents",
      "Die Differenzbesteuerung für Reisebüros",
      "Zvláštní režim pro cestovní kanceláře",
      "Le régime de la marge pour les agents de voyages",
      "Zvláštní režim pro cestovní kanceláře"}},
    {27,
     {"Procedura marży - dzieła sztuki",
      "The margin scheme - works of art",
      "Die Differenzbesteuerung - Kunstwerke",
      "Režim ziskové přirážky - umělecká díla",
      "Le régime de la marge - des oeuvres d'art",
      "Režim ziskové přirážky - umělecká díla"}},
    {28,
     {"Procedura marży - przedmioty kolekcjonerskie i antyki",
      "The margin scheme - collectors items and antiques",
      "Die Differenzbesteuerung - Sammlungsstücke und Antiquitäten",
      "Položky Režim zdanění ziskové přirážky, sběratelské předměty a starožitnosti",
      "D'antiquité et de la marge régime collecteurs d'",
      "Položky Režim zdanění ziskové přirážky, sběratelské předměty a starožitnosti"}},
    {29,
     {"Procedura marży - towary używane",
      "The margin scheme - second-hand goods",
      "Die Differenzbesteuerung - Second-Hand-Waren",
      "Režim ziskové přirážky - použité zboží",
      "Le régime de la marge - biens d'occasion",
      "Režim ziskové přirážky - použité zboží"}},
    {32,
     {"Samofakturowanie",
      "Self-billing",
      "Self-Billing",
      "Self-Billing",
      "Auto-facturation",
      "Self-Billing"}},
    {34,
     {"Sprzedawca",
      "Vendor",
      "Verkäufer",
      "Prodejce",
      "Vendeur",
      "Predávajúci"}},
    {36,
     {"uwagi",
      "remarks",
      "kommentare",
      "poznámky",
      "commentaires",
      "poznámky"}},
    {42,
     {"w dniu dostawy",
      "the delivery date",
      "nach Erhalt",
      "v den dodání",
      "le jour de la livraison",
      "dňom doručenia"}},
    {44,
     {"zgodnie z umową",
      "according the contract",
      "Übereinstimmung mit dem Vertrag",
      "podľa objednávky",
      "en conformité avec le contrat",
      "podle dohody"}},
    {45,
     {"Zlecenie",
      "Order nr.",
      "Bestellnummer",
      "Číslo objednávky",
      "Nr. de commande",
      "Číslo objednávky"}},
    {46,
     {"Numer dowodu osobistego",
      "Number of the identity card",
      "Nummer des Personalausweises",
      "Osobné identifikačné číslo",
      "Numéro d'identification personnel",
      "Osobní identifikační číslo"}},
    {47,
     {"wydany przez",
      "issued by",
      "ausgegeben durch",
      "prepustený",
      "publié par",
      "propuštěn"}},
    {48,
     {"dnia",
      "with date",
      "an Tag",
      "v deň",
      "le jour de la",
      "v den"}},
    {49,
     {"Ulica",
      "Street",
      "Strasse",
      "Ulice",
      "Rue",
      "Ulice"}},
    {50,
     {"Miejscowość",
      "City",
      "Stadt",
      "Miesto",
      "Ville",
      "Místo"}},
    {51,
     {"Faktura Korygująca",
      "Corrective Invoice",
      "Korrekturrechnung",
      "Faktúra - Oprava",
      "Facture - Correction",
      "Faktura - Oprava"}},
};

} // namespace
TEST(Dictionary, EveryCellHasAText)
{
    for (int term = 0; term < 62; ++term) {
        for (int language = 0; language < 6; ++language)
            EXPECT_FALSE(dictionaryText(term, language).isEmpty()) << term << "/" << language;
    }
}

TEST(Dictionary, PolishColumnHoldsTheTermsThemselves)
{
    for (int term = 0; term < 62; ++term)
        EXPECT_EQ(dictionaryText(term, 0), QString::fromUtf8(s_polishTerms[term])) << term;
}

TEST(Dictionary, RowsInEveryLanguage)
{
    for (const auto &row : s_fullRows) {
        for (int language = 0; language < 6; ++language) {
            EXPECT_EQ(dictionaryText(row.term, language), QString::fromUtf8(row.texts[language]))
                    << row.term << "/" << language;
        }
    }
}

TEST(Dictionary, CaptionsOfTheForeignPrintouts)
{
    const struct
    {
        int term;
        int language;
        const char *text;
    } cases[] = {
        {17, 3, "DIČ: "},
        {17, 0, "NIP"},
        {6, 0, "Faktura"},
        {6, 3, "Faktura"},
        {0, 0, "Całkowita waga paczki"},
        {0, 1, "Total weight of the package"},
        {1, 2, "Brutto-Preis"},
        {12, 4, "N°"},
        {22, 5, "Vyhlasujem, že vyššie uvedené údaje sú pravdivé a správne podľa môjho "
                "najlepšieho vedomia"},
        {25, 1, "Left"},
        {35, 2, "Zolltarif"},
        {40, 4, "Conditions de livraison/des informations supplémentaires"},
        {41, 4, "été payé"},
        {58, 1, "The difference between the corrected document and the correction"},
        {60, 0, "Wartość faktury po korekcie"},
        {60, 1, "Invoice value after correction"},
        {61, 2, "Kontonummer"},
        {61, 5, "Bankovní účet"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dictionaryText(c.term, c.language), QString::fromUtf8(c.text));
}

TEST(Dictionary, OutsideTheTableGivesAnEmptyText)
{
    EXPECT_EQ(dictionaryText(62, 0), QString());
    EXPECT_EQ(dictionaryText(-1, 0), QString());
    EXPECT_EQ(dictionaryText(0, 6), QString());
    EXPECT_EQ(dictionaryText(0, -1), QString());
}
