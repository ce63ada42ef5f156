/*
 * Checks the wording of printed invoices against tables of expected and forbidden texts. Each case
 * starts a new document, picks its kind, country or language and payment form, prints it and reads
 * the PDF back through the external pdftotext program. The text is then searched for the phrases
 * of that case and, in most checks, for wrong ones that must be absent. Old PDFs are removed just
 * before printing, because the reading step accepts exactly one matching file. The language
 * constants are shared by the tests and compared by address.
 */
#include "issuingwindowfixture.h"

#include <issuing/controller/kindlayout.h>
#include <registers/ui/registergrid.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>

namespace {

// What a foreign reader finds on the invoices of the invoicing edition issued
// from the issuing tab: payment forms, VAT procedure notes and captions in the
// words of the print language, and none of the texts that once said something
// else than the Polish ones.

// The text of a PDF in the order it was drawn, every run of blanks and line
// breaks as one blank: a caption wrapped in its cell reads as one phrase.
QString drawnText(const QString &path)
{
    // Standard input is tied to the null device so that the tool can never wait for input. With
    // -raw it keeps the order of drawing, and the final dash sends the text to standard output
    // instead of a file.
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    // A tool that is absent, runs over 30 seconds or ends with an error gives an empty text.
    // expectAll fails on that, but expectNone passes, so a check for forbidden texts needs an
    // expected one beside it.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    // A compound broken at its hyphen ("contre-|remboursement") reads whole.
    static const QRegularExpression hyphenBreak(QStringLiteral("(\\w)- (\\w)"));
    // The blanks are merged first, so a line break after a hyphen has become "- " by the time the
    // pattern runs: "contre- remboursement" turns into "contre-remboursement". A dash between two
    // phrases, as in "kompensata - set-off", has a blank before it and is left alone.
    return QString::fromUtf8(process.readAllStandardOutput())
            .simplified()
            .replace(hyphenBreak, QStringLiteral("\\1-\\2"));
}

// What one print language must and must not show on an invoice. The lists do not own their texts:
// the arrays behind them live as long as the constant because they are written directly in its
// initializer, so do not fill them from a temporary list later. Cases point to these constants,
// and a copy would not compare equal to the original.
struct Language
{
    // The entry of the language combo, spelled exactly as the combo shows it in Polish.
    const char *choice;
    // The caption of the exemption's basis beside the Polish one.
    const char *exemption;
    // Texts every invoice in the language prints.
    std::initializer_list<const char *> captions;
    // Texts that say something else than the Polish ones; never printed.
    std::initializer_list<const char *> wrong;
};

// All searches are by substring and respect case, so a forbidden text must not be part of any
// correct phrase in the same document. "compensation" can be forbidden here because the English
// set-off does not contain it; the French constant cannot list it, since there it is the right
// word.
const Language s_english = {
    "angielski", "Basis for VAT exemption",
    {"Payment method and term", "Seller", "Person authorized to issue the invoice"},
    {"compensation", "Cash basis", "according the contract", "money transfer", "Payment by"}};
// The blank at the end of "VAT Steuer " is part of the search: the text is found only where
// something follows it on the page. "Erwerber" is forbidden because the purchaser is called
// "Käufer" here.
const Language s_german = {
    "niemiecki", "Grund der Steuerbefreiung",
    {"Zahlungsart und Zahlungsziel", "Ausstellungsdatum und -ort", "Liefer-/Leistungsdatum",
     "Zur Ausstellung der Rechnung berechtigte Person", "Käufer"},
    {"Entschädigung", "Bargeld", "Cash-Basis", "PCGS", "Übereinstimmung", "an Tag",
     "ausgegeben durch", "Inklusive", "Offen bleibt", "Form und Datum", "Verkaufsdatum",
     "VAT Steuer ", "Erwerber"}};
// The comma in "hotovost," matters: the correct "v hotovosti" and "hotovostního" both contain
// "hotovost", but neither has a comma after it. "kreditní karta" likewise does not match the
// correct "kreditní kartou".
const Language s_czech = {
    "czeski", "Důvod osvobození od DPH",
    {"Způsob a termín úhrady", "Osoba oprávněná k vystavení faktury",
     "Osoba oprávněná k převzetí faktury", "Dodavatel", "Odběratel"},
    {"splatné", "Hotovostní základ", "č.j.", "Včetně", "kreditní karta", "oprávněna pro",
     "hotovost,"}};
// Accents decide here: "especes" and "cheque" are wrong, while the correct "espèces" and "chèque"
// do not contain them. The blanks around " a la " limit it to separate words.
const Language s_french = {
    "francuski", "Motif d'exonération de TVA",
    {"Mode et échéance de paiement", "Date et lieu d'émission",
     "Personne habilitée à émettre la facture", "Désignation des produits/services"},
    {"payable", "especes", "bancaires", "Prix unit. TVA", "Base de trésorerie",
     "Mode, Date", "Facture - Correction", "cash", "cheque", " a la "}};
// "šekem" is right in Czech and wrong here, where the form is "šekom", so the two lists cannot be
// merged. "Lp. Lp." catches a caption printed twice over.
const Language s_slovak = {
    "słowacki", "Dôvod oslobodenia od DPH",
    {"Spôsob a termín úhrady", "Osoba oprávnená vyhotoviť faktúru",
     "Osoba oprávnená prevziať faktúru", "Dodávateľ", "Odberateľ", "K úhrade"},
    {"odškodnenie", "splatné", "Metóda hotovosti", "Platba spolu", "hotovost,", "šekem",
     "poštové,", "Lp. Lp."}};

// One EU invoice to print: the Polish entries to choose and the phrases to find. Each language has
// twelve cases, one for each payment form; eight of them are paired with a procedure that prints a
// note and four with "standard", which has none.
struct InvoiceCase
{
    // Points to one of the constants above; the test picks its cases by comparing this address.
    const Language *language;
    const char *form;
    const char *procedure;
    // The payment line and the procedure note as printed.
    const char *payment;
    // Null for the "standard" procedure, which prints no note.
    const char *note;
    // A caption of a column the procedure shows.
    const char *column = nullptr;
};

// Every payment form in every language, and every procedure with a note in
// every language, on the EU invoice.
const InvoiceCase s_euCases[] = {
    {&s_english, "gotówką", "uproszczona", "gotówką - cash", "Simplified Invoice"},
    {&s_english, "zapłacono gotówką", "marża - biura podróży", "zapłacono gotówką - paid in cash",
     "Margin scheme – Travel agents"},
    {&s_english, "przelewem", "marża - towary używane", "przelewem - bank transfer",
     "Margin scheme – Second-hand goods"},
    {&s_english, "zapłacono przelewem", "marża - dzieła sztuki",
     "zapłacono przelewem - paid by bank transfer", "Margin scheme – Works of art"},
    {&s_english, "czekiem", "marża - przedmioty kolekcjonerskie i antyki", "czekiem - cheque",
     "Margin scheme – Collector's items and antiques"},
    {&s_english, "kartą płatniczą", "odwrotne obciążenie", "kartą płatniczą - payment card",
     "Reverse charge"},
    {&s_english, "kompensata", "metoda kasowa", "kompensata - set-off", "Cash accounting"},
    {&s_english, "wekslem", "samofakturowanie", "wekslem - bill of exchange", "Self-billing"},
    {&s_english, "kartą kredytową", "standard", "kartą kredytową - credit card", nullptr},
    {&s_english, "za pobraniem", "standard", "za pobraniem - cash on delivery", nullptr},
    {&s_english, "przekaz pocztowy", "standard", "przekaz pocztowy - postal order", nullptr},
    {&s_english, "akredytywą", "standard", "akredytywą - letter of credit", nullptr},

    {&s_german, "gotówką", "uproszczona", "gotówką - Barzahlung", "Vereinfachte Rechnung"},
    {&s_german, "zapłacono gotówką", "marża - biura podróży", "zapłacono gotówką - bar bezahlt",
     "Sonderregelung für Reisebüros"},
    {&s_german, "przelewem", "marża - towary używane", "przelewem - Überweisung",
     "Gebrauchtgegenstände/Sonderregelung"},
    {&s_german, "zapłacono przelewem", "marża - dzieła sztuki",
     "zapłacono przelewem - per Überweisung bezahlt", "Kunstgegenstände/Sonderregelung"},
    {&s_german, "czekiem", "marża - przedmioty kolekcjonerskie i antyki", "czekiem - Scheck",
     "Sammlungsstücke und Antiquitäten/Sonderregelung"},
    {&s_german, "kartą płatniczą", "odwrotne obciążenie", "kartą płatniczą - Kartenzahlung",
     "Steuerschuldnerschaft des Leistungsempfängers"},
    {&s_german, "kompensata", "metoda kasowa", "kompensata - Verrechnung",
     "Besteuerung nach vereinnahmten Entgelten", "Bruttopreis"},
    {&s_german, "wekslem", "samofakturowanie", "wekslem - Wechsel", "Gutschrift"},
    {&s_german, "kartą kredytową", "standard", "kartą kredytową - Kreditkarte", nullptr},
    {&s_german, "za pobraniem", "standard", "za pobraniem - Nachnahme", nullptr},
    {&s_german, "przekaz pocztowy", "standard", "przekaz pocztowy - Postanweisung", nullptr},
    {&s_german, "akredytywą", "standard", "akredytywą - Akkreditiv", nullptr},

    {&s_czech, "gotówką", "uproszczona", "gotówką - v hotovosti", "Zjednodušený daňový doklad"},
    {&s_czech, "zapłacono gotówką", "marża - biura podróży",
     "zapłacono gotówką - zaplaceno v hotovosti", "zvláštní režim – cestovní kanceláře"},
    {&s_czech, "przelewem", "marża - towary używane", "przelewem - bankovním převodem",
     "zvláštní režim – použité zboží"},
    {&s_czech, "zapłacono przelewem", "marża - dzieła sztuki",
     "zapłacono przelewem - zaplaceno bankovním převodem", "zvláštní režim – umělecká díla"},
    {&s_czech, "czekiem", "marża - przedmioty kolekcjonerskie i antyki", "czekiem - šekem",
     "zvláštní režim – sběratelské předměty a starožitnosti"},
    {&s_czech, "kartą płatniczą", "odwrotne obciążenie", "kartą płatniczą - platební kartou",
     "daň odvede zákazník"},
    {&s_czech, "kompensata", "metoda kasowa", "kompensata - zápočet",
     "Režim hotovostního účetnictví"},
    {&s_czech, "wekslem", "samofakturowanie", "wekslem - směnkou", "vystaveno zákazníkem"},
    {&s_czech, "kartą kredytową", "standard", "kartą kredytową - kreditní kartou", nullptr},
    {&s_czech, "za pobraniem", "standard", "za pobraniem - dobírkou", nullptr},
    {&s_czech, "przekaz pocztowy", "standard", "przekaz pocztowy - poštovní poukázkou", nullptr},
    {&s_czech, "akredytywą", "standard", "akredytywą - akreditivem", nullptr},

    {&s_french, "gotówką", "uproszczona", "gotówką - espèces", "Facture simplifiée"},
    {&s_french, "zapłacono gotówką", "marża - biura podróży",
     "zapłacono gotówką - payé en espèces", "Régime particulier – agences de voyages"},
    {&s_french, "przelewem", "marża - towary używane", "przelewem - virement bancaire",
     "Régime particulier – Biens d'occasion"},
    {&s_french, "zapłacono przelewem", "marża - dzieła sztuki",
     "zapłacono przelewem - payé par virement bancaire", "Régime particulier – Objets d'art"},
    {&s_french, "czekiem", "marża - przedmioty kolekcjonerskie i antyki", "czekiem - chèque",
     "Régime particulier – Objets de collection et d'antiquité"},
    {&s_french, "kartą płatniczą", "odwrotne obciążenie", "kartą płatniczą - carte de paiement",
     "Autoliquidation"},
    {&s_french, "kompensata", "metoda kasowa", "kompensata - compensation",
     "Comptabilité d'encaissement", "Prix unit. TTC"},
    {&s_french, "wekslem", "samofakturowanie", "wekslem - lettre de change", "Autofacturation"},
    {&s_french, "kartą kredytową", "standard", "kartą kredytową - carte de crédit", nullptr},
    {&s_french, "za pobraniem", "standard", "za pobraniem - contre-remboursement", nullptr},
    {&s_french, "przekaz pocztowy", "standard", "przekaz pocztowy - mandat postal", nullptr},
    {&s_french, "akredytywą", "standard", "akredytywą - crédit documentaire", nullptr},

    {&s_slovak, "gotówką", "uproszczona", "gotówką - v hotovosti", "Zjednodušená faktúra"},
    {&s_slovak, "zapłacono gotówką", "marża - biura podróży",
     "zapłacono gotówką - zaplatené v hotovosti",
     "úprava zdaňovania prirážky – cestovné kancelárie"},
    {&s_slovak, "przelewem", "marża - towary używane", "przelewem - bankovým prevodom",
     "úprava zdaňovania prirážky – použitý tovar"},
    {&s_slovak, "zapłacono przelewem", "marża - dzieła sztuki",
     "zapłacono przelewem - zaplatené bankovým prevodom",
     "úprava zdaňovania prirážky – umelecké diela"},
    {&s_slovak, "czekiem", "marża - przedmioty kolekcjonerskie i antyki", "czekiem - šekom",
     "úprava zdaňovania prirážky – zberateľské predmety a starožitnosti"},
    {&s_slovak, "kartą płatniczą", "odwrotne obciążenie", "kartą płatniczą - platobnou kartou",
     "prenesenie daňovej povinnosti"},
    {&s_slovak, "kompensata", "metoda kasowa", "kompensata - zápočet",
     "Osobitná úprava uplatňovania dane na základe prijatia platby"},
    {&s_slovak, "wekslem", "samofakturowanie", "wekslem - zmenkou",
     "vyhotovenie faktúry odberateľom"},
    {&s_slovak, "kartą kredytową", "standard", "kartą kredytową - kreditnou kartou", nullptr},
    {&s_slovak, "za pobraniem", "standard", "za pobraniem - na dobierku", nullptr},
    {&s_slovak, "przekaz pocztowy", "standard", "przekaz pocztowy - poštovou poukážkou", nullptr},
    {&s_slovak, "akredytywą", "standard", "akredytywą - akreditívom", nullptr},
};

// Steps shared by the wording tests. The usual order is: new document, choices in the combos,
// composeAndPrint, writtenText, then expectAll and expectNone on the text.
class ForeignWordingWindowTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        prepareData();
        openWindow(0);
    }
    // Clears every PDF from the root folder, whatever its name, so that the next print is the only
    // one writtenText can find.
    void removePdfs()
    {
        QDir folder(env.root());
        for (const QString &file : folder.entryList({QStringLiteral("*.pdf")}, QDir::Files))
            folder.remove(file);
    }
    // The one PDF written since the last removePdfs, read as drawn.
    QString writtenText(const QString &pattern)
    {
        const QStringList files = QDir(env.root()).entryList({pattern}, QDir::Files);
        // Reports how many files there are and lists the folder, then returns an empty text unless
        // there is exactly one, since ASSERT cannot be used in a function returning a value. With
        // two files it would be unclear which one belongs to the case.
        EXPECT_EQ(files.size(), 1) << QDir(env.root()).entryList().join(' ').toStdString();
        if (files.size() != 1)
            return QString();
        const QString path = QDir(env.root()).filePath(files.first());
        // With KORTUM_KEEP_SAMPLE set the PDF is also copied there under its own name. QFile::copy
        // leaves an existing file alone, so of several documents with the same file name the first
        // one is kept.
        if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE"))
            QFile::copy(path, qEnvironmentVariable("KORTUM_KEEP_SAMPLE") + QLatin1Char('/')
                                      + files.first());
        return drawnText(path);
    }
    // Picks the form from the combo's list as a click on its entry does.
    void choosePaymentForm(const char *form)
    {
        QComboBox *combo = find<QComboBox>("cbbWystawPaymentForm");
        const int index = combo->findText(QString::fromUtf8(form));
        // findText gives -1 for a form the combo does not offer, for instance after a spelling
        // change in the list. The failure ends this helper only, and the test goes on with the
        // form already selected.
        ASSERT_GE(index, 0) << form;
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit textActivated, so the code that reacts to a user's
        // choice would not hear of it.
        emit combo->textActivated(combo->itemText(index));
    }
    // One line of 2 x 150,00 for ACME and "PDF".
    void composeAndPrint()
    {
        // Only the signal is sent, with the purchaser's name as its argument; the index of the
        // combo is not touched here.
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        addLine(QStringLiteral("Usługa księgowa"), "2", "150");
        // The folder is cleared at the last moment before printing, so nothing written while the
        // document was composed counts as its PDF.
        removePdfs();
        press("sbtnDrukujPDF");
    }
    // Uses EXPECT for each part, so one run reports all the missing phrases, each with the full
    // text beside it. The comparison respects case and takes the literals as UTF-8.
    static void expectAll(const QString &text, std::initializer_list<const char *> parts)
    {
        for (const char *part : parts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n"
                                                               << text.toStdString();
    }
    // The reverse of expectAll. It also passes on an empty text, which is why the tests look for
    // their expected phrases in the same text as well.
    static void expectNone(const QString &text, std::initializer_list<const char *> parts)
    {
        for (const char *part : parts)
            EXPECT_FALSE(text.contains(QString::fromUtf8(part))) << part << "\n"
                                                                << text.toStdString();
    }
};

// Runs the same test once for each language, so a failure names the language and the others still
// run. The parameter is a pointer to keep the identity that the case table relies on.
class EuInvoiceWording : public ForeignWordingWindowTest,
                         public ::testing::WithParamInterface<const Language *>
{
};

} // namespace

TEST_P(EuInvoiceWording, everyPaymentFormAndProcedurePrintsInTheWordsOfTheLanguage)
{
    const Language &language = *GetParam();
    // The table holds the cases of all languages; those of the others are skipped by comparing
    // addresses, not names.
    for (const InvoiceCase &c : s_euCases) {
        if (c.language != &language)
            continue;
        // All cases share one test body, so the form and the procedure are added to each failure
        // message.
        SCOPED_TRACE(std::string(c.form) + " / " + c.procedure);
        press("btnNowa");
        // Kind, language and procedure are chosen in this order before the payment form and the
        // lines, the same way for every case.
        chooseEntry("comboRodzaj", QStringLiteral("faktura unijna"));
        chooseEntry("ComboJezyk", QString::fromUtf8(language.choice));
        chooseEntry("TypFaktury", QString::fromUtf8(c.procedure));
        choosePaymentForm(c.form);
        composeAndPrint();
        const QString text = writtenText(QStringLiteral("Faktura_*.pdf"));
        expectAll(text, {c.payment});
        // Without this condition a null note would become an empty string, which every text
        // contains, and nothing would be checked.
        if (c.note)
            expectAll(text, {c.note});
        if (c.column)
            expectAll(text, {c.column});
        // The general captions are checked again for every case, as the layout may differ from one
        // procedure to another.
        expectAll(text, language.captions);
        expectNone(text, language.wrong);
    }

    // An exempt line: the basis of the exemption under its caption in both languages.
    press("btnNowa");
    chooseEntry("comboRodzaj", QStringLiteral("faktura unijna"));
    chooseEntry("ComboJezyk", QString::fromUtf8(language.choice));
    chooseEntry("TypFaktury", QStringLiteral("standard"));
    // The steps of composeAndPrint are spelled out here, because the rate and the basis of the
    // exemption have to be entered between adding the line and printing.
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Usługa szkoleniowa"), "1", "400");
    // The rate "zw." makes the line exempt; the tab for the basis of the exemption is expected to
    // be visible after it.
    typeIntoVatCell(0, QStringLiteral("zw."));
    // A fatal failure inside a helper ends only that helper. This stops the test itself, before it
    // goes on to a tab that depends on the rate.
    ASSERT_FALSE(HasFatalFailure());
    QTabWidget *lower = find<QTabWidget>("PageControl2");
    ASSERT_TRUE(lower->isTabVisible(LowerExemption));
    clickTab(lower, LowerExemption);
    QCheckBox *onDocument = find<QCheckBox>("cbTaxExemptionVisibility");
    // The box puts the basis on the document. It is clicked only when unchecked, since a click on
    // a checked one would take the text off again.
    if (!onDocument->isChecked())
        QTest::mouseClick(onDocument, Qt::LeftButton);
    auto *basis = find<QPlainTextEdit>("edtTaxExemption");
    basis->setFocus();
    QTest::keyClicks(basis, QStringLiteral("art. 43 ust. 1 pkt 29"));
    removePdfs();
    press("sbtnDrukujPDF");
    const QString text = writtenText(QStringLiteral("Faktura_*.pdf"));
    // Both captions are required, the Polish one and that of the print language, together with the
    // basis exactly as it was typed.
    expectAll(text, {"Podstawa do zwolnienia z VAT:", language.exemption,
                     "art. 43 ust. 1 pkt 29"});
}

// Names the tests by position, so this array must keep the order of the Values list below, and a
// new language needs an entry in both. Names of parameterized tests may hold only ASCII letters,
// digits and underscores, so the Polish choice "słowacki" could not serve as one.
std::string languageName(const ::testing::TestParamInfo<const Language *> &info)
{
    static const char *const names[] = {"English", "German", "Czech", "French", "Slovak"};
    return names[info.index];
}

// The order here gives each language its index: &s_english is 0 and becomes "English", &s_slovak
// is 4 and becomes "Slovak".
INSTANTIATE_TEST_SUITE_P(Languages, EuInvoiceWording,
                         ::testing::Values(&s_english, &s_german, &s_czech, &s_french, &s_slovak),
                         languageName);

// The export invoice in each language: its own captions, the declaration and
// a payment form that once printed something else.
TEST_F(ForeignWordingWindowTest, theExportInvoiceSpeaksTheLanguageOfItsCaptions)
{
    // One payment form is enough for each language, as the full list is covered on the EU invoice;
    // the rest are captions of the export invoice. The texts of a case live as long as this array.
    const struct
    {
        const Language *language;
        const char *form;
        std::initializer_list<const char *> texts;
    } cases[] = {
        {&s_english, "kompensata",
         {"kompensata - set-off", "Customs tariff code", "Total weight of the package",
          "I declare that the above information is true and correct to the best of my knowledge"}},
        {&s_german, "zapłacono gotówką",
         {"zapłacono gotówką - bar bezahlt", "Zolltarifnummer", "Gesamtgewicht der Sendung",
          "Ich erkläre, dass die obigen Angaben nach bestem Wissen wahr und richtig sind"}},
        {&s_czech, "kartą płatniczą",
         {"kartą płatniczą - platební kartou", "Kód celního sazebníku",
          "Prohlašuji, že výše uvedené údaje jsou pravdivé a správné"}},
        {&s_french, "czekiem",
         {"czekiem - chèque", "Code douanier", "Poids total du colis",
          "Conditions de livraison/informations complémentaires",
          "Je déclare que les informations ci-dessus sont, à ma connaissance, véridiques et "
          "exactes"}},
        {&s_slovak, "przekaz pocztowy",
         {"przekaz pocztowy - poštovou poukážkou", "Kód colného sadzobníka"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language->choice);
        press("btnNowa");
        chooseEntry("comboRodzaj", QStringLiteral("faktura eksport poza UE"));
        chooseEntry("ComboJezyk", QString::fromUtf8(c.language->choice));
        choosePaymentForm(c.form);
        // Weight and terms are filled in for every language, since the captions looked for include
        // those of the weight and the delivery terms.
        typeInto("DB_Waga", QStringLiteral("12 kg"));
        typeInto("DB_Warunki", QStringLiteral("FCA Gdynia"));
        composeAndPrint();
        const QString text = writtenText(QStringLiteral("Faktura_*.pdf"));
        expectAll(text, c.texts);
        expectNone(text, c.language->wrong);
        // Wrong export texts, looked for in every language because none of them is part of a
        // correct one: "exactes" does not contain "exacts", and "Kód colného" does not contain
        // "Kód colný".
        expectNone(text, {"exacts", "de l'emballage", "Kód colný", "Customs Commodity"});
    }
}

// The English, Irish and German invoices print the payment form by its code in
// their own words; a set-off is no compensation for damages.
TEST_F(ForeignWordingWindowTest, theEnglishIrishAndGermanInvoicesNameTheFormInTheirWords)
{
    // Each case names its file pattern, since the German invoice is written as Rechnung_*.pdf and
    // the other two as Invoice_*.pdf. Case matters in the German texts: "Einheit" is not found
    // inside "Maßeinheit", which has a small e, and "MWSt" does not match the correct "MwSt.".
    const struct
    {
        const char *country;
        const char *file;
        const char *form;
        std::initializer_list<const char *> texts;
        std::initializer_list<const char *> wrong;
    } cases[] = {
        {"Wielka Brytania", "Invoice_*.pdf", "kompensata", {"Payment by:", "set-off"},
         {"compensation"}},
        {"Wielka Brytania", "Invoice_*.pdf", "zapłacono gotówką", {"paid in cash"},
         {"paid by cash"}},
        {"Irlandia", "Invoice_*.pdf", "kompensata", {"set-off"}, {"compensation"}},
        {"Irlandia", "Invoice_*.pdf", "zapłacono przelewem",
         {"paid by bank transfer"}, {"money transfer"}},
        {"Niemcy", "Rechnung_*.pdf", "kompensata",
         {"Zahlungsweise:", "Verrechnung", "Liefer-/Leistungsdatum:", "Einheit", "MwSt.-Satz",
          "Straße: Polna", "Ort: Warszawa"},
         {"Entschädigung", "Maßein", "MWSt", "Strasse", "Stadt:"}},
        {"Niemcy", "Rechnung_*.pdf", "zapłacono gotówką", {"bar bezahlt"},
         {"Bargeld"}},
    };
    for (const auto &c : cases) {
        // Country and form together identify a case, because each country comes up twice.
        SCOPED_TRACE(std::string(c.country) + " / " + c.form);
        press("btnNowa");
        chooseEntry("comboRodzaj", QStringLiteral("faktura zagraniczna"));
        chooseEntry("cbbTypZagraniczne", QString::fromUtf8(c.country));
        choosePaymentForm(c.form);
        composeAndPrint();
        const QString text = writtenText(QString::fromLatin1(c.file));
        expectAll(text, c.texts);
        expectNone(text, c.wrong);
    }
}

// A correction of an EU invoice keeps the invoice's language, procedure and
// payment form, and says all of them in the words of the language.
TEST_F(ForeignWordingWindowTest, anEuCorrectionSaysItsTitleNoteAndFormInTheLanguage)
{
    // All five cases correct the same kind of invoice, with the cash method and a set-off, so the
    // texts differ by language alone. The title is looked for in brackets, as it stands beside the
    // Polish one.
    const struct
    {
        const Language *language;
        std::initializer_list<const char *> texts;
    } cases[] = {
        {&s_english, {"(Corrective Invoice)", "kompensata - set-off", "Cash accounting",
                      "Corrected document no."}},
        {&s_german, {"(Korrekturrechnung)", "kompensata - Verrechnung",
                     "Besteuerung nach vereinnahmten Entgelten", "Zahlungsart und Zahlungsziel"}},
        {&s_czech, {"(Opravný daňový doklad)", "kompensata - zápočet",
                    "Režim hotovostního účetnictví", "Způsob a termín úhrady"}},
        {&s_french, {"(Facture rectificative)", "kompensata - compensation",
                     "Comptabilité d'encaissement", "Mode et échéance de paiement",
                     "Motif de la rectification"}},
        {&s_slovak, {"(Opravná faktúra)", "kompensata - zápočet",
                     "Osobitná úprava uplatňovania dane na základe prijatia platby",
                     "Spôsob a termín úhrady"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language->choice);
        // Every pass starts from the issuing tab, whatever page the window was left on; later in
        // the pass it moves to the register.
        showPage(PageWystaw);
        press("btnNowa");
        chooseEntry("comboRodzaj", QStringLiteral("faktura unijna"));
        chooseEntry("ComboJezyk", QString::fromUtf8(c.language->choice));
        chooseEntry("TypFaktury", QStringLiteral("metoda kasowa"));
        choosePaymentForm("kompensata");
        // The invoice is composed without composeAndPrint because it is only saved here; the one
        // PDF to be read is that of the correction.
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        addLine(QStringLiteral("Usługa księgowa"), "2", "150");
        // The number is taken before saving and serves to find the invoice both in the database
        // and in the register.
        const QString number = shown("edtWystawNumerDokumentu");
        press("btnZapisz");
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ?"),
                        {number}),
                  1);

        showPage(PageFaktury);
        RegisterGrid *invoices = find<RegisterGrid>("dbgrdFaktury0");
        // Invoices of the earlier passes are still in the register, so the row is searched for by
        // the number in column 0 instead of taking the first one. If the loop runs out, row equals
        // the row count and the check after it stops the test before a click on a row that does
        // not exist.
        int row = 0;
        while (row < invoices->model()->rowCount()
               && invoices->model()->index(row, 0).data().toString() != number)
            ++row;
        ASSERT_LT(row, invoices->model()->rowCount()) << number.toStdString();
        clickRow(invoices, row);
        QTest::mouseClick(find<QPushButton>("btnFakturaKorygujaca"), Qt::LeftButton);
        ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
        // The quantity goes from 2 to 1, so there is a real difference to correct.
        typeIntoCell(0, "ILOSC", QStringLiteral("1"));
        QLineEdit *reason = find<QLineEdit>("ED_Przyczyna");
        reason->setFocus();
        QTest::keyClicks(reason, QStringLiteral("Zwrot"));
        removePdfs();
        press("sbtnDrukujPDF");
        // The prefix FakturaK_ belongs to corrections; the pattern for invoices would not find
        // this file.
        const QString text = writtenText(QStringLiteral("FakturaK_*.pdf"));
        expectAll(text, c.texts);
        // The forbidden texts of the language hold for the correction as they do for the invoice.
        expectNone(text, c.language->wrong);
    }
}

// The EU invoice names its number, the tax numbers of the parties, the date of
// the taxable supply as an invoice of the language does.
TEST_F(ForeignWordingWindowTest, anEuInvoiceNumbersAndNamesItsPartiesAsANativeOne)
{
    // The blank at the end of each title is part of the search, so something has to follow the
    // abbreviation. The wrong lists rely on case: "Rechnung nr" does not match "Rechnung Nr. ".
    // Slovak forbids "DIČ" anywhere, while Czech forbids only a doubled colon after it.
    const struct
    {
        const Language *language;
        std::initializer_list<const char *> texts;
        std::initializer_list<const char *> wrong;
    } cases[] = {
        {&s_english, {"Invoice No. "}, {"Invoice nr"}},
        {&s_german, {"Rechnung Nr. "}, {"Rechnung nr", "Kontonummer"}},
        {&s_czech, {"Faktura č. ", "Datum uskutečnění zdanitelného plnění"},
         {"DIČ: :", "Datum dodání", "Faktura nr"}},
        {&s_french, {"Facture N° "}, {"Facture nr"}},
        {&s_slovak, {"Faktúra č. "}, {"Faktúra nr", "DIČ"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language->choice);
        press("btnNowa");
        chooseEntry("comboRodzaj", QStringLiteral("faktura unijna"));
        chooseEntry("ComboJezyk", QString::fromUtf8(c.language->choice));
        // Procedure and payment form are the same in every case, so only the language changes what
        // is printed.
        chooseEntry("TypFaktury", QStringLiteral("standard"));
        choosePaymentForm("przelewem");
        composeAndPrint();
        const QString text = writtenText(QStringLiteral("Faktura_*.pdf"));
        expectAll(text, c.texts);
        expectNone(text, c.wrong);
    }
}
