/*
 * Builds samples of exchange rate downloads as raw bytes: a table, a year list and a web page of
 * the Polish central bank, and two rate files of the European one. The samples agree with each
 * other: table 020 of 2017-01-31 is also an entry of the list and the link target of the page, and
 * the European files hold the same day. A changed date or number has to be changed in all of them.
 */
#include "ratetablesamples.h"

#include <QString>

namespace {

// The Polish letters of the samples in ISO-8859-2, the central bank's encoding.
QByteArray latin2(const QString &text)
{
    // The two lists run in parallel, one byte per letter: "ń" is at index 4 in the first and
    // becomes 0xF1, the fifth code. A letter added to one needs its byte at the same place in the
    // other.
    static const QString letters = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    static const char codes[] = "\xB1\xE6\xEA\xB3\xF1\xF3\xB6\xBC\xBF"
                                "\xA1\xC6\xCA\xA3\xD1\xD3\xA6\xAC\xAF";
    QByteArray bytes;
    for (const QChar c : text) {
        const int at = int(letters.indexOf(c));
        // Characters not in the list pass through as Latin-1, so the samples may use only ASCII
        // besides these letters.
        bytes.append(at >= 0 ? codes[at] : char(c.toLatin1()));
    }
    return bytes;
}

// The rate is passed as text, which keeps its decimal comma and its digits as written. It holds
// for as many units as the multiplier says: 100 forints at 1,3885 make 0.013885 for one.
QString position(const char *name, int multiplier, const char *code, const char *rate)
{
    return QStringLiteral("   <pozycja>\r\n"
                          "      <nazwa_waluty>%1</nazwa_waluty>\r\n"
                          "      <przelicznik>%2</przelicznik>\r\n"
                          "      <kod_waluty>%3</kod_waluty>\r\n"
                          "      <kurs_sredni>%4</kurs_sredni>\r\n"
                          "   </pozycja>\r\n")
            .arg(QString::fromUtf8(name))
            .arg(multiplier)
            .arg(QLatin1String(code), QLatin1String(rate));
}

} // namespace

namespace RateTableSamples {

QByteArray nbpTableA()
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\r\n"
                                  "<tabela_kursow typ=\"A\" uid=\"17a020\">\r\n"
                                  "   <numer_tabeli>020/A/NBP/2017</numer_tabeli>\r\n"
                                  "   <data_publikacji>2017-01-31</data_publikacji>\r\n");
    text += position("bat (Tajlandia)", 1, "THB", "0,1141");
    text += position("dolar amerykański", 1, "USD", "4,0081");
    text += position("dolar australijski", 1, "AUD", "3,0374");
    text += position("euro", 1, "EUR", "4,3012");
    text += position("forint (Węgry)", 100, "HUF", "1,3885");
    text += position("frank szwajcarski", 1, "CHF", "4,0363");
    text += position("funt szterling", 1, "GBP", "5,0418");
    text += position("jen (Japonia)", 100, "JPY", "3,5376");
    text += position("korona czeska", 1, "CZK", "0,1592");
    text += position("rupia indonezyjska", 10000, "IDR", "3,0047");
    text += position("SDR (MFW)", 1, "XDR", "5,4244");
    text += QStringLiteral("</tabela_kursow>\r\n");
    // Encoded last, so that the bytes match the encoding declared in the first line.
    return latin2(text);
}

QByteArray nbpYearList()
{
    // The list starts with a UTF-8 byte order mark, so the first name is "c017z170126" only once
    // these three bytes are skipped.
    QByteArray text = "\xEF\xBB\xBF";
    // The table's number in three digits, a "z", then year, month and day in two digits each:
    // "020z170131" is table 020 of 2017-01-31.
    const char *const days[] = {"017z170126", "018z170127", "019z170130", "020z170131",
                                "021z170201"};
    for (const char *day : days) {
        // Three names per day with the "a" table last, so a reader has to go by the first letter
        // and not by the position.
        for (const char *kind : {"c", "h", "a"})
            text += QByteArray(kind) + day + "\r\n";
    }
    // These two have a numbering of their own and stand after the others, out of date order: 25
    // January follows 1 February.
    text += "b004z170125\r\nb005z170201\r\n";
    return text;
}

QByteArray nbpCurrentPage()
{
    // The two links differ only in folder and extension, so a search for the table's name alone
    // would find both.
    return "<!DOCTYPE html>\r\n<html lang=\"pl\">\r\n<head><meta charset=\"iso-8859-2\">"
           "<title>Tabela A kursów średnich walut obcych</title></head>\r\n<body>\r\n"
           "<p class=\"file\"><a href=\"/kursy/xml/a020z170131.xml\">Powyższa tabela w formacie "
           ".xml</a></p>\r\n"
           "<p class=\"file\"><a href=\"/kursy/xls/a020z170131.xls\">Powyższa tabela w formacie "
           ".xls</a></p>\r\n</body>\r\n</html>\r\n";
}

// The days go inside an outer Cube and hold further Cubes themselves; the three levels share one
// element name and differ by their attributes: none, time, or currency with rate.
static QByteArray ecbEnvelope(const QByteArray &cubes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
           "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
           "\t<gesmes:subject>Reference rates</gesmes:subject>\n"
           "\t<gesmes:Sender>\n\t\t<gesmes:name>European Central Bank</gesmes:name>\n"
           "\t</gesmes:Sender>\n\t<Cube>\n"
           + cubes + "\t</Cube>\n</gesmes:Envelope>";
}

static QByteArray ecbDay(const QByteArray &day, const QByteArray &usd, const QByteArray &pln)
{
    return "\t\t<Cube time='" + day + "'>\n"
           "\t\t\t<Cube currency='USD' rate='" + usd + "'/>\n"
           "\t\t\t<Cube currency='JPY' rate='122.38'/>\n"
           "\t\t\t<Cube currency='CZK' rate='27.021'/>\n"
           "\t\t\t<Cube currency='GBP' rate='0.86075'/>\n"
           "\t\t\t<Cube currency='HUF' rate='309.51'/>\n"
           "\t\t\t<Cube currency='PLN' rate='" + pln + "'/>\n"
           "\t\t\t<Cube currency='CHF' rate='1.0700'/>\n"
           "\t\t</Cube>\n";
}

QByteArray ecbDaily()
{
    return ecbEnvelope(ecbDay("2017-01-31", "1.0789", "4.3135"));
}

QByteArray ecbNinetyDays()
{
    // Newest day first, starting with the day of ecbDaily(). The 28th and 29th, a weekend, have no
    // entry, so a lookup for them finds no exact match.
    return ecbEnvelope(ecbDay("2017-01-31", "1.0789", "4.3135")
                       + ecbDay("2017-01-30", "1.0681", "4.3225")
                       + ecbDay("2017-01-27", "1.0685", "4.3347"));
}

} // namespace RateTableSamples
