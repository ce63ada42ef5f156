/*
 * Pins the dictionary of printed captions, a grid of 62 terms by 6 languages addressed by two
 * integers. The Polish column is compared in full and selected rows in all six languages, while
 * single cells cover other captions. The remaining tests check that no cell is empty, that indexes
 * outside the grid give an empty result, and that each language lists its terms in the same order.
 * Some captions are expected in more than one table here, so changing a text can require several
 * edits.
 */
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

// The VAT notes in every language: the mentions of the EU VAT directive's
// version in that language (margin schemes, reverse charge, self-billing,
// cash accounting), and the titles and party captions.
const struct
{
    // Row number in the dictionary, the same number that indexes s_polishTerms. Term 6, for
    // example, is "Faktura" in both tables.
    int term;
    // One text per language, and the position is the language number: 0 Polish, 1 English, 2
    // German, 3 Czech, 4 French, 5 Slovak. For term 17, position 3 is therefore "DIČ" and position
    // 5 "IČ DPH". Reordering the texts would test the wrong languages.
    const char *texts[6];
} s_fullRows[] = {
    {6, {"Faktura", "Invoice", "Rechnung", "Faktura", "Facture", "Faktúra"}},
    {7,
     {"Faktura uproszczona", "Simplified Invoice", "Vereinfachte Rechnung",
      "Zjednodušený daňový doklad", "Facture simplifiée", "Zjednodušená faktúra"}},
    {13,
     {"Metoda Kasowa", "Cash accounting", "Besteuerung nach vereinnahmten Entgelten",
      "Režim hotovostního účetnictví", "Comptabilité d'encaissement",
      "Osobitná úprava uplatňovania dane na základe prijatia platby"}},
    {15, {"Nabywca", "Purchaser", "Käufer", "Odběratel", "Acheteur", "Odberateľ"}},
    {17, {"NIP", "VATIN", "USt-IdNr.", "DIČ", "Numéro de TVA", "IČ DPH"}},
    {19,
     {"Odwrotne obciążenie", "Reverse charge", "Steuerschuldnerschaft des Leistungsempfängers",
      "daň odvede zákazník", "Autoliquidation", "prenesenie daňovej povinnosti"}},
    {26,
     {"Procedura marży dla biur podróży", "Margin scheme – Travel agents",
      "Sonderregelung für Reisebüros", "zvláštní režim – cestovní kanceláře",
      "Régime particulier – agences de voyages",
      "úprava zdaňovania prirážky – cestovné kancelárie"}},
    {27,
     {"Procedura marży - dzieła sztuki", "Margin scheme – Works of art",
      "Kunstgegenstände/Sonderregelung", "zvláštní režim – umělecká díla",
      "Régime particulier – Objets d'art", "úprava zdaňovania prirážky – umelecké diela"}},
    {28,
     {"Procedura marży - przedmioty kolekcjonerskie i antyki",
      "Margin scheme – Collector's items and antiques",
      "Sammlungsstücke und Antiquitäten/Sonderregelung",
      "zvláštní režim – sběratelské předměty a starožitnosti",
      "Régime particulier – Objets de collection et d'antiquité",
      "úprava zdaňovania prirážky – zberateľské predmety a starožitnosti"}},
    {29,
     {"Procedura marży - towary używane", "Margin scheme – Second-hand goods",
      "Gebrauchtgegenstände/Sonderregelung", "zvláštní režim – použité zboží",
      "Régime particulier – Biens d'occasion", "úprava zdaňovania prirážky – použitý tovar"}},
    {32,
     {"Samofakturowanie", "Self-billing", "Gutschrift", "vystaveno zákazníkem",
      "Autofacturation", "vyhotovenie faktúry odberateľom"}},
    {34, {"Sprzedawca", "Seller", "Verkäufer", "Dodavatel", "Vendeur", "Dodávateľ"}},
    {36, {"uwagi", "remarks", "Bemerkungen", "poznámky", "remarques", "poznámky"}},
    {42,
     {"w dniu dostawy", "on delivery", "bei Lieferung", "v den dodání", "à la livraison",
      "v deň dodania"}},
    {44,
     {"zgodnie z umową", "according to the contract", "gemäß Vertrag", "podle smlouvy",
      "conformément au contrat", "podľa zmluvy"}},
    {46,
     {"Numer dowodu osobistego", "Identity card number", "Personalausweisnummer",
      "Číslo občanského průkazu", "Numéro de la carte d'identité",
      "Číslo občianskeho preukazu"}},
    {47, {"wydany przez", "issued by", "ausgestellt von", "vydal", "délivrée par", "vydal"}},
    {48, {"dnia", "on", "am", "dne", "le", "dňa"}},
    {51,
     {"Faktura Korygująca", "Corrective Invoice", "Korrekturrechnung",
      "Opravný daňový doklad", "Facture rectificative", "Opravná faktúra"}},
};

} // namespace
TEST(Dictionary, EveryCellHasAText)
{
    // Walks all 62 by 6 cells, so a term added in one language but forgotten in another is caught
    // even if no other test names it. A failure prints the pair, for example 35/2 for term 35 in
    // German.
    for (int term = 0; term < 62; ++term) {
        for (int language = 0; language < 6; ++language)
            EXPECT_FALSE(dictionaryText(term, language).isEmpty()) << term << "/" << language;
    }
}

TEST(Dictionary, PolishColumnHoldsTheTermsThemselves)
{
    // The array has a fixed size of 62, so an entry dropped from its list would not fail to
    // compile: the last pointers would become null. fromUtf8 turns a null pointer into an empty
    // string, which then differs from the dictionary's text. An entry lost in the middle also
    // shifts the later ones, and the printed term number shows where the mismatch begins.
    for (int term = 0; term < 62; ++term)
        EXPECT_EQ(dictionaryText(term, 0), QString::fromUtf8(s_polishTerms[term])) << term;
}

TEST(Dictionary, RowsInEveryLanguage)
{
    // Position 0 repeats the Polish text that s_polishTerms also holds, so a change to a Polish
    // caption in one of these rows has to be made in both tables.
    for (const auto &row : s_fullRows) {
        for (int language = 0; language < 6; ++language) {
            // The literals hold UTF-8 bytes, so they must be decoded as such; reading them as
            // Latin-1 would split letters such as "ł" into two characters and fail the comparison.
            EXPECT_EQ(dictionaryText(row.term, language), QString::fromUtf8(row.texts[language]))
                    << row.term << "/" << language;
        }
    }
}

TEST(Dictionary, CaptionsOfTheForeignPrintouts)
{
    // Each case names a single cell as term, language and text, for captions where a whole row is
    // not spelled out. Equal texts in two languages are legitimate: term 6 is "Faktura" in Polish
    // and in Czech, and term 23 keeps "PKWiU" in German.
    const struct
    {
        int term;
        int language;
        const char *text;
    } cases[] = {
        {17, 3, "DIČ"},
        {17, 5, "IČ DPH"},
        {3, 3, "Datum uskutečnění zdanitelného plnění"},
        {17, 0, "NIP"},
        {6, 0, "Faktura"},
        {6, 3, "Faktura"},
        {0, 0, "Całkowita waga paczki"},
        {0, 1, "Total weight of the package"},
        {0, 4, "Poids total du colis"},
        {1, 4, "Prix unit. TTC"},
        {2, 4, "Prix unit. HT"},
        {3, 2, "Liefer-/Leistungsdatum"},
        {8, 2, "Zahlungsart und Zahlungsziel"},
        {8, 4, "Mode et échéance de paiement"},
        {12, 3, "Č."},
        {12, 4, "N°"},
        {12, 5, "P. č."},
        {20, 3, "Osoba oprávněná k převzetí faktury"},
        {21, 3, "Osoba oprávněná k vystavení faktury"},
        {20, 5, "Osoba oprávnená prevziať faktúru"},
        {21, 5, "Osoba oprávnená vyhotoviť faktúru"},
        {22, 4, "Je déclare que les informations ci-dessus sont, à ma connaissance, "
                "véridiques et exactes"},
        {22, 5, "Vyhlasujem, že vyššie uvedené údaje sú pravdivé a správne podľa môjho "
                "najlepšieho vedomia"},
        {23, 2, "PKWiU"},
        {25, 1, "Balance due"},
        {35, 2, "Zolltarifnummer"},
        {35, 5, "Kód colného sadzobníka"},
        {37, 2, "MwSt."},
        {40, 4, "Conditions de livraison/informations complémentaires"},
        {41, 4, "Payé"},
        {58, 1, "Difference between the corrected document and the correction"},
        {60, 0, "Wartość faktury po korekcie"},
        {60, 1, "Invoice value after correction"},
        {61, 2, "Bankverbindung"},
        {61, 5, "Bankový účet"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dictionaryText(c.term, c.language), QString::fromUtf8(c.text));
}

TEST(Dictionary, OutsideTheTableGivesAnEmptyText)
{
    // Both indexes are checked at both ends. Valid terms are 0 to 61 and valid languages 0 to 5,
    // so 62 and 6 are the first values too large and -1 the first too small. In each call the
    // other index is valid, so one range check cannot cover for the other.
    EXPECT_EQ(dictionaryText(62, 0), QString());
    EXPECT_EQ(dictionaryText(-1, 0), QString());
    EXPECT_EQ(dictionaryText(0, 6), QString());
    EXPECT_EQ(dictionaryText(0, -1), QString());
}

// Unit of measure, what remains to pay, "of which" and paid in every language.
TEST(Dictionary, CaptionsOfUnitRemainingOfWhichAndPaid)
{
    // The texts stand in the same language order as in s_fullRows, with the index as language
    // number. Czech and Slovak share "MJ" and "Z toho", so equal neighbours here are not a copying
    // slip.
    const struct
    {
        int term;
        const char *texts[6];
    } rows[] = {
        {14, {"Miara", "Unit", "Einheit", "MJ", "Unité", "MJ"}},
        {25, {"Pozostało", "Balance due", "Restbetrag", "Zbývá uhradit", "Reste à payer",
              "Zostáva uhradiť"}},
        {43, {"W tym", "Of which", "Davon", "Z toho", "Dont", "Z toho"}},
        {41, {"Wpłacono", "Paid", "Bezahlt", "Zaplaceno", "Payé", "Zaplatené"}},
    };
    for (const auto &row : rows) {
        for (int language = 0; language < 6; ++language)
            EXPECT_EQ(dictionaryText(row.term, language), QString::fromUtf8(row.texts[language]))
                    << row.term << "/" << language;
    }
}

// A translator reads each language's table top to bottom: every table lists
// every term of the Polish one once, in the same order.
TEST(Dictionary, EveryLanguageTableListsEveryTermOnceInThePolishOrder)
{
    // The expected list is 0, 1, 2 up to 61. Comparing whole lists catches a missing term, a
    // repeated one and two swapped ones alike, which looking up texts by number would not show.
    QList<int> all;
    for (int term = 0; term < 62; ++term)
        all.append(term);
    // Language 0 is included, so the Polish table must itself be in ascending order of term
    // numbers and not merely agree with the others.
    for (int language = 0; language < 6; ++language)
        EXPECT_EQ(dictionaryTerms(language), all) << language;
    // A language past the last one gives an empty list, matching the empty text that
    // dictionaryText returns for it.
    EXPECT_TRUE(dictionaryTerms(6).isEmpty());
}
