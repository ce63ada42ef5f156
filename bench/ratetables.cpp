// Reading a downloaded rate table of repeated lines, at 40,000 and 400,000 lines, compared
// with the plainest pass over the same bytes (a bare QXmlStreamReader reading every token).
// The time grows with the length of the file, not with its square; the longer table lies
// past the cap on rates and is refused, after the same single pass.
//
//     ratetables_bench

#include "benchtiming.h"

#include <documents/ratetablereaders.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// The central bank's table A with its position repeated: one line per position.
static QByteArray repeatedTable(int lines)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tabela_kursow typ=\"A\">\n"
                     "<numer_tabeli>020/A/NBP/2017</numer_tabeli>\n"
                     "<data_publikacji>2017-01-31</data_publikacji>\n";
    const QByteArray line = "<pozycja><nazwa_waluty>dolar amerykanski</nazwa_waluty>"
                            "<przelicznik>1</przelicznik><kod_waluty>USD</kod_waluty>"
                            "<kurs_sredni>4,0345</kurs_sredni></pozycja>\n";
    xml.reserve(xml.size() + qsizetype(lines) * line.size() + 20);
    for (int i = 0; i < lines; ++i)
        xml += line;
    return xml + "</tabela_kursow>\n";
}

static void plainPass(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
}

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QDate today(2017, 1, 31);
    std::printf("%10s %10s %12s %12s %8s %14s  %s\n", "lines", "MB", "read ms", "bound ms",
                "ratio", "us per line", "result");
    for (const int lines : {40000, 400000}) {
        const QByteArray xml = repeatedTable(lines);
        RateTableRead read;
        const int runs = lines > 100000 ? 3 : 7;
        const double ours = measure(runs, [&] { read = readNbpTable(xml, today); });
        const double bound = measure(runs, [&] { plainPass(xml); });
        const double perLine = ours * 1000 / lines;
        const QString result = read.outcome == RateTableRead::Read
                ? QStringLiteral("%1 currencies").arg(read.rates.size())
                : QStringLiteral("refused: ") + read.error;
        std::printf("%10d %10.1f %12.1f %12.1f %8.2f %14.3f  %s\n", lines,
                    xml.size() / 1048576.0, ours, bound, ours / bound, perLine,
                    qPrintable(result));
    }
    std::printf("cap: %d rates per table\n", kMaxRateLines);
    return 0;
}
