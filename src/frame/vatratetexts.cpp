#include "vatratetexts.h"

#include <QRegularExpression>


const QStringList &knownVatRates()
{
    static const QStringList rates = {
        QStringLiteral("0"),    QStringLiteral("4,8"), QStringLiteral("5"),
        QStringLiteral("5,2"),  QStringLiteral("6,5"), QStringLiteral("7"),
        QStringLiteral("8"),    QStringLiteral("9"),   QStringLiteral("13,5"),
        QStringLiteral("19"),   QStringLiteral("20"),  QStringLiteral("23"),
        QStringLiteral("nd."),  QStringLiteral("np."), QStringLiteral("zw.")};
    return rates;
}

namespace {

// A rate as a number in hundredths ("13,5" -> 1350); -1 when the text is no plain
// rate: digits with at most two decimals after "," or ".".
int hundredths(const QString &text)
{
    static const QRegularExpression rate(QStringLiteral("^([0-9]{1,3})(?:[.,]([0-9]{0,2}))?$"));
    const QRegularExpressionMatch match = rate.match(text);
    if (!match.hasMatch())
        return -1;
    const QString decimals = match.captured(2).leftJustified(2, QLatin1Char('0'));
    return match.captured(1).toInt() * 100 + decimals.toInt();
}

} // namespace

QString knownVatRate(const QString &typed)
{
    QString text = typed.simplified();
    if (text.endsWith(QLatin1Char('%'))) {
        text.chop(1);
        text = text.trimmed();
    }
    if (text.isEmpty())
        return QString();
    for (const QString &rate : knownVatRates()) {
        if (rate.endsWith(QLatin1Char('.'))) {
            // The texts of no rate are read with or without their dot, in any case.
            if (text.compare(rate, Qt::CaseInsensitive) == 0
                || text.compare(rate.chopped(1), Qt::CaseInsensitive) == 0)
                return rate;
        }
    }
    const int value = hundredths(text);
    if (value < 0)
        return QString();
    for (const QString &rate : knownVatRates()) {
        if (!rate.endsWith(QLatin1Char('.')) && hundredths(rate) == value)
            return rate;
    }
    return QString();
}
