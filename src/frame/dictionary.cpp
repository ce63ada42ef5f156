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
        "Váha zboží v librách",
        "Le poids total de l'emballage",
        "Zásielka hmotnosť"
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
        "Zu Zahlen",
        "K platbě",
        "Total a payer",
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
        "Země"
    },
    {   // 11
        "Kwota VAT",
        "VAT amount",
        "Steuerwert",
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
        "Amount",
        "Zeichen",
        "Mj.",
        "L'unité",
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
        "Names des Produkts",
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
        "Příjemcee",
        "Destinataire",
        "Príjemcu"
    },
    {   // 19
        "Odwrotne obciążenie",
        "Reverse charge",
        "Reverse-Ladung",
        "Reverse charge",
        "Autoliquidation",
        "Prenesenie daňovej povinnosti"
    },
    {   // 20
        "Osoba upoważniona do odbioru faktury",
        "Person authorized to receive the invoice",
        "den Namen und die Unterschrift einer Person erlaubt, die Rechnung zu akzeptieren",
        "Osoba oprávněna pro odběr",
        "Nom et signature de la personne autorisée a la réception de la facture",
        "Osoba oprávnená preberať"
    },
    {   // 21
        "Osoba upoważniona do wystawienia faktury",
        "Person authorized to issue an invoice",
        "den Namen und die Unterschrift des eine Person berechtigt, die Rechnung ausstellen",
        "Osoba oprávněna pro vystaveni",
        "Signature et cachet de la personne habilitée a délivrer la facture",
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
        "Daň z přidané hodnoty (DPH) bude zaplacena podle odběratelem",
        "Taxe sur la valeur ajoutée (TVA) sera payé par l'acheteur",
        "Daň z přidané hodnoty (DPH) budete hradí podľa kupujúci"
    },
    {   // 25
        "Pozostało",
        "Left",
        "Offen bleibt",
        "Levý",
        "Gauche",
        "Levý"
    },
    {   // 26
        "Procedura marży dla biur podróży",
        "The margin scheme for travel agents",
        "Die Differenzbesteuerung für Reisebüros",
        "Zvláštní režim pro cestovní kanceláře",
        "Le régime de la marge pour les agents de voyages",
        "Zvláštní režim pro cestovní kanceláře"
    },
    {   // 27
        "Procedura marży - dzieła sztuki",
        "The margin scheme - works of art",
        "Die Differenzbesteuerung - Kunstwerke",
        "Režim ziskové přirážky - umělecká díla",
        "Le régime de la marge - des oeuvres d'art",
        "Režim ziskové přirážky - umělecká díla"
    },
    {   // 28
        "Procedura marży - przedmioty kolekcjonerskie i antyki",
        "The margin scheme - collectors items and antiques",
        "Die Differenzbesteuerung - Sammlungsstücke und Antiquitäten",
        "Položky Režim zdanění ziskové přirážky, sběratelské předměty a starožitnosti",
        "D'antiquité et de la marge régime collecteurs d'",
        "Položky Režim zdanění ziskové přirážky, sběratelské předměty a starožitnosti"
    },
    {   // 29
        "Procedura marży - towary używane",
        "The margin scheme - second-hand goods",
        "Die Differenzbesteuerung - Second-Hand-Waren",
        "Režim ziskové přirážky - použité zboží",
        "Le régime de la marge - biens d'occasion",
        "Režim ziskové přirážky - použité zboží"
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
        "Self-Billing",
        "Self-Billing",
        "Auto-facturation",
        "Self-Billing"
    },
    {   // 33
        "Słownie",
        "In words",
        "In worten",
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
        "Bezahlt worden",
        "Byla vyplacena",
        "été payé",
        "Byla vyplacena"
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
        "In it",
        "Inklusive",
        "Včetně",
        "Dans ce",
        "V to"
    },
    {   // 44
        "zgodnie z umową",
        "according the contract",
        "Übereinstimmung mit dem Vertrag",
        "podľa objednávky",
        "en conformité avec le contrat",
        "podle dohody"
    },
    {   // 45
        "Zlecenie",
        "Order nr.",
        "Bestellnummer",
        "Číslo objednávky",
        "Nr. de commande",
        "Číslo objednávky"
    },
    {   // 46
        "Numer dowodu osobistego",
        "Number of the identity card",
        "Nummer des Personalausweises",
        "Osobné identifikačné číslo",
        "Numéro d'identification personnel",
        "Osobní identifikační číslo"
    },
    {   // 47
        "wydany przez",
        "issued by",
        "ausgegeben durch",
        "prepustený",
        "publié par",
        "propuštěn"
    },
    {   // 48
        "dnia",
        "with date",
        "an Tag",
        "v deň",
        "le jour de la",
        "v den"
    },
    {   // 49
        "Ulica",
        "Street",
        "Strasse",
        "Ulice",
        "Rue",
        "Ulice"
    },
    {   // 50
        "Miejscowość",
        "City",
        "Stadt",
        "Miesto",
        "Ville",
        "Místo"
    },
    {   // 51
        "Faktura Korygująca",
        "Corrective Invoice",
        "Korrekturrechnung",
        "Faktúra - Oprava",
        "Facture - Correction",
        "Faktura - Oprava"
    },
    {   // 52
        "Numer dokumentu korygowanego",
        "Corrected document",
        "Document korrigiert",
        "Dokument opraveno",
        "Document corrigé",
        "Dokument opraveno"
    },
    {   // 53
        "Data dokumentu korygowanego",
        "Date of corrected document",
        "Belegdatum korrigiert",
        "Dátum dokumentu opraveny",
        "Date du document corrigé",
        "Datum dokumentu opraveny"
    },
    {   // 54
        "Kwoty po przeliczeniu",
        "Amounts restated",
        "Beträge angepasst",
        "Přepracované sumy",
        "Montants retraités",
        "Přepracované částky"
    },
    {   // 55
        "Przyczyna korekty",
        "Reason for correction",
        "Grund für die Korrektur",
        "Důvod k nápravě",
        "Raison pour la correction",
        "Důvod k nápravě"
    },
    {   // 56
        "Po korekcie",
        "After correction",
        "Nach der Korrektur",
        "Po oprave",
        "Apres correction",
        "Po úpravě"
    },
    {   // 57
        "Przed korektą",
        "Before correction",
        "Vor der Korrektur",
        "Pred opravou",
        "Avant de correction",
        "Před opravou"
    },
    {   // 58
        "Różnica między dokumentem korygowanym a korektą",
        "The difference between the corrected document and the correction",
        "Der Unterschied zwischen korrigiert Document und die Korrektur",
        "Rozdiel medzi opravené a korekčného dokumente",
        "La différence entre le document corrigé et la correction",
        "Rozdíl mezi opraveny a odstranění dokumentu"
    },
    {   // 59
        "Wartość faktury przed korektą",
        "Invoice value before correction",
        "Rechnungsbetrag vor der Korrektur",
        "Faktura hodnota pred opravou",
        "Montant de la facture avant correction",
        "Faktura hodnota před opravou"
    },
    {   // 60
        "Wartość faktury po korekcie",
        "Invoice value after correction",
        "Rechnungsbetrag nach der Korrektur",
        "Faktura hodnota po oprave",
        "Valeur de la facture apres correction",
        "Faktura hodnota po úpravě"
    },
    {   // 61
        "Konto",
        "Bank account",
        "Kontonummer",
        "Bankový účet",
        "Compte en banque",
        "Bankovní účet"
    },
};

} // namespace

QString dictionaryText(int term, int language)
{
    if (term < 0 || term >= s_termCount || language < 0 || language >= s_languageCount)
        return QString();
    return QString::fromUtf8(s_dictionary[term][language]);
}
