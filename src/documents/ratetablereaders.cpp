#include "ratetablereaders.h"

#include <frame/amounts.h>
#include <frame/money.h>

#include <QSet>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <functional>
#include <utility>

namespace {

// One small element of a table file (a position, a day's rate) read whole.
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

// An open element above the ones read whole.
struct Ancestor
{
    QString name;
    QXmlStreamAttributes attributes;
};

constexpr int kMaxDepth = 16;

bool isForbidden(QXmlStreamReader::TokenType token)
{
    // Outside files carry no document types and no entities of their own.
    return token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference;
}

bool readElement(QXmlStreamReader &reader, Element &element, int depth)
{
    element.name = reader.qualifiedName().toString();
    element.attributes = reader.attributes();
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (isForbidden(token)) {
            reader.raiseError(QStringLiteral("document type or entity not allowed"));
            return false;
        }
        switch (token) {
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
        default:
            break;
        }
    }
    return false;
}

using ElementTaker = std::function<void(const QList<Ancestor> &, const Element &)>;

// Walks a whole document once, in step with its size: each element at unitDepth (the
// root is at 0) is read whole and handed to take with the elements open above it, then
// dropped, so a huge file never stands in memory as a tree. False with the reason when
// the document is not whole and well formed.
bool streamDocument(const QByteArray &xml, int unitDepth, const ElementTaker &take,
                    QString *rootName, QString *error)
{
    QXmlStreamReader reader(xml);
    QList<Ancestor> open;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (isForbidden(token)) {
            reader.raiseError(QStringLiteral("document type or entity not allowed"));
            break;
        }
        if (token == QXmlStreamReader::EndElement) {
            open.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (open.isEmpty()) {
            if (haveRoot) {
                reader.raiseError(QStringLiteral("a second root element"));
                break;
            }
            haveRoot = true;
            *rootName = reader.qualifiedName().toString();
        }
        if (open.size() < unitDepth) {
            if (open.size() >= kMaxDepth) {
                reader.raiseError(QStringLiteral("elements nested too deeply"));
                break;
            }
            open.append({reader.qualifiedName().toString(), reader.attributes()});
            continue;
        }
        Element unit;
        if (!readElement(reader, unit, open.size())) {
            if (!reader.hasError())
                reader.raiseError(QStringLiteral("unexpected end of the document"));
            break;
        }
        take(open, unit);
    }
    if (!reader.hasError() && !open.isEmpty())
        reader.raiseError(QStringLiteral("unexpected end of the document"));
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

// The rates of one table as they are read: one entry per currency, the codes met kept in
// a hash set, so a file of repeated lines costs no more than its length.
class RateCollector
{
public:
    // EUR and USD go to the second place as they come, PLN is left out, the rest
    // follows in the file's order; a currency met again keeps its first rate.
    void add(const currency &entry)
    {
        ++m_lines;
        const QString code = entry.getCode();
        if (code == QLatin1String("PLN") || m_seen.contains(code) || m_lines > kMaxRateLines)
            return;
        m_seen.insert(code);
        if (code == QLatin1String("EUR") || code == QLatin1String("USD"))
            m_front.prepend(entry);
        else
            m_rest.append(entry);
    }
    bool overCap() const { return m_lines > kMaxRateLines; }
    QString capError() const
    {
        return QStringLiteral("%1 rates, more than the %2 a table may hold")
                .arg(m_lines)
                .arg(kMaxRateLines);
    }
    // PLN first, then the front (at most EUR and USD), then the rest.
    QList<currency> rates(const currency &home) const
    {
        QList<currency> rates;
        rates.reserve(1 + m_front.size() + m_rest.size());
        rates.append(home);
        rates.append(m_front);
        rates.append(m_rest);
        return rates;
    }

private:
    qsizetype m_lines = 0;
    QSet<QString> m_seen;
    QList<currency> m_front;
    QList<currency> m_rest;
};

RateTableRead failed(RateTableRead::Outcome outcome, const QString &error,
                     const QString &reason = QString())
{
    RateTableRead result;
    result.outcome = outcome;
    result.error = error;
    result.reason = reason;
    return result;
}

QString notPositive(const QString &code, const QString &rateText)
{
    return QStringLiteral("kurs %1 „%2” nie jest liczbą większą od zera")
            .arg(code, rateText.trimmed());
}

} // namespace

RateTableRead readNbpTable(const QByteArray &xml, const QDate &today)
{
    RateTableRead result;
    RateCollector collector;
    QString firstError;
    QString firstReason;
    bool haveNumber = false;
    bool haveDate = false;
    const auto take = [&](const QList<Ancestor> &, const Element &item) {
        if (item.name == QLatin1String("numer_tabeli")) {
            if (!std::exchange(haveNumber, true))
                result.tableNo = item.text.trimmed();
            return;
        }
        if (item.name == QLatin1String("data_publikacji")) {
            if (!std::exchange(haveDate, true))
                result.tableDate = item.text.trimmed();
            return;
        }
        if (item.name != QLatin1String("pozycja") || !firstError.isEmpty())
            return;
        const QString code = item.childText(QStringLiteral("kod_waluty"));
        const QString multiplierText = item.childText(QStringLiteral("przelicznik"));
        const QString rateText = item.childText(QStringLiteral("kurs_sredni"));
        bool multiplierOk = false;
        const int multiplier = multiplierText.toInt(&multiplierOk);
        double rate = 0;
        if (!isCurrencyCode(code) || !multiplierOk || multiplier < 1
            || !positiveNumber(rateText, &rate)) {
            firstError = QStringLiteral("position '%1' '%2' '%3' not valid")
                                 .arg(code, multiplierText, rateText);
            if (isCurrencyCode(code) && multiplierOk && multiplier >= 1)
                firstReason = notPositive(code, rateText);
            return;
        }
        currency entry;
        entry.setCode(code);
        entry.setMultiplier(multiplier);
        entry.setRate(rate);
        collector.add(entry);
    };
    QString rootName;
    QString error;
    if (!streamDocument(xml, 1, take, &rootName, &error))
        return failed(RateTableRead::NotLoaded, error);
    if (rootName != QLatin1String("tabela_kursow"))
        return failed(RateTableRead::NotValid, QStringLiteral("no element tabela_kursow"));
    static const QRegularExpression number(QStringLiteral("^\\d{3}/[A-Z]/NBP/\\d{4}$"));
    if (!number.match(result.tableNo).hasMatch())
        return failed(RateTableRead::NotValid,
                      QStringLiteral("table number '%1' not valid").arg(result.tableNo));
    if (!QDate::fromString(result.tableDate, QStringLiteral("yyyy-MM-dd")).isValid())
        return failed(RateTableRead::NotValid,
                      QStringLiteral("publication date '%1' not valid").arg(result.tableDate));
    if (!firstError.isEmpty())
        return failed(RateTableRead::NotValid, firstError, firstReason);
    if (collector.overCap())
        return failed(RateTableRead::NotValid, collector.capError());
    result.rates = collector.rates(homeCurrency(today));
    if (result.rates.size() < 2)
        return failed(RateTableRead::NotValid, QStringLiteral("no positions"));
    result.outcome = RateTableRead::Read;
    return result;
}

RateTableRead readEcbTable(const QByteArray &xml, const QString &date, const QDate &today)
{
    // The daily file has one dated element; the 90-day file one per day. The lines are
    // read at depth 3 (Envelope, Cube, the dated Cube), so neither file is held whole.
    struct Day
    {
        QList<currency> perEuro;
        double euroInZloty = 0;
        QString euroInZlotyText;
        QString error;
        QString reason;
        qsizetype lines = 0;
    };
    Day first;
    Day asked;
    int days = 0;
    QString lastTime;
    bool inAny = false;
    const auto addLine = [](Day &day, const QString &code, const QString &rateText) {
        ++day.lines;
        if (!day.error.isEmpty() || day.lines > kMaxRateLines)
            return;
        double rate = 0;
        if (!isCurrencyCode(code) || !positiveNumber(rateText, &rate)) {
            day.error = QStringLiteral("rate '%1' '%2' not valid").arg(code, rateText);
            if (isCurrencyCode(code))
                day.reason = notPositive(code, rateText);
            return;
        }
        if (code == QLatin1String("PLN")) {
            day.euroInZloty = rate;
            day.euroInZlotyText = rateText.trimmed();
            return;
        }
        currency entry;
        entry.setCode(code);
        entry.setRate(rate);
        day.perEuro.append(entry);
    };
    const auto take = [&](const QList<Ancestor> &open, const Element &line) {
        if (open.at(1).name != QLatin1String("Cube") || open.at(2).name != QLatin1String("Cube"))
            return;
        const QString time = open.at(2).attributes.value(QLatin1String("time")).toString();
        if (!inAny || time != lastTime) {
            inAny = true;
            lastTime = time;
            ++days;
        }
        const QString code = line.attributes.value(QLatin1String("currency")).toString();
        const QString rateText = line.attributes.value(QLatin1String("rate")).toString();
        if (days == 1)
            addLine(first, code, rateText);
        if (time == date)
            addLine(asked, code, rateText);
    };
    QString rootName;
    QString error;
    if (!streamDocument(xml, 3, take, &rootName, &error))
        return failed(RateTableRead::NotLoaded, error);
    if (rootName != QLatin1String("gesmes:Envelope"))
        return failed(RateTableRead::NotValid, QStringLiteral("no element gesmes:Envelope"));
    const Day *day = days == 1 ? &first : (asked.lines > 0 ? &asked : nullptr);
    if (!day)
        return failed(RateTableRead::NoRates, QStringLiteral("no rates of %1").arg(date));
    if (!day->error.isEmpty())
        return failed(RateTableRead::NotValid, day->error, day->reason);
    if (day->lines > kMaxRateLines)
        return failed(RateTableRead::NotValid,
                      QStringLiteral("%1 rates, more than the %2 a table may hold")
                              .arg(day->lines)
                              .arg(kMaxRateLines));
    // Without the zloty's own rate every other rate would stay per euro.
    if (day->euroInZloty <= 0)
        return failed(RateTableRead::NotValid, QStringLiteral("no PLN rate"));

    // A zloty rate so small (or another rate so large) that a rate in PLN comes
    // to nothing at four places is no table to price a document with.
    const auto zeroAfterConversion = [&](const QString &code) {
        return failed(RateTableRead::NotValid,
                      QStringLiteral("PLN rate %1 gives %2 a rate of 0")
                              .arg(day->euroInZlotyText, code),
                      QStringLiteral("kurs PLN %1 za euro daje kurs %2 równy zero")
                              .arg(day->euroInZlotyText, code));
    };
    const double euro = roundMoney(day->euroInZloty, 4);
    if (euro <= 0)
        return zeroAfterConversion(QStringLiteral("EUR"));
    RateCollector collector;
    for (currency entry : day->perEuro) {
        if (entry.getCode() == QLatin1String("EUR"))
            continue; // the euro's own rate is the zloty's, set below
        const double inZloty = roundMoney(day->euroInZloty / entry.getRate(), 4);
        if (inZloty <= 0)
            return zeroAfterConversion(entry.getCode());
        entry.setRate(inZloty);
        collector.add(entry);
    }
    collector.add(currency(QStringLiteral("EUR"), 1, euro,
                           today.toString(QStringLiteral("yyyy-MM-dd"))));
    RateTableRead result;
    result.rates = collector.rates(homeCurrency(today));
    result.outcome = RateTableRead::Read;
    return result;
}
