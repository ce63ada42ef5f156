#include "ratetablereaders.h"

#include <frame/amounts.h>

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// One element of a small table file: the tables are a few kilobytes, so the
// whole tree is read before any value is looked at.
struct Element
{
    QString name; // the qualified name as written ("gesmes:Envelope")
    QXmlStreamAttributes attributes;
    QString text;
    QList<Element> children;

    const Element *child(const QString &childName) const
    {
        for (const Element &element : children) {
            if (element.name == childName)
                return &element;
        }
        return nullptr;
    }
    QString childText(const QString &childName) const
    {
        const Element *element = child(childName);
        return element ? element->text.trimmed() : QString();
    }
};

constexpr int kMaxDepth = 16;

bool readElement(QXmlStreamReader &reader, Element &element, int depth)
{
    element.name = reader.qualifiedName().toString();
    element.attributes = reader.attributes();
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (depth >= kMaxDepth) {
                reader.raiseError(QStringLiteral("elements nested too deeply"));
                return false;
            }
            Element child;
            if (!readElement(reader, child, depth + 1))
                return false;
            element.children.append(child);
            break;
        }
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::Characters:
            element.text += reader.text();
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // Outside files carry no document types and no entities of their own.
            reader.raiseError(QStringLiteral("document type or entity not allowed"));
            return false;
        default:
            break;
        }
    }
    return false;
}

// The root element of a whole, well-formed document; false with the reason.
bool readDocument(const QByteArray &xml, Element &root, QString *error)
{
    QXmlStreamReader reader(xml);
    bool haveRoot = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            reader.raiseError(QStringLiteral("document type or entity not allowed"));
            break;
        }
        if (token == QXmlStreamReader::StartElement) {
            if (haveRoot || !readElement(reader, root, 0)) {
                if (!reader.hasError())
                    reader.raiseError(QStringLiteral("unexpected end of the document"));
                break;
            }
            haveRoot = true;
        }
    }
    if (reader.hasError() || !haveRoot) {
        *error = reader.hasError() ? reader.errorString() : QStringLiteral("empty document");
        return false;
    }
    return true;
}

// A number as the banks write it, "4,2843" or "4.2843"; false unless it is
// a number above zero.
bool positiveNumber(const QString &text, double *value)
{
    const QString trimmed = text.trimmed();
    static const QRegularExpression form(QStringLiteral("^\\d+([.,]\\d+)?$"));
    if (!form.match(trimmed).hasMatch())
        return false;
    QString cleaned = sanitizeNumber(trimmed, true);
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    *value = cleaned.toDouble(&ok);
    return ok && *value > 0;
}

bool isCurrencyCode(const QString &code)
{
    static const QRegularExpression form(QStringLiteral("^[A-Z]{3}$"));
    return form.match(code).hasMatch();
}

currency homeCurrency(const QDate &today)
{
    return currency(QStringLiteral("PLN"), 1, 1.0, today.toString(QStringLiteral("yyyy-MM-dd")));
}

// EUR and USD go to the second place as they come, PLN is left out, the rest
// follows in the file's order.
void place(QList<currency> &rates, const currency &entry)
{
    const QString code = entry.getCode();
    if (code == QLatin1String("EUR") || code == QLatin1String("USD"))
        rates.insert(1, entry);
    else if (code != QLatin1String("PLN"))
        rates.append(entry);
}

RateTableRead failed(RateTableRead::Outcome outcome, const QString &error)
{
    RateTableRead result;
    result.outcome = outcome;
    result.error = error;
    return result;
}

} // namespace

RateTableRead readNbpTable(const QByteArray &xml, const QDate &today)
{
    Element root;
    QString error;
    if (!readDocument(xml, root, &error))
        return failed(RateTableRead::NotLoaded, error);
    if (root.name != QLatin1String("tabela_kursow"))
        return failed(RateTableRead::NotValid, QStringLiteral("no element tabela_kursow"));

    RateTableRead result;
    result.tableNo = root.childText(QStringLiteral("numer_tabeli"));
    result.tableDate = root.childText(QStringLiteral("data_publikacji"));
    static const QRegularExpression number(QStringLiteral("^\\d{3}/[A-Z]/NBP/\\d{4}$"));
    if (!number.match(result.tableNo).hasMatch())
        return failed(RateTableRead::NotValid,
                      QStringLiteral("table number '%1' not valid").arg(result.tableNo));
    if (!QDate::fromString(result.tableDate, QStringLiteral("yyyy-MM-dd")).isValid())
        return failed(RateTableRead::NotValid,
                      QStringLiteral("publication date '%1' not valid").arg(result.tableDate));

    result.rates.append(homeCurrency(today));
    for (const Element &item : root.children) {
        if (item.name != QLatin1String("pozycja"))
            continue;
        const QString code = item.childText(QStringLiteral("kod_waluty"));
        const QString multiplierText = item.childText(QStringLiteral("przelicznik"));
        const QString rateText = item.childText(QStringLiteral("kurs_sredni"));
        bool multiplierOk = false;
        const int multiplier = multiplierText.toInt(&multiplierOk);
        double rate = 0;
        if (!isCurrencyCode(code) || !multiplierOk || multiplier < 1
            || !positiveNumber(rateText, &rate))
            return failed(RateTableRead::NotValid,
                          QStringLiteral("position '%1' '%2' '%3' not valid")
                                  .arg(code, multiplierText, rateText));
        currency entry;
        entry.setCode(code);
        entry.setMultiplier(multiplier);
        entry.setRate(rate);
        place(result.rates, entry);
    }
    if (result.rates.size() < 2)
        return failed(RateTableRead::NotValid, QStringLiteral("no positions"));
    result.outcome = RateTableRead::Read;
    return result;
}

RateTableRead readEcbTable(const QByteArray &xml, const QString &date, const QDate &today)
{
    Element root;
    QString error;
    if (!readDocument(xml, root, &error))
        return failed(RateTableRead::NotLoaded, error);
    if (root.name != QLatin1String("gesmes:Envelope"))
        return failed(RateTableRead::NotValid, QStringLiteral("no element gesmes:Envelope"));

    QList<currency> perEuro;
    double euroInZloty = 0;
    bool dayFound = false;
    for (const Element &cube : root.children) {
        if (cube.name != QLatin1String("Cube"))
            continue;
        // The daily file has one dated element; the 90-day file one per day.
        const Element *day = nullptr;
        if (cube.children.size() == 1) {
            day = &cube.children.first();
        } else {
            for (const Element &dated : cube.children) {
                if (dated.attributes.value(QLatin1String("time")) == date) {
                    day = &dated;
                    break;
                }
            }
        }
        if (!day)
            continue;
        dayFound = true;
        for (const Element &line : day->children) {
            const QString code = line.attributes.value(QLatin1String("currency")).toString();
            const QString rateText = line.attributes.value(QLatin1String("rate")).toString();
            double rate = 0;
            if (!isCurrencyCode(code) || !positiveNumber(rateText, &rate))
                return failed(RateTableRead::NotValid,
                              QStringLiteral("rate '%1' '%2' not valid").arg(code, rateText));
            if (code == QLatin1String("PLN")) {
                euroInZloty = rate;
                continue;
            }
            currency entry;
            entry.setCode(code);
            entry.setRate(rate);
            perEuro.append(entry);
        }
    }
    if (!dayFound)
        return failed(RateTableRead::NoRates, QStringLiteral("no rates of %1").arg(date));
    // Without the zloty's own rate every other rate would stay per euro.
    if (euroInZloty <= 0)
        return failed(RateTableRead::NotValid, QStringLiteral("no PLN rate"));

    RateTableRead result;
    result.rates.append(homeCurrency(today));
    for (currency entry : perEuro) {
        if (entry.getCode() != QLatin1String("EUR"))
            entry.setRate(roundTo(euroInZloty / entry.getRate(), 4));
        place(result.rates, entry);
    }
    result.rates.insert(1, currency(QStringLiteral("EUR"), 1, roundTo(euroInZloty, 4),
                                    today.toString(QStringLiteral("yyyy-MM-dd"))));
    result.outcome = RateTableRead::Read;
    return result;
}
