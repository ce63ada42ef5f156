/*
 * Gives the fixed texts of an invoice by term number and language number. The texts stand in one
 * table per language, and s_tables gives each table its number: 0 Polish, 1 English, 2 German, 3
 * Czech, 4 French, 5 Slovak. dictionaryText reads them through an array that lookup fills once
 * from the tables, while dictionaryTerms walks a table itself to list its term numbers. Both give
 * an empty answer for a language outside that range. A new term needs a row in each table and a
 * higher s_termCount.
 */
#include "dictionary.h"

#include <array>

namespace {

// The highest term number plus one, as the tables run from 0 to 61. lookup skips a row numbered 62
// or more and dictionaryText answers it with an empty text, so a new term stays invisible until
// this count grows with it.
const int s_termCount = 62;
// Sizes both s_tables and the lookup array. With more tables than this the code does not compile;
// with fewer, the entries left over hold null pointers and read as languages without terms.
const int s_languageCount = 6;

// One row of a language table. The number and not the place of the row decides which text a caller
// gets; the place shows only in the order that dictionaryTerms returns.
struct Term
{
    int term;
    // UTF-8 bytes of a string literal. Literals last as long as the program, so lookup can keep
    // the bare pointers without copying or freeing anything.
    const char *text;
};

// One table per print language, the terms in the order of the Polish one.
// Each text says what the Polish one says, in the words an invoice of that
// country uses; the VAT notes (terms 13, 19, 26 to 29 and 32) are the mentions
// of the EU VAT directive's version in that language.

const Term s_polish[] = {
    {0, "Całkowita waga paczki"},
    {1, "Cena brutto"},
    {2, "Cena netto"},
    {3, "Data dostawy/wykonania usługi"},
    {4, "Data i miejsce wystawienia"},
    {5, "Do zapłaty"},
    {6, "Faktura"},
    {7, "Faktura uproszczona"},
    {8, "Forma i termin płatności"},
    {9, "Ilość"},
    {10, "Kraj"},
    {11, "Kwota VAT"},
    {12, "Lp."},
    {13, "Metoda Kasowa"},
    {14, "Miara"},
    {15, "Nabywca"},
    {16, "Nazwa towaru / usługi"},
    {17, "NIP"},
    {18, "Odbiorca"},
    {19, "Odwrotne obciążenie"},
    {20, "Osoba upoważniona do odbioru faktury"},
    {21, "Osoba upoważniona do wystawienia faktury"},
    {22, "Oświadczam, że powyższe informacje są prawdziwe i poprawne zgodnie z moją wiedzą"},
    {23, "PKWiU"},
    {24, "Podatek od wartości dodanej (VAT) będzie rozliczony przez nabywcę"},
    {25, "Pozostało"},
    {26, "Procedura marży dla biur podróży"},
    {27, "Procedura marży - dzieła sztuki"},
    {28, "Procedura marży - przedmioty kolekcjonerskie i antyki"},
    {29, "Procedura marży - towary używane"},
    {30, "Rabat"},
    {31, "Razem"},
    {32, "Samofakturowanie"},
    {33, "Słownie"},
    {34, "Sprzedawca"},
    {35, "Taryfa celna"},
    {36, "uwagi"},
    {37, "VAT"},
    {38, "Wartość brutto"},
    {39, "Wartość netto"},
    {40, "Warunki dostawy/dodatkowe informacje"},
    {41, "Wpłacono"},
    {42, "w dniu dostawy"},
    {43, "W tym"},
    {44, "zgodnie z umową"},
    {45, "Zlecenie"},
    {46, "Numer dowodu osobistego"},
    {47, "wydany przez"},
    {48, "dnia"},
    {49, "Ulica"},
    {50, "Miejscowość"},
    {51, "Faktura Korygująca"},
    {52, "Numer dokumentu korygowanego"},
    {53, "Data dokumentu korygowanego"},
    {54, "Kwoty po przeliczeniu"},
    {55, "Przyczyna korekty"},
    {56, "Po korekcie"},
    {57, "Przed korektą"},
    {58, "Różnica między dokumentem korygowanym a korektą"},
    {59, "Wartość faktury przed korektą"},
    {60, "Wartość faktury po korekcie"},
    {61, "Konto"},
};

// Term 22 is one text written as two literals, which the compiler joins; the space that ends the
// first part keeps "my" and "knowledge" apart. Terms 26 to 29 contain a dash that takes three
// bytes in UTF-8, so the length in bytes is not the number of characters.
const Term s_english[] = {
    {0, "Total weight of the package"},
    {1, "Gross unit price"},
    {2, "Net unit price"},
    {3, "Date of delivery / performance of the service"},
    {4, "Date and place of issue"},
    {5, "Total Due"},
    {6, "Invoice"},
    {7, "Simplified Invoice"},
    {8, "Payment method and term"},
    {9, "Qty"},
    {10, "Country of origin"},
    {11, "VAT amount"},
    {12, "No."},
    {13, "Cash accounting"},
    {14, "Unit"},
    {15, "Purchaser"},
    {16, "Description of goods / services"},
    {17, "VATIN"},
    {18, "Consignee"},
    {19, "Reverse charge"},
    {20, "Person authorized to receive the invoice"},
    {21, "Person authorized to issue the invoice"},
    {22, "I declare that the above information is true and correct to the best of my "
         "knowledge"},
    {23, "PKWiU"},
    {24, "Value added tax (VAT) will be accounted for by the purchaser"},
    {25, "Balance due"},
    {26, "Margin scheme – Travel agents"},
    {27, "Margin scheme – Works of art"},
    {28, "Margin scheme – Collector's items and antiques"},
    {29, "Margin scheme – Second-hand goods"},
    {30, "Discount"},
    {31, "Total"},
    {32, "Self-billing"},
    {33, "In words"},
    {34, "Seller"},
    {35, "Customs tariff code"},
    {36, "remarks"},
    {37, "VAT"},
    {38, "Gross amount"},
    {39, "Net amount"},
    {40, "Delivery terms/additional information"},
    {41, "Paid"},
    {42, "on delivery"},
    {43, "Of which"},
    {44, "according to the contract"},
    {45, "Order no."},
    {46, "Identity card number"},
    {47, "issued by"},
    {48, "on"},
    {49, "Street"},
    {50, "City"},
    {51, "Corrective Invoice"},
    {52, "Corrected document no."},
    {53, "Date of the corrected document"},
    {54, "Converted amounts"},
    {55, "Reason for correction"},
    {56, "After correction"},
    {57, "Before correction"},
    {58, "Difference between the corrected document and the correction"},
    {59, "Invoice value before correction"},
    {60, "Invoice value after correction"},
    {61, "Bank account"},
};

// Terms 10, 17, 49 and 50 also label the address lines of the German invoice
// ("Land: ", "Straße: ").
const Term s_german[] = {
    {0, "Gesamtgewicht der Sendung"},
    {1, "Bruttopreis"},
    {2, "Nettopreis"},
    {3, "Liefer-/Leistungsdatum"},
    {4, "Ausstellungsdatum und -ort"},
    {5, "Zu zahlen"},
    {6, "Rechnung"},
    {7, "Vereinfachte Rechnung"},
    {8, "Zahlungsart und Zahlungsziel"},
    {9, "Menge"},
    {10, "Land"},
    {11, "Steuerbetrag"},
    {12, "Pos."},
    {13, "Besteuerung nach vereinnahmten Entgelten"},
    {14, "Einheit"},
    {15, "Käufer"},
    {16, "Bezeichnung der Ware / Leistung"},
    {17, "USt-IdNr."},
    {18, "Empfänger"},
    {19, "Steuerschuldnerschaft des Leistungsempfängers"},
    {20, "Zum Empfang der Rechnung berechtigte Person"},
    {21, "Zur Ausstellung der Rechnung berechtigte Person"},
    {22, "Ich erkläre, dass die obigen Angaben nach bestem Wissen wahr und richtig sind"},
    {23, "PKWiU"},
    {24, "Die Mehrwertsteuer (MwSt.) schuldet der Leistungsempfänger"},
    {25, "Restbetrag"},
    {26, "Sonderregelung für Reisebüros"},
    {27, "Kunstgegenstände/Sonderregelung"},
    {28, "Sammlungsstücke und Antiquitäten/Sonderregelung"},
    {29, "Gebrauchtgegenstände/Sonderregelung"},
    {30, "Rabatt"},
    {31, "Gesamt"},
    {32, "Gutschrift"},
    {33, "In Worten"},
    {34, "Verkäufer"},
    {35, "Zolltarifnummer"},
    {36, "Bemerkungen"},
    {37, "MwSt."},
    {38, "Bruttobetrag"},
    {39, "Nettobetrag"},
    {40, "Lieferbedingungen / weitere Informationen"},
    {41, "Bezahlt"},
    {42, "bei Lieferung"},
    {43, "Davon"},
    {44, "gemäß Vertrag"},
    {45, "Bestellnummer"},
    {46, "Personalausweisnummer"},
    {47, "ausgestellt von"},
    {48, "am"},
    {49, "Straße"},
    {50, "Ort"},
    {51, "Korrekturrechnung"},
    {52, "Nummer des korrigierten Dokuments"},
    {53, "Datum des korrigierten Dokuments"},
    {54, "Umgerechnete Beträge"},
    {55, "Grund für die Korrektur"},
    {56, "Nach der Korrektur"},
    {57, "Vor der Korrektur"},
    {58, "Unterschied zwischen dem korrigierten Dokument und der Korrektur"},
    {59, "Rechnungsbetrag vor der Korrektur"},
    {60, "Rechnungsbetrag nach der Korrektur"},
    {61, "Bankverbindung"},
};

// Here the two VAT labels differ in more than a word's form: term 11 is the amount ("Částka DPH")
// and term 37 the rate ("Sazba DPH"). Gross and net are told apart by "s DPH" (with VAT, terms 1
// and 38) and "bez DPH" (without VAT, terms 2 and 39), so a change to one of a pair should keep to
// the same wording.
const Term s_czech[] = {
    {0, "Celková hmotnost zásilky"},
    {1, "Cena s DPH"},
    {2, "Cena bez DPH"},
    {3, "Datum uskutečnění zdanitelného plnění"},
    {4, "Datum a místo vystavení"},
    {5, "K úhradě"},
    {6, "Faktura"},
    {7, "Zjednodušený daňový doklad"},
    {8, "Způsob a termín úhrady"},
    {9, "Množství"},
    {10, "Země"},
    {11, "Částka DPH"},
    {12, "Č."},
    {13, "Režim hotovostního účetnictví"},
    {14, "MJ"},
    {15, "Odběratel"},
    {16, "Název zboží/služby"},
    {17, "DIČ"},
    {18, "Příjemce"},
    {19, "daň odvede zákazník"},
    {20, "Osoba oprávněná k převzetí faktury"},
    {21, "Osoba oprávněná k vystavení faktury"},
    {22, "Prohlašuji, že výše uvedené údaje jsou pravdivé a správné podle mého "
         "nejlepšího vědomí"},
    {23, "PKWiU"},
    {24, "Daň z přidané hodnoty (DPH) odvede odběratel"},
    {25, "Zbývá uhradit"},
    {26, "zvláštní režim – cestovní kanceláře"},
    {27, "zvláštní režim – umělecká díla"},
    {28, "zvláštní režim – sběratelské předměty a starožitnosti"},
    {29, "zvláštní režim – použité zboží"},
    {30, "Sleva"},
    {31, "Celkem"},
    {32, "vystaveno zákazníkem"},
    {33, "Částka slovy"},
    {34, "Dodavatel"},
    {35, "Kód celního sazebníku"},
    {36, "poznámky"},
    {37, "Sazba DPH"},
    {38, "Částka s DPH"},
    {39, "Částka bez DPH"},
    {40, "Dodací podmínky/doplňující informace"},
    {41, "Zaplaceno"},
    {42, "v den dodání"},
    {43, "Z toho"},
    {44, "podle smlouvy"},
    {45, "Číslo objednávky"},
    {46, "Číslo občanského průkazu"},
    {47, "vydal"},
    {48, "dne"},
    {49, "Ulice"},
    {50, "Obec"},
    {51, "Opravný daňový doklad"},
    {52, "Číslo opravovaného dokladu"},
    {53, "Datum opravovaného dokladu"},
    {54, "Částky po přepočtu"},
    {55, "Důvod opravy"},
    {56, "Po opravě"},
    {57, "Před opravou"},
    {58, "Rozdíl mezi opravovaným dokladem a opravou"},
    {59, "Hodnota faktury před opravou"},
    {60, "Hodnota faktury po opravě"},
    {61, "Bankovní účet"},
};

// Gross and net hang on two short marks: TTC, tax included, in terms 1 and 38, and HT, before tax,
// in terms 2 and 39. Mixing them up would turn the meaning of a price column around. Term 22 is
// again split in two, with the joining space at the end of the first part.
const Term s_french[] = {
    {0, "Poids total du colis"},
    {1, "Prix unit. TTC"},
    {2, "Prix unit. HT"},
    {3, "Date de livraison/prestation"},
    {4, "Date et lieu d'émission"},
    {5, "Total à payer"},
    {6, "Facture"},
    {7, "Facture simplifiée"},
    {8, "Mode et échéance de paiement"},
    {9, "Quantité"},
    {10, "Pays d'origine"},
    {11, "Montant TVA"},
    {12, "N°"},
    {13, "Comptabilité d'encaissement"},
    {14, "Unité"},
    {15, "Acheteur"},
    {16, "Désignation des produits/services"},
    {17, "Numéro de TVA"},
    {18, "Destinataire"},
    {19, "Autoliquidation"},
    {20, "Personne habilitée à recevoir la facture"},
    {21, "Personne habilitée à émettre la facture"},
    {22, "Je déclare que les informations ci-dessus sont, à ma connaissance, "
         "véridiques et exactes"},
    {23, "PKWiU"},
    {24, "La taxe sur la valeur ajoutée (TVA) sera acquittée par l'acheteur"},
    {25, "Reste à payer"},
    {26, "Régime particulier – agences de voyages"},
    {27, "Régime particulier – Objets d'art"},
    {28, "Régime particulier – Objets de collection et d'antiquité"},
    {29, "Régime particulier – Biens d'occasion"},
    {30, "Remise"},
    {31, "Total"},
    {32, "Autofacturation"},
    {33, "Montant en lettres"},
    {34, "Vendeur"},
    {35, "Code douanier"},
    {36, "remarques"},
    {37, "TVA"},
    {38, "Montant TTC"},
    {39, "Montant HT"},
    {40, "Conditions de livraison/informations complémentaires"},
    {41, "Payé"},
    {42, "à la livraison"},
    {43, "Dont"},
    {44, "conformément au contrat"},
    {45, "N° de commande"},
    {46, "Numéro de la carte d'identité"},
    {47, "délivrée par"},
    {48, "le"},
    {49, "Rue"},
    {50, "Ville"},
    {51, "Facture rectificative"},
    {52, "N° du document rectifié"},
    {53, "Date du document rectifié"},
    {54, "Montants convertis"},
    {55, "Motif de la rectification"},
    {56, "Après rectification"},
    {57, "Avant rectification"},
    {58, "Différence entre le document rectifié et la rectification"},
    {59, "Montant de la facture avant rectification"},
    {60, "Montant de la facture après rectification"},
    {61, "Compte bancaire"},
};

// Close to the Czech table but not interchangeable with it: term 5 is "K úhrade" here and "K
// úhradě" there, and term 17 is "IČ DPH" against "DIČ". The length of a term also varies greatly
// between languages: term 13 has 13 characters in Polish and is a whole phrase here, so a layout
// cannot count on the Polish width.
const Term s_slovak[] = {
    {0, "Celková hmotnosť zásielky"},
    {1, "Cena s DPH"},
    {2, "Cena bez DPH"},
    {3, "Dátum dodania/poskytnutia služby"},
    {4, "Dátum a miesto vyhotovenia"},
    {5, "K úhrade"},
    {6, "Faktúra"},
    {7, "Zjednodušená faktúra"},
    {8, "Spôsob a termín úhrady"},
    {9, "Množstvo"},
    {10, "Krajina"},
    {11, "Suma DPH"},
    {12, "P. č."},
    {13, "Osobitná úprava uplatňovania dane na základe prijatia platby"},
    {14, "MJ"},
    {15, "Odberateľ"},
    {16, "Názov tovaru/služby"},
    {17, "IČ DPH"},
    {18, "Príjemca"},
    {19, "prenesenie daňovej povinnosti"},
    {20, "Osoba oprávnená prevziať faktúru"},
    {21, "Osoba oprávnená vyhotoviť faktúru"},
    {22, "Vyhlasujem, že vyššie uvedené údaje sú pravdivé a správne podľa môjho "
         "najlepšieho vedomia"},
    {23, "PKWiU"},
    {24, "Daň z pridanej hodnoty (DPH) odvedie odberateľ"},
    {25, "Zostáva uhradiť"},
    {26, "úprava zdaňovania prirážky – cestovné kancelárie"},
    {27, "úprava zdaňovania prirážky – umelecké diela"},
    {28, "úprava zdaňovania prirážky – zberateľské predmety a starožitnosti"},
    {29, "úprava zdaňovania prirážky – použitý tovar"},
    {30, "Zľava"},
    {31, "Spolu"},
    {32, "vyhotovenie faktúry odberateľom"},
    {33, "Suma slovom"},
    {34, "Dodávateľ"},
    {35, "Kód colného sadzobníka"},
    {36, "poznámky"},
    {37, "DPH"},
    {38, "Suma s DPH"},
    {39, "Suma bez DPH"},
    {40, "Dodacie podmienky/doplňujúce informácie"},
    {41, "Zaplatené"},
    {42, "v deň dodania"},
    {43, "Z toho"},
    {44, "podľa zmluvy"},
    {45, "Číslo objednávky"},
    {46, "Číslo občianskeho preukazu"},
    {47, "vydal"},
    {48, "dňa"},
    {49, "Ulica"},
    {50, "Obec"},
    {51, "Opravná faktúra"},
    {52, "Číslo opravovaného dokladu"},
    {53, "Dátum opravovaného dokladu"},
    {54, "Sumy po prepočte"},
    {55, "Dôvod opravy"},
    {56, "Po oprave"},
    {57, "Pred opravou"},
    {58, "Rozdiel medzi opravovaným dokladom a opravou"},
    {59, "Hodnota faktúry pred opravou"},
    {60, "Hodnota faktúry po oprave"},
    {61, "Bankový účet"},
};

// The bounds of one language table. The tables are plain arrays that could differ in length, and
// this gives them one common type so that s_tables can hold them side by side.
struct LanguageTable
{
    const Term *begin;
    // One past the last row: the loops stop when they reach it and do not read it.
    const Term *end;
};

// Columns in the order of the print-language codes.
template <std::size_t N>
constexpr LanguageTable table(const Term (&terms)[N])
{
    // N comes from the array's own type, so the end follows when rows are added or removed and no
    // length has to be kept by hand. The parameter must stay a reference to an array, as a plain
    // pointer would lose N.
    return {terms, terms + N};
}

// The position in this list is the language number that callers pass in. Swapping two entries
// would still compile, but each of the two languages would then print the other's texts; a new
// language belongs at the end, together with a higher s_languageCount.
const LanguageTable s_tables[s_languageCount] = {
    table(s_polish), table(s_english), table(s_german),
    table(s_czech),  table(s_french),  table(s_slovak),
};

// The texts by term and language, looked up once.
using Lookup = std::array<std::array<const char *, s_termCount>, s_languageCount>;

// Turns the tables into an array indexed by language first and term second, so that finding a text
// takes two index steps and no search through the rows.
const Lookup &lookup()
{
    // A local static is filled on the first call and only then; the language guarantees that this
    // also holds when several threads make that first call together. Later calls go straight to
    // the finished array.
    static const Lookup texts = [] {
        // The empty braces set every pointer to null. A term that has no row in a language keeps
        // that null, which dictionaryText tests for.
        Lookup filled{};
        for (int language = 0; language < s_languageCount; ++language) {
            const LanguageTable &t = s_tables[language];
            // Rows are taken in table order, so if a number stood twice in a table the later text
            // would win here, while dictionaryTerms would list the number twice.
            for (const Term *term = t.begin; term != t.end; ++term) {
                // Keeps a row with a number outside the array from writing past its bounds; such a
                // row is passed over without a message.
                if (term->term >= 0 && term->term < s_termCount)
                    filled[language][term->term] = term->text;
            }
        }
        return filled;
    }();
    return texts;
}

} // namespace

// The term comes first in the call but second in the array: dictionaryText(5, 2) reads row 5 of
// the German table and gives "Zu zahlen".
QString dictionaryText(int term, int language)
{
    // Tested before the array is touched, because the index operator of std::array does not check
    // its bounds.
    if (term < 0 || term >= s_termCount || language < 0 || language >= s_languageCount)
        return QString();
    const char *text = lookup()[language][term];
    // The texts hold letters beyond ASCII, so they must be decoded as UTF-8. A term without a row
    // gives the same empty text as a number out of range, and a caller cannot tell the two apart.
    return text ? QString::fromUtf8(text) : QString();
}

// Reads the table and not the lookup array, so the numbers come in the order of the rows, and a
// row that lookup skips would still be listed.
QList<int> dictionaryTerms(int language)
{
    QList<int> terms;
    // An unknown language gives an empty list, as s_tables has no entry to read for it.
    if (language < 0 || language >= s_languageCount)
        return terms;
    const LanguageTable &t = s_tables[language];
    for (const Term *term = t.begin; term != t.end; ++term)
        terms.append(term->term);
    return terms;
}
