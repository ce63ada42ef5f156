#include "dictionary.h"

namespace {

const int s_termCount = 62;
const int s_languageCount = 6;

// Terms by row; columns Polish, English, German, Czech, French, Slovak.
const char *const s_dictionary[s_termCount][s_languageCount] = {
    {   // 0
        "Całkowita waga paczki",
        "Total weight of the package",
        "Gesamtgewicht des Pakets",
        "Celková hmotnost zásilky",
        "Le poids total de l'emballage",
        "Celková hmotnosť zásielky"
    },
    {   // 1
        "Cena brutto",
        "Unit gross price",
        "Brutto-Preis",
        "Cena s DPH",
        "Prix unit. TVA",
        "Cena brutto"
    },
    {   // 2
        "Cena netto",
        "Unit net price",
        "Netto-Preis",
        "Cena bez DPH",
        "Prix unit. HT",
        "Cena netto"
    },
    {   // 3
        "Data dostawy/wykonania usługi",
        "Date of delivery / performance of the service",
        "Verkaufsdatum",
        "Datum prodeje/převzetí",
        "Date de vente",
        "Dátum predaja/služby"
    },
    {   // 4
        "Data i miejsce wystawienia",
        "Date and place of issue",
        "Ausstellungsdatum",
        "Datum a místo vystavení",
        "Date d'émission",
        "Dátum a miesto vystavenia"
    },
    {   // 5
        "Do zapłaty",
        "Total Due",
        "Zu zahlen",
        "K platbě",
        "Total à payer",
        "Platba spolu"
    },
    {   // 6
        "Faktura",
        "Invoice",
        "Rechnung",
        "Faktura",
        "Facture",
        "Faktúra"
    },
    {   // 7
        "Faktura uproszczona",
        "Simplified Invoice",
        "Vereinfachte Rechnung",
        "Zjednodušená faktura",
        "Facture Simplifiée",
        "Zjednodušená faktura"
    },
    {   // 8
        "Forma i termin płatności",
        "Payment by",
        "Form und Datum der Zahlung",
        "Způsob úhrady, Datum splatnosti",
        "Mode, Date de paiement",
        "Spôsob a termín platby"
    },
    {   // 9
        "Ilość",
        "Qty",
        "Anzahl",
        "Počet",
        "Quantité",
        "Množstvo"
    },
    {   // 10
        "Kraj",
        "Country of origin",
        "Land",
        "Země",
        "Pays d'origine",
        "Krajina"
    },
    {   // 11
        "Kwota VAT",
        "VAT amount",
        "Steuerbetrag",
        "Částka DPH",
        "Montant TVA",
        "Suma DPH"
    },
    {   // 12
        "Lp.",
        "No.",
        "Nr.",
        "č.j.",
        "N°",
        "Lp."
    },
    {   // 13
        "Metoda Kasowa",
        "Cash basis",
        "Cash-Basis",
        "Hotovostní základ",
        "Base de trésorerie",
        "Metóda hotovosti"
    },
    {   // 14
        "Miara",
        "Unit",
        "Einheit",
        "Mj.",
        "Unité",
        "Mj."
    },
    {   // 15
        "Nabywca",
        "Purchaser",
        "Erwerber",
        "Odběratel",
        "Acheteur",
        "Kupujúci"
    },
    {   // 16
        "Nazwa towaru / usługi",
        "Name of product / service",
        "Bezeichnung der Ware / Leistung",
        "Název zboží/služby",
        "Désignation produit/service",
        "Názov tovaru/služby"
    },
    {   // 17
        "NIP",
        "VATIN",
        "USt-IdNr.",
        "DIČ: ",
        "Numéro de TVA",
        "DIČ"
    },
    {   // 18
        "Odbiorca",
        "Consignee",
        "Abnehmer",
        "Příjemce",
        "Destinataire",
        "Príjemca"
    },
    {   // 19
        "Odwrotne obciążenie",
        "Reverse charge",
        "Steuerschuldnerschaft des Leistungsempfängers",
        "Přenesení daňové povinnosti",
        "Autoliquidation",
        "Prenesenie daňovej povinnosti"
    },
    {   // 20
        "Osoba upoważniona do odbioru faktury",
        "Person authorized to receive the invoice",
        "Zum Empfang der Rechnung berechtigte Person",
        "Osoba oprávněna pro odběr",
        "Nom et signature de la personne autorisée à la réception de la facture",
        "Osoba oprávnená preberať"
    },
    {   // 21
        "Osoba upoważniona do wystawienia faktury",
        "Person authorized to issue an invoice",
        "Zur Ausstellung der Rechnung berechtigte Person",
        "Osoba oprávněna pro vystaveni",
        "Signature et cachet de la personne habilitée à délivrer la facture",
        "Osoba oprávnená vydať"
    },
    {   // 22
        "Oświadczam, że powyższe informacje są prawdziwe i poprawne zgodnie z moją wiedzą",
        "I declare that the above information is true and correct to the best of my knowledge",
        "Ich erkläre, dass die obigen Informationen wahrheitsgemäß und korrekt nach "
        "bestem Wissen und Gewissen gemacht",
        "Prohlašuji, že výše uvedené údaje jsou pravdivé a správné podle mého nejlepšího vědomí",
        "Je déclare que les informations ci-dessus sont véridiques et exacts au meilleur "
        "de ma connaissance",
        "Vyhlasujem, že vyššie uvedené údaje sú pravdivé a správne podľa môjho najlepšieho vedomia"
    },
    {   // 23
        "PKWiU",
        "PKWiU",
        "PCGS",
        "PKWiU",
        "PKWiU",
        "PKWiU"
    },
    {   // 24
        "Podatek od wartości dodanej (VAT) będzie rozliczony przez nabywcę",
        "Value Added Tax (VAT) will be paid by buyer",
        "Die Mehrwertsteuer (MwSt) wird vom Käufer bezahlt werden",
        "Daň z přidané hodnoty (DPH) odvede odběratel",
        "La taxe sur la valeur ajoutée (TVA) sera acquittée par l'acheteur",
        "Daň z pridanej hodnoty (DPH) odvedie odberateľ"
    },
    {   // 25
        "Pozostało",
        "Balance due",
        "Offen bleibt",
        "Zbývá uhradit",
        "Reste à payer",
        "Zostáva uhradiť"
    },
    {   // 26
        "Procedura marży dla biur podróży",
        "Margin scheme – Travel agents",
        "Sonderregelung für Reisebüros",
        "Zvláštní režim – cestovní kanceláře",
        "Régime particulier – agences de voyages",
        "Osobitná úprava – cestovné kancelárie"
    },
    {   // 27
        "Procedura marży - dzieła sztuki",
        "Margin scheme – Works of art",
        "Differenzbesteuerung – Kunstgegenstände",
        "Zvláštní režim – umělecká díla",
        "Régime particulier – Objets d'art",
        "Úprava zdaňovania prirážky – umelecké diela"
    },
    {   // 28
        "Procedura marży - przedmioty kolekcjonerskie i antyki",
        "Margin scheme – Collector's items and antiques",
        "Differenzbesteuerung – Sammlungsstücke und Antiquitäten",
        "Zvláštní režim – sběratelské předměty a starožitnosti",
        "Régime particulier – Objets de collection et d'antiquité",
        "Úprava zdaňovania prirážky – zberateľské predmety a starožitnosti"
    },
    {   // 29
        "Procedura marży - towary używane",
        "Margin scheme – Second-hand goods",
        "Differenzbesteuerung – Gebrauchtgegenstände",
        "Zvláštní režim – použité zboží",
        "Régime particulier – Biens d'occasion",
        "Úprava zdaňovania prirážky – použitý tovar"
    },
    {   // 30
        "Rabat",
        "Discount",
        "Rabatt",
        "Sleva",
        "Réduction",
        "Zľava"
    },
    {   // 31
        "Razem",
        "Total",
        "Gesamtsumme",
        "Celkem",
        "Total",
        "Spolu"
    },
    {   // 32
        "Samofakturowanie",
        "Self-billing",
        "Gutschrift",
        "Vystaveno zákazníkem",
        "Autofacturation",
        "Vyhotovené odberateľom"
    },
    {   // 33
        "Słownie",
        "In words",
        "In Worten",
        "Částka slovy",
        "Montant en lettres",
        "Suma slovom"
    },
    {   // 34
        "Sprzedawca",
        "Vendor",
        "Verkäufer",
        "Prodejce",
        "Vendeur",
        "Predávajúci"
    },
    {   // 35
        "Taryfa celna",
        "Customs Commodity code",
        "Zolltarif",
        "Kód zboží",
        "Code des marchandises",
        "Kód colný sadzobník"
    },
    {   // 36
        "uwagi",
        "remarks",
        "kommentare",
        "poznámky",
        "commentaires",
        "poznámky"
    },
    {   // 37
        "VAT",
        "VAT",
        "Steuer",
        "Sazba DPH",
        "TVA",
        "DPH"
    },
    {   // 38
        "Wartość brutto",
        "Gross value",
        "Bruttobetrag",
        "Částka s DPH",
        "Total TTC",
        "Suma brutto"
    },
    {   // 39
        "Wartość netto",
        "Net value",
        "Nettowert",
        "Částka bez DPH",
        "Montant HT",
        "Suma netto"
    },
    {   // 40
        "Warunki dostawy/dodatkowe informacje",
        "Delivery terms/additional information",
        "Lieferbedingungen / weitere Informationen",
        "Dodací podmínky / dodatečné informace",
        "Conditions de livraison/des informations supplémentaires",
        "Dodacie podmienky / dodatočné informácie"
    },
    {   // 41
        "Wpłacono",
        "Paid",
        "Bezahlt",
        "Zaplaceno",
        "Payé",
        "Zaplatené"
    },
    {   // 42
        "w dniu dostawy",
        "the delivery date",
        "nach Erhalt",
        "v den dodání",
        "le jour de la livraison",
        "dňom doručenia"
    },
    {   // 43
        "W tym",
        "Of which",
        "Inklusive",
        "Včetně",
        "Dont",
        "V tom"
    },
    {   // 44
        "zgodnie z umową",
        "according the contract",
        "Übereinstimmung mit dem Vertrag",
        "podle smlouvy",
        "en conformité avec le contrat",
        "podľa zmluvy"
    },
    {   // 45
        "Zlecenie",
        "Order no.",
        "Bestellnummer",
        "Číslo objednávky",
        "N° de commande",
        "Číslo objednávky"
    },
    {   // 46
        "Numer dowodu osobistego",
        "Number of the identity card",
        "Nummer des Personalausweises",
        "Číslo občanského průkazu",
        "Numéro d'identification personnel",
        "Číslo občianskeho preukazu"
    },
    {   // 47
        "wydany przez",
        "issued by",
        "ausgegeben durch",
        "vydaný",
        "délivré par",
        "vydaný"
    },
    {   // 48
        "dnia",
        "on",
        "an Tag",
        "dne",
        "le",
        "dňa"
    },
    {   // 49
        "Ulica",
        "Street",
        "Strasse",
        "Ulice",
        "Rue",
        "Ulica"
    },
    {   // 50
        "Miejscowość",
        "City",
        "Stadt",
        "Obec",
        "Ville",
        "Obec"
    },
    {   // 51
        "Faktura Korygująca",
        "Corrective Invoice",
        "Korrekturrechnung",
        "Opravný daňový doklad",
        "Facture - Correction",
        "Opravná faktúra"
    },
    {   // 52
        "Numer dokumentu korygowanego",
        "Corrected document",
        "Korrigiertes Dokument",
        "Opravovaný doklad",
        "Document corrigé",
        "Opravovaný doklad"
    },
    {   // 53
        "Data dokumentu korygowanego",
        "Date of corrected document",
        "Datum des korrigierten Dokuments",
        "Datum opravovaného dokladu",
        "Date du document corrigé",
        "Dátum opravovaného dokladu"
    },
    {   // 54
        "Kwoty po przeliczeniu",
        "Converted amounts",
        "Umgerechnete Beträge",
        "Částky po přepočtu",
        "Montants convertis",
        "Sumy po prepočte"
    },
    {   // 55
        "Przyczyna korekty",
        "Reason for correction",
        "Grund für die Korrektur",
        "Důvod opravy",
        "Motif de la correction",
        "Dôvod opravy"
    },
    {   // 56
        "Po korekcie",
        "After correction",
        "Nach der Korrektur",
        "Po opravě",
        "Après correction",
        "Po oprave"
    },
    {   // 57
        "Przed korektą",
        "Before correction",
        "Vor der Korrektur",
        "Před opravou",
        "Avant correction",
        "Pred opravou"
    },
    {   // 58
        "Różnica między dokumentem korygowanym a korektą",
        "The difference between the corrected document and the correction",
        "Der Unterschied zwischen dem korrigierten Dokument und der Korrektur",
        "Rozdíl mezi opravovaným dokladem a opravou",
        "La différence entre le document corrigé et la correction",
        "Rozdiel medzi opravovaným dokladom a opravou"
    },
    {   // 59
        "Wartość faktury przed korektą",
        "Invoice value before correction",
        "Rechnungsbetrag vor der Korrektur",
        "Hodnota faktury před opravou",
        "Montant de la facture avant correction",
        "Hodnota faktúry pred opravou"
    },
    {   // 60
        "Wartość faktury po korekcie",
        "Invoice value after correction",
        "Rechnungsbetrag nach der Korrektur",
        "Hodnota faktury po opravě",
        "Valeur de la facture après correction",
        "Hodnota faktúry po oprave"
    },
    {   // 61
        "Konto",
        "Bank account",
        "Kontonummer",
        "Bankovní účet",
        "Compte en banque",
        "Bankový účet"
    },
};

} // namespace

QString dictionaryText(int term, int language)
{
    if (term < 0 || term >= s_termCount || language < 0 || language >= s_languageCount)
        return QString();
    return QString::fromUtf8(s_dictionary[term][language]);
}
