/*
 * Translates between the Polish texts of a document's settings and their numeric codes. Longer
 * choices are searched in tables from the top, with a fallback when nothing fits, while choices of
 * two values are compared directly. Accepted names and names given back mostly have separate
 * tables, and several codes can share a name, so a round trip may change the code: kind 9 gives
 * "faktura RR", which reads back as 5. Both tables need a look when a code is added.
 */
#include "kindtables.h"
#include <frame/dateconversions.h>
#include <frame/textconversions.h>
#include <platform/clock.h>

namespace {

// The name is UTF-8 and is decoded at each comparison. In a table used for reading it must be
// lower case, since only the searched text is lowered and a capital here would never match.
struct Entry
{
    int code;
    const char *name;
};

// Accepted names (lower case) of the text-to-code direction.
const Entry kindNamesIn[] = {
    {0, "faktura"}, {1, "faktura mp"}, {2, "faktura marża"}, {3, "faktura wewnętrzna"},
    {4, "rachunek"}, {5, "faktura rr"}, {6, "faktura zaliczkowa"}, {7, "paragon"},
    {8, "faktura unijna"}, {9, "faktura rr fundusz"}, {10, "faktura z przelewem"},
    {11, "faktura zakupowa"}, {12, "faktura eksport poza ue"}, {13, "zlecenie"},
    {14, "faktura uproszczona"}, {16, "wz"}, {31, "faktura zagraniczna"},
};

// Names given back for a code.
const Entry kindNamesOut[] = {
    {0, "faktura"}, {1, "faktura"}, {2, "faktura"}, {3, "faktura wewnętrzna"},
    {4, "rachunek"}, {5, "faktura RR"}, {6, "faktura zaliczkowa"}, {7, "paragon"},
    {8, "faktura unijna"}, {9, "faktura RR"}, {10, "faktura z przelewem"},
    {11, "faktura zakupowa"}, {12, "faktura eksport poza UE"}, {13, "zlecenie"},
    {14, "faktura"}, {16, "wz"}, {17, "nota ksiegowa"}, {18, "nota korygujaca"},
    {19, "faktura"}, {20, "faktura"}, {31, "faktura zagraniczna"}, {32, "faktura RR"},
    {33, "faktura RR"}, {254, "faktura"}, {255, "wszystkie"},
};

// Code 2 has a name of its own here, but proceduresOut gives "standard" for it, which reads back
// as 0.
const Entry proceduresIn[] = {
    {0, "standard"}, {1, "uproszczona"}, {2, "umowne ceny brutto"},
    {3, "marża - biura podróży"}, {4, "marża - towary używane"},
    {5, "marża - dzieła sztuki"}, {6, "marża - przedmioty kolekcjonerskie i antyki"},
    {7, "odwrotne obciążenie"}, {8, "metoda kasowa"}, {9, "samofakturowanie"},
};

const Entry proceduresOut[] = {
    {0, "standard"}, {1, "uproszczona"}, {2, "standard"},
    {3, "marża - biura podróży"}, {4, "marża - towary używane"},
    {5, "marża - dzieła sztuki"}, {6, "marża - przedmioty kolekcjonerskie i antyki"},
    {7, "odwrotne obciążenie"}, {8, "metoda kasowa"}, {9, "samofakturowanie"},
};

const Entry countriesIn[] = {{0, "wielka brytania"}, {1, "niemcy"}, {2, "irlandia"}};
const Entry countriesOut[] = {{0, "Wielka Brytania"}, {1, "Niemcy"}, {2, "Irlandia"}};

// One table serves both directions, which works because the names given back are lower case as
// well.
const Entry languages[] = {
    {1, "angielski"}, {2, "niemiecki"}, {3, "czeski"}, {4, "francuski"}, {5, "słowacki"},
};

const Entry stagesIn[] = {{0, "nowa"}, {1, "kontynuacja"}, {2, "końcowa"}};
// Code 0 has no entry and gets its name, "nowa", through the fallback of advanceStageName.
const Entry stagesOut[] = {{1, "kontynuacja"}, {2, "końcowa"}};

// The array length comes from the type, so it cannot disagree with the table. With kindNamesIn,
// "Paragon" gives 7, but "paragon" followed by a space matches nothing and gives the fallback.
template<size_t N>
int codeOf(const Entry (&table)[N], const QString &name, int fallback)
{
    const QString lower = name.toLower();
    for (const Entry &entry : table) {
        if (lower == QString::fromUtf8(entry.name))
            return entry.code;
    }
    return fallback;
}

template<size_t N>
QString nameOf(const Entry (&table)[N], int code, const char *fallback)
{
    for (const Entry &entry : table) {
        if (entry.code == code)
            return QString::fromUtf8(entry.name);
    }
    return QString::fromUtf8(fallback);
}

} // namespace

qint16 documentKindOf(const QString &name)
{
    // The fallback 0 is also the code of "faktura", so a caller cannot tell an unknown text from
    // that one.
    return qint16(codeOf(kindNamesIn, name, 0));
}

QString documentKindName(int kind)
{
    return nameOf(kindNamesOut, kind, "faktura");
}

qint16 vatProcedureOf(const QString &name)
{
    return qint16(codeOf(proceduresIn, name, 0));
}

QString vatProcedureName(int code)
{
    return nameOf(proceduresOut, code, "standard");
}

qint16 foreignCountryOf(const QString &name)
{
    return qint16(codeOf(countriesIn, name, 0));
}

QString foreignCountryName(int code)
{
    return nameOf(countriesOut, code, "Wielka Brytania");
}

qint16 isVatVariant(const QString &name)
{
    return name.toLower() == QLatin1String("vat") ? 1 : 0;
}

QString vatVariantName(int code)
{
    return code == 1 ? QStringLiteral("vat") : QStringLiteral("no vat");
}

qint16 irelandVariantOf(const QString &name)
{
    // Any text but "standard" counts as 1, an empty one included, whereas irelandVariantName
    // treats any code but 1 as "standard".
    return name.toLower() == QLatin1String("standard") ? 0 : 1;
}

QString irelandVariantName(int code)
{
    return code == 1 ? QStringLiteral("rachunek") : QStringLiteral("standard");
}

qint32 printLanguageOf(const QString &name)
{
    return codeOf(languages, name, 1);
}

QString printLanguageName(int code)
{
    return nameOf(languages, code, "angielski");
}

qint16 advanceStageOf(const QString &name)
{
    return qint16(codeOf(stagesIn, name, 0));
}

QString advanceStageName(int code)
{
    return nameOf(stagesOut, code, "nowa");
}

bool isGrossBasis(const QString &name)
{
    return name.trimmed().toLower() == QLatin1String("brutto");
}

QString calculationBasisName(int code)
{
    return code == 1 ? QStringLiteral("brutto") : QStringLiteral("netto");
}

// The date is taken from the clock at each call, so a caption made on another day differs. Quoting
// comes last and also covers the empty caption, so the report receives a quoted text in both
// cases.
QString duplicateCaption(bool duplicate)
{
    QString caption;
    if (duplicate)
        caption = QStringLiteral("DUPLIKAT z dnia ") + formatDatePl(currentDate());
    return quoteReportText(caption);
}
