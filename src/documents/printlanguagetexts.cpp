/*
 * Gives the foreign-language wording for printed documents: payment forms and terms, captions,
 * procedure notes and amounts in words. Languages are numbered 1 English, 2 German, 3 Czech, 4
 * French, 5 Slovak; the number words treat any other value as Polish, while the payment texts
 * leave it untranslated. For an amount, numberTextInWords cuts the digits into groups of three
 * from the left, groupInWords words the billions, millions and thousands, and tripleInWords words
 * the last three digits. The tables are constant, so calls share no changing state.
 */
#include "printlanguagetexts.h"

#include <frame/amounts.h>
#include <frame/dictionary.h>
#include <frame/textconversions.h>

#include <cstddef>

namespace {

// One row of a payment form table. Rows are found by comparing the Polish text, so their order
// carries no meaning, but the spelling must match the stored form exactly.
struct FormText
{
    // UTF-8 bytes, as is the text below; both must be read with fromUtf8() or the accented letters
    // break.
    const char *form;
    const char *text;
};

// The payment forms a document header stores, one table per print language
// (English, German, Czech, French, Slovak), each in the order of the Polish
// forms: the words an invoice of that country prints for the form.
const FormText s_englishForms[] = {
    {"gotówką", "cash"},
    {"zapłacono gotówką", "paid in cash"},
    {"przelewem", "bank transfer"},
    {"zapłacono przelewem", "paid by bank transfer"},
    {"czekiem", "cheque"},
    {"kartą płatniczą", "payment card"},
    {"kartą kredytową", "credit card"},
    {"za pobraniem", "cash on delivery"},
    {"przekaz pocztowy", "postal order"},
    {"wekslem", "bill of exchange"},
    {"akredytywą", "letter of credit"},
    {"kompensata", "set-off"},
};

const FormText s_germanForms[] = {
    {"gotówką", "Barzahlung"},
    {"zapłacono gotówką", "bar bezahlt"},
    {"przelewem", "Überweisung"},
    {"zapłacono przelewem", "per Überweisung bezahlt"},
    {"czekiem", "Scheck"},
    {"kartą płatniczą", "Kartenzahlung"},
    {"kartą kredytową", "Kreditkarte"},
    {"za pobraniem", "Nachnahme"},
    {"przekaz pocztowy", "Postanweisung"},
    {"wekslem", "Wechsel"},
    {"akredytywą", "Akkreditiv"},
    {"kompensata", "Verrechnung"},
};

const FormText s_czechForms[] = {
    {"gotówką", "v hotovosti"},
    {"zapłacono gotówką", "zaplaceno v hotovosti"},
    {"przelewem", "bankovním převodem"},
    {"zapłacono przelewem", "zaplaceno bankovním převodem"},
    {"czekiem", "šekem"},
    {"kartą płatniczą", "platební kartou"},
    {"kartą kredytową", "kreditní kartou"},
    {"za pobraniem", "dobírkou"},
    {"przekaz pocztowy", "poštovní poukázkou"},
    {"wekslem", "směnkou"},
    {"akredytywą", "akreditivem"},
    {"kompensata", "zápočet"},
};

const FormText s_frenchForms[] = {
    {"gotówką", "espèces"},
    {"zapłacono gotówką", "payé en espèces"},
    {"przelewem", "virement bancaire"},
    {"zapłacono przelewem", "payé par virement bancaire"},
    {"czekiem", "chèque"},
    {"kartą płatniczą", "carte de paiement"},
    {"kartą kredytową", "carte de crédit"},
    {"za pobraniem", "contre-remboursement"},
    {"przekaz pocztowy", "mandat postal"},
    {"wekslem", "lettre de change"},
    {"akredytywą", "crédit documentaire"},
    {"kompensata", "compensation"},
};

const FormText s_slovakForms[] = {
    {"gotówką", "v hotovosti"},
    {"zapłacono gotówką", "zaplatené v hotovosti"},
    {"przelewem", "bankovým prevodom"},
    {"zapłacono przelewem", "zaplatené bankovým prevodom"},
    {"czekiem", "šekom"},
    {"kartą płatniczą", "platobnou kartou"},
    {"kartą kredytową", "kreditnou kartou"},
    {"za pobraniem", "na dobierku"},
    {"przekaz pocztowy", "poštovou poukážkou"},
    {"wekslem", "zmenkou"},
    {"akredytywą", "akreditívom"},
    {"kompensata", "zápočet"},
};

// A half-open range over one form table. It keeps the length that a bare pointer would lose, so
// the tables may differ in size.
struct FormTable
{
    const FormText *begin;
    const FormText *end;
};

// N is deduced from the array, so a row added to a table is picked up without a count to update.
template <std::size_t N>
constexpr FormTable formTable(const FormText (&forms)[N])
{
    return {forms, forms + N};
}

// By print language less one.
const FormTable s_formTables[] = {
    formTable(s_englishForms), formTable(s_germanForms), formTable(s_czechForms),
    formTable(s_frenchForms),  formTable(s_slovakForms),
};

// Names of payment services print as they are in every language.
bool isServiceName(const QString &form)
{
    // Compared letter for letter, capitals included, which is why spellings differing only in case
    // are listed separately.
    for (const char *name : {"bacs", "paypall", "PayPal", "PayU", "payU"}) {
        if (form == QLatin1String(name))
            return true;
    }
    return false;
}

// The translated form, or an empty string when the table has no row for it. The language must be 1
// to 5, as it indexes the tables unchecked; paymentFormText sees to that.
QString formTranslation(const QString &form, int language)
{
    // Comes before the lookup, as the service names have no rows and would otherwise count as
    // untranslated.
    if (isServiceName(form))
        return form;
    const FormTable &table = s_formTables[language - 1];
    for (const FormText *entry = table.begin; entry != table.end; ++entry) {
        if (form == QString::fromUtf8(entry->form))
            return QString::fromUtf8(entry->text);
    }
    return QString();
}

// Dictionary rows of the procedure notes, by procedure code; -1 for none.
int procedureRow(int procedure)
{
    // The results are row numbers for dictionaryText. Code 2 has no row and falls to -1 with the
    // unknown codes.
    switch (procedure) {
    case 1: return 7;
    case 3: return 26;
    case 4: return 29;
    case 5: return 27;
    case 6: return 28;
    case 7: return 19;
    case 8: return 13;
    case 9: return 32;
    default: return -1;
    }
}

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The digit at a place, with 0 past the end of the text. Any other character gives -1, so the
// places read must hold digits before the value indexes a word table.
int digitAt(const QString &text, int index)
{
    return index < text.size() ? text.at(index).digitValue() : 0;
}

// In the hundreds, tens and units tables the digit is the index, and 0 has no word. Tens entry 1
// is empty too, because 10 to 19 come whole from the teens table, indexed by the units digit: 0 is
// ten, 9 is nineteen. The Polish words carry their blank in front.
const char *const polishHundreds[] = {"", " sto", " dwieście", " trzysta", " czterysta",
                                      " pięćset", " sześćset", " siedemset", " osiemset",
                                      " dziewięćset"};
const char *const polishTens[] = {"", "", " dwadzieścia", " trzydzieści", " czterdzieści",
                                  " pięćdziesiąt", " sześćdziesiąt", " siedemdziesiąt",
                                  " osiemdziesiąt", " dziewięćdziesiąt"};
const char *const polishTeens[] = {" dziesięć", " jedenaście", " dwanaście", " trzynaście",
                                   " czternaście", " piętnaście", " szesnaście",
                                   " siedemnaście", " osiemnaście", " dziewiętnaście"};
const char *const polishUnits[] = {"", " jeden", " dwa", " trzy", " cztery", " pięć",
                                   " sześć", " siedem", " osiem", " dziewięć"};

// Here hundreds, tens and teens carry their blank behind and the units none, so "dvacet " and
// "dva" join to "dvacet dva".
const char *const czechHundreds[] = {"", "sto ", "dvě stě ", "tři sta ", "čtyři sta ",
                                     "pět set ", "šest set ", "sedm set ", "osm set ",
                                     "devět set "};
const char *const czechTens[] = {"", "", "dvacet ", "třicet ", "čtyřicet ", "padesát ",
                                 "šedesát ", "sedmdesát ", "osmdesát ", "devadesát "};
const char *const czechTeens[] = {"deset ", "jedenáct ", "dvanáct ", "třináct ", "čtrnáct ",
                                  "patnáct ", "šestnáct ", "sedmnáct ", "osmnáct ",
                                  "devatenáct "};
// Masculine, as "jeden": "dva tisíce", "dva miliony"; feminine billions say "dvě".
const char *const czechUnits[] = {"", "jeden", "dva", "tři", "čtyři", "pět", "šest", "sedm",
                                  "osm", "devět"};

// The blanks in front are taken out again by tripleInWords.
const char *const slovakHundreds[] = {"", " sto", " dvesto", " tristo", " štyristo",
                                      " päťsto", " šesťsto", " sedemsto", " osemsto",
                                      " deväťsto"};
const char *const slovakTens[] = {"", "", " dvadsať", " tridsať", " štyridsať",
                                  " päťdesiat", " šesťdesiat", " sedemdesiat", " osemdesiat",
                                  " deväťdesiat"};
const char *const slovakTeens[] = {" desať", " jedenásť", " dvanásť", " trinásť", " štrnásť",
                                   " pätnásť", " šestnásť", " sedemnásť", " osemnásť",
                                   " devätnásť"};
const char *const slovakUnits[] = {"", " jeden", " dva", " tri", " štyri", " päť", " šesť",
                                   " sedem", " osem", " deväť"};

const char *const englishHundreds[] = {"", "one hundred ", "two hundred ", "three hundred ",
                                       "four hundred ", "five hundred ", "six hundred ",
                                       "seven hundred ", "eight hundred ", "nine hundred "};
// No blank behind, since a hyphen may have to follow directly: "thirty-four".
const char *const englishTens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty",
                                   "seventy", "eighty", "ninety"};
const char *const englishTeens[] = {"ten", "eleven", "twelve", "thirteen", "fourteen",
                                    "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char *const englishUnits[] = {"", "one", "two", "three", "four", "five", "six",
                                    "seven", "eight", "nine"};

// German words carry no blanks, because a number below a thousand is written as one word.
const char *const germanHundreds[] = {"", "einhundert", "zweihundert", "dreihundert",
                                      "vierhundert", "fünfhundert", "sechshundert",
                                      "siebenhundert", "achthundert", "neunhundert"};
const char *const germanTens[] = {"", "", "zwanzig", "dreißig", "vierzig", "fünfzig",
                                  "sechzig", "siebzig", "achtzig", "neunzig"};
const char *const germanTeens[] = {"zehn", "elf", "zwölf", "dreizehn", "vierzehn",
                                   "fünfzehn", "sechzehn", "siebzehn", "achtzehn", "neunzehn"};
// One is "ein", the form used inside "einundzwanzig" and "eintausend". The closing "s" of "eins"
// is added by numberTextInWords, which knows that the number ends there.
const char *const germanUnits[] = {"", "ein", "zwei", "drei", "vier", "fünf", "sechs",
                                   "sieben", "acht", "neun"};

const char *const frenchHundreds[] = {"", "cent ", "deux cents ", "trois cents ",
                                      "quatre cents ", "cinq cents ", "six cents ",
                                      "sept cents ", "huit cents ", "neuf cents "};
// Seventy and ninety repeat the words of sixty and eighty; the suffix table supplies the ten to
// nineteen on top.
const char *const frenchTens[] = {"", "", "vingt", "trente", "quarante", "cinquante",
                                  "soixante", "soixante", "quatre-vingt", "quatre-vingt"};
const char *const frenchTeens[] = {"dix ", "onze ", "douze ", "treize ", "quatorze ",
                                   "quinze ", "seize ", "dix-sept ", "dix-huit ", "dix-neuf "};
// Units suffixes by units digit, for tens 0, tens 2 to 6, tens 7, tens 8, tens 9.
const char *const frenchSuffixes[10][5] = {
    {"", "", "-dix", "", "-dix"},
    {"un", " et un", " et onze", "-un", "-onze"},
    {"deux", "-deux", "-douze", "-deux", "-douze"},
    {"trois", "-trois", "-treize", "-trois", "-treize"},
    {"quatre", "-quatre", "-quatorze", "-quatre", "-quatorze"},
    {"cinq", "-cinq", "-quinze", "-cinq", "-quinze"},
    {"six", "-six", "-seize", "-six", "-seize"},
    {"sept", "-sept", "-dix-sept", "-sept", "-dix-sept"},
    {"huit", "-huit", "-dix-huit", "-huit", "-dix-huit"},
    {"neuf", "-neuf", "-dix-neuf", "-neuf", "-dix-neuf"},
};

// Joins the words of one group for the languages that name hundreds, tens and units in that order.
// In Polish 1, 1, 5 gives " sto piętnaście" and 2, 3, 4 gives " dwieście trzydzieści cztery".
QString simpleTriple(int h, int t, int n, const char *const hundreds[],
                     const char *const tens[], const char *const teens[],
                     const char *const units[])
{
    QString words = u(hundreds[h]);
    // The teens word covers both remaining digits, so the units table must not be added.
    if (t == 1)
        return words + u(teens[n]);
    return words + u(tens[t]) + u(units[n]);
}

// Maps the tens digit to a column of frenchSuffixes: 0 to 0, 2 to 6 to 1, and 7, 8 and 9 to 2, 3
// and 4. The teens return before this is asked.
int frenchColumn(int tens)
{
    if (tens == 0)
        return 0;
    if (tens <= 6)
        return 1;
    return tens - 5;
}

// The words of the first three digits of the text.
QString tripleInWords(const QString &text, int language)
{
    const int h = digitAt(text, 0);
    const int t = digitAt(text, 1);
    const int n = digitAt(text, 2);
    // An empty string marks an empty group; groupInWords then drops the group word, and
    // numberTextInWords decides whether a zero must be said.
    if (h == 0 && t == 0 && n == 0)
        return QString();
    switch (language) {
    case 1: {
        QString words = u(englishHundreds[h]);
        if (t == 1)
            return words + u(englishTeens[n]);
        words += u(englishTens[t]);
        // The hyphen stands only between two words: 34 is "thirty-four", 30 stays "thirty" and 4
        // stays "four".
        if (t > 1 && n != 0)
            words += QLatin1Char('-');
        return words + u(englishUnits[n]);
    }
    case 2: {
        QString words = u(germanHundreds[h]);
        if (t == 1)
            return words + u(germanTeens[n]);
        // Units come before tens: 34 is "vier", "und", "dreißig". Without a tens word from 2 up,
        // or without units, the "und" is left out.
        words += u(germanUnits[n]);
        if (t >= 2 && n != 0)
            words += QLatin1String("und");
        return words + u(germanTens[t]);
    }
    case 3:
        return simpleTriple(h, t, n, czechHundreds, czechTens, czechTeens, czechUnits);
    case 4: {
        // "cents" and "quatre-vingts" take their s only at the end of the number
        // ("deux cents", "deux cent cinquante", "quatre-vingt-un").
        QString words = u(frenchHundreds[h]);
        // 200 keeps "deux cents ", 250 becomes "deux cent cinquante". A single hundred has no s to
        // lose.
        if (h >= 2 && (t != 0 || n != 0))
            words.replace(QLatin1String("cents"), QLatin1String("cent"));
        if (t == 1)
            return words + u(frenchTeens[n]);
        // 71 takes "soixante" and column 2, " et onze"; 97 takes "quatre-vingt" and column 4,
        // "-dix-sept".
        words += u(frenchTens[t]) + u(frenchSuffixes[n][frenchColumn(t)]);
        // Exactly eighty within the group gets the s; 81 has a suffix instead.
        if (t == 8 && n == 0)
            words += QLatin1Char('s');
        return words;
    }
    case 5:
        // Slovak writes a number below a thousand as one word: "dvestotridsaťštyri".
        return simpleTriple(h, t, n, slovakHundreds, slovakTens, slovakTeens, slovakUnits)
                .remove(QLatin1Char(' '));
    default:
        return simpleTriple(h, t, n, polishHundreds, polishTens, polishTeens, polishUnits);
    }
}

// The values index the word arrays of GroupForms and groupWord, so their order must stay billions,
// millions, thousands.
enum class Group { Billions, Millions, Thousands };

// Whether the group of three digits ends in a one of its own (1, 101, 201 ...).
bool endsInOne(const QString &text)
{
    // The tens digit must be 0: 21 is "einundzwanzig" in German and ends in its tens word, and 11
    // is a word of its own.
    return digitAt(text, 1) == 0 && digitAt(text, 2) == 1;
}

// The first three digits as a number from 0 to 999; "022" gives 22. The text must already be
// padded, or digits would be read at the wrong weight.
int tripleValue(const QString &text)
{
    return digitAt(text, 0) * 100 + digitAt(text, 1) * 10 + digitAt(text, 2);
}

// Group words that follow the count: Polish, Czech and Slovak take the
// singular for exactly one and the genitive plural after 5 and more. After 2,
// 3 and 4 they take the nominative plural; Polish and Czech also after a
// compound ending in them (22, 103, not 12 to 14: "dwadzieścia dwa tysiące",
// "dvacet dva miliony"), Slovak only after the number alone ("dvadsaťdva
// miliónov"). So 101 000 is "sto jeden tysięcy" and 1 000 "jeden tysiąc".
// Forms: billions, millions, thousands.
struct GroupForms
{
    const char *singular[3];
    const char *nominativePlural[3];
    const char *genitivePlural[3];
    bool pluralOnlyForTwoToFour;
};

const GroupForms polishForms = {{"miliard", "milion", "tysiąc"},
                                {"miliardy", "miliony", "tysiące"},
                                {"miliardów", "milionów", "tysięcy"},
                                false};
const GroupForms czechForms = {{"miliarda ", "milion ", "tisíc "},
                               {"miliardy ", "miliony ", "tisíce "},
                               {"miliard ", "milionů ", "tisíc "},
                               false};
const GroupForms slovakForms = {{"miliarda ", "milión ", "tisíc "},
                                {"miliardy ", "milióny ", "tisíc "},
                                {"miliárd ", "miliónov ", "tisíc "},
                                true};

// Picks the group word by the count in the first three digits. With the Polish forms 1 thousand
// takes "tysiąc", 104 takes "tysiące", and 112 takes "tysięcy" because its tens digit is 1.
QString countedGroupWord(const QString &text, Group group, const GroupForms &forms)
{
    const int index = int(group);
    const int t = digitAt(text, 1);
    const int n = digitAt(text, 2);
    const int value = tripleValue(text);
    if (value == 1)
        return u(forms.singular[index]);
    // The Slovak test looks at the whole value, so 22 fails it; the other one looks at the last
    // two digits, so 22 passes and 12 does not.
    if (forms.pluralOnlyForTwoToFour ? value >= 2 && value <= 4 : t != 1 && n >= 2 && n <= 4)
        return u(forms.nominativePlural[index]);
    return u(forms.genitivePlural[index]);
}

QString groupWord(const QString &text, Group group, int language)
{
    // Rows are English, German and French, the languages whose group word does not depend on the
    // count here. "tausend" has no blank behind, so that the next group joins on to it.
    static const char *const words[3][3] = {
        {"billion ", "million ", "thousand "},
        {"Milliarden ", "Millionen ", "tausend"},
        {"milliards ", "millions ", "mille "},
    };
    switch (language) {
    case 1: return u(words[0][int(group)]);
    case 2: return u(words[1][int(group)]);
    case 3: return countedGroupWord(text, group, czechForms);
    case 4: return u(words[2][int(group)]);
    case 5: return countedGroupWord(text, group, slovakForms);
    default: return countedGroupWord(text, group, polishForms);
    }
}

// The words of a non-empty group of thousands, millions or billions with its
// group word. German joins a thousand into one word with what follows
// ("eintausendzweihundert"); one thousand is "mille" in French, one million
// "eine Million" in German and "un million" in French.
QString groupInWords(const QString &text, Group group, int language)
{
    // Reads only the first three digits; what follows them in the text is left for the caller's
    // next step.
    const QString words = tripleInWords(text, language);
    // A group of zeros is silent: 1 000 005 must not mention thousands between the million and the
    // five.
    if (words.trimmed().isEmpty())
        return words;
    const bool one = tripleValue(text) == 1;
    if (language == 2) {
        // Returned without blanks, so 1234 runs together as "eintausend" and
        // "zweihundertvierunddreißig".
        if (group == Group::Thousands)
            return words + groupWord(text, group, language);
        // Replaces both count and group word, since the singular is neither "ein" nor a plural
        // noun.
        if (one)
            return group == Group::Millions ? QStringLiteral(" eine Million ")
                                            : QStringLiteral(" eine Milliarde ");
        // Before the feminine Millionen and Milliarden a final one is "eine":
        // "zweihunderteine Millionen".
        const QString counted = endsInOne(text) ? words + QLatin1Char('e') : words;
        return QLatin1Char(' ') + counted + QLatin1Char(' ') + groupWord(text, group, language);
    }
    QString counted = words;
    if (language == 3 && group == Group::Billions) {
        // "miliarda" is feminine: "jedna miliarda", "dvě miliardy".
        if (tripleValue(text) == 1)
            return QStringLiteral("jedna miliarda ");
        // Changes just the last word, so 22 gives "dvacet dvě miliardy". The count 12 ends in
        // "dvanáct " and is left alone.
        if (counted.endsWith(QLatin1String("dva")))
            counted.replace(counted.size() - 3, 3, u("dvě"));
    }
    if (language == 5) {
        // Slovak joins the thousands to their count ("dvetisíc", "stojedentisíc",
        // a thousand alone is "tisíc"); "miliarda" is feminine ("jedna miliarda",
        // "dve miliardy"), as is the two of "dvetisíc".
        const int value = tripleValue(text);
        // Each branch returns, as the general line at the end would put a blank between count and
        // "tisíc".
        if (group == Group::Thousands) {
            if (value == 1)
                return u("tisíc ");
            if (value == 2)
                return u("dvetisíc ");
            return counted + u("tisíc ");
        }
        // Only the counts 1 and 2 by themselves change; 22 keeps its masculine "dva" and goes on
        // to the general line.
        if (group == Group::Billions && value == 1)
            return QStringLiteral("jedna miliarda ");
        if (group == Group::Billions && value == 2)
            return QStringLiteral("dve miliardy ");
    }
    // Before "mille" the s of "cents" and "quatre-vingts" goes: "deux cent mille".
    if (language == 4 && group == Group::Thousands) {
        // The table words may end in a blank, which would hide the s from endsWith(): "deux cents
        // " must first become "deux cents".
        counted = counted.trimmed();
        if (counted.endsWith(QLatin1String("cents")) || counted.endsWith(QLatin1String("vingts")))
            counted.chop(1);
    }
    // Stands in for the whole phrase, so that 1000 is "mille" and not "un mille", and the million
    // and milliard are singular.
    if (language == 4 && one) {
        switch (group) {
        case Group::Thousands: return QStringLiteral("mille ");
        case Group::Millions: return QStringLiteral("un million ");
        case Group::Billions: return QStringLiteral("un milliard ");
        }
    }
    // May leave two blanks in a row where the count ends in one; numberTextInWords reduces them at
    // the end.
    return counted + QLatin1Char(' ') + groupWord(text, group, language);
}

QString zeroWord(int language)
{
    // Indexed by the print language itself, with Polish at 0, unlike the form tables, which start
    // at English.
    static const char *const words[] = {"zero", "zero", "null", "nula", "zéro", "nula"};
    return u(words[language >= 1 && language <= 5 ? language : 0]);
}

// Puts zeros in front until the length divides by three. The length includes a comma and its two
// decimals, which make up one group of their own, so the whole digits stay aligned: "1234,56"
// becomes "001234,56". A text with one decimal or three would shift them.
void padToTriples(QString &text)
{
    while (text.size() % 3 != 0)
        text.prepend(QLatin1Char('0'));
}

// The word for days after a count: "1 day", "3 dny", "14 dní".
QString dayWord(int count, int language)
{
    // Czech and Slovak have a separate form for 2 to 4, judged on the whole count, so 22 takes
    // "dní". Slovak is the default branch; translatePaymentTerm lets no language outside 1 to 5
    // through.
    const bool one = count == 1;
    const bool twoToFour = count >= 2 && count <= 4;
    switch (language) {
    case 1: return one ? u("day") : u("days");
    case 2: return one ? u("Tag") : u("Tage");
    case 3: return one ? u("den") : twoToFour ? u("dny") : u("dní");
    case 4: return one ? u("jour") : u("jours");
    default: return one ? u("deň") : twoToFour ? u("dni") : u("dní");
    }
}

} // namespace

// The form in the print language, with the separator for printing it after another text:
// "przelewem" in English gives " - bank transfer", or plain "bank transfer" without it. A language
// outside 1 to 5 gives an empty string either way.
QString paymentFormText(const QString &form, int language, bool withSeparator)
{
    if (language < 1 || language > 5)
        return QString();
    // A form the user added has no translation: its own name is printed, once.
    const QString translation = formTranslation(form, language);
    // With the separator nothing is added, as the name would otherwise stand there twice.
    if (translation.isEmpty())
        return withSeparator ? QString() : form;
    return withSeparator ? QStringLiteral(" - ") + translation : translation;
}

// Handles two fixed phrases through the dictionary, then dates, then terms counted in days. A term
// that fits none of these comes back untranslated, but in lower case.
QString translatePaymentTerm(const QString &term, int language)
{
    const QString lower = term.toLower();
    if (lower == u("w dniu dostawy"))
        return dictionaryText(42, language);
    if (lower == u("zgodnie z umową"))
        return dictionaryText(44, language);
    // Exactly two dots are taken for a date. English gets slashes, every other language keeps the
    // dots.
    if (lower.count(QLatin1Char('.')) == 2) {
        if (language == 1)
            return QString(lower).replace(QLatin1Char('.'), QLatin1Char('/'));
        return lower;
    }
    // The blank belongs to the search, so a count or another word has to stand before "dni".
    const int at = lower.indexOf(QLatin1String(" dni"));
    if (at < 0 || language < 1 || language > 5)
        return lower;
    // The last word before the blank: "przelew 14 dni" gives "14".
    const QString count = lower.left(at).section(QLatin1Char(' '), -1);
    bool isNumber = false;
    const int days = count.toInt(&isNumber);
    // Replaces the three letters of "dni" and keeps the blank and the rest: "14 dni" becomes "14
    // days". Where the word before is no number, 5 stands in to select the general plural.
    return QString(lower).replace(at + 1, 3, dayWord(isNumber ? days : 5, language));
}

// The Polish word comes first, with the dictionary's word for the print language in brackets after
// it.
QString remarksCaption(int language)
{
    return QStringLiteral("Uwagi (") + dictionaryText(36, language) + QStringLiteral("):");
}

QString exemptionCaption(int language)
{
    // By print language: the reference to the provision under which a supply is exempt.
    static const char *const captions[] = {
        "Podstawa do zwolnienia z VAT",  // Polish
        "Basis for VAT exemption",       // English
        "Grund der Steuerbefreiung",     // German
        "Důvod osvobození od DPH",       // Czech
        "Motif d'exonération de TVA",    // French
        "Dôvod oslobodenia od DPH",      // Slovak
    };
    // Polish, language 0, has a caption here too; a value outside the table gives an empty string.
    return language >= 0 && language <= 5 ? u(captions[language]) : QString();
}

QString vatProcedureNote(int procedure, int language)
{
    // A code without a row ends here, before -1 could reach the dictionary.
    const int row = procedureRow(procedure);
    if (row < 0)
        return QString();
    return quoteReportText(dictionaryText(row, language));
}

// Formats with two decimals because numberTextInWords relies on them, both for its groups of three
// and for the hundredths.
QString amountInWords(double value, int language, const QString &currencyWord)
{
    return numberTextInWords(formatAmount(value, 2), language, currencyWord);
}

// Works from the left, cutting three digits off the text at each step. "1234,56" in English is
// padded to "001234,56"; "001" gives "one thousand", "234" gives "two hundred thirty-four", and
// after the currency word comes "56/100". The text needs a comma with two decimals, or no comma at
// all.
QString numberTextInWords(const QString &numberText, int language,
                          const QString &currencyWord)
{
    QString text = numberText;
    QString result;
    double value = 0;
    // The sign goes into words and out of the text, where it would be counted as a digit: "-5,00"
    // would have its comma at 2 instead of 1.
    if (parseAmountText(text, &value) && value < 0) {
        text.remove(QLatin1Char('-'));
        result = language == 4 ? QStringLiteral("moins ") : QStringLiteral("minus ");
    }
    const int comma = text.indexOf(QLatin1Char(','));
    int n = comma >= 0 ? comma : int(text.size());
    // Twelve digits are four groups of three, the most that billions down to units can name.
    if (n > 12 || text.isEmpty())
        return result;

    // Largest group first, as each step removes the leading digits and leaves the next group in
    // front.
    const struct
    {
        int above;
        Group group;
    } groups[] = {{9, Group::Billions}, {6, Group::Millions}, {3, Group::Thousands}};
    bool anyWords = false;
    for (const auto &step : groups) {
        if (n <= step.above)
            continue;
        // Only the first step taken can add zeros; later ones find the length already a multiple
        // of three.
        padToTriples(text);
        const QString words = groupInWords(text, step.group, language);
        // Remembers that something was said, so that 1000 does not end in a zero word.
        anyWords = anyWords || !words.trimmed().isEmpty();
        result += words;
        text.remove(0, 3);
        // Keeps n in step with the text. From 4 digits it falls to 1, still above 0, so the last
        // three digits are always handled below.
        n -= 3;
    }
    if (n > 0) {
        padToTriples(text);
        QString words = tripleInWords(text, language);
        // Zero is spoken only when the whole part is nothing but zeros, as in "0,50".
        if (words.isEmpty() && !anyWords)
            words = zeroWord(language);
        // A German number ending in a one of its own ends in "eins":
        // "eins", "einhunderteins", "eintausendeins".
        if (language == 2 && endsInOne(text))
            words += QLatin1Char('s');
        // The currency word follows the last group even if that group is silent, as for 1000.
        result += words + QLatin1Char(' ') + currencyWord;
        text.remove(0, 3);
    }
    // What is left is the comma and the decimals, ",56"; a text without a comma is empty by now
    // and gets no hundredths.
    if (!text.isEmpty()) {
        text.remove(0, 1);
        result += QLatin1Char(' ') + text.left(2) + QStringLiteral("/100");
    }
    // The word tables carry their own blanks; joined, they never leave two in a row.
    return result.simplified();
}
