/*
 * Holds the rules of the editors as free functions without state: they turn typed text into
 * numbers and back, and decide which of the typed and stored values to save.
 */
#include "editorrules.h"

#include <frame/amounts.h>
#include <frame/textconversions.h>

#include <QLocale>

namespace EditorRules {

QString normalizeDiscountText(const QString &text)
{
    const QString kept = sanitizeNumber(text, true);
    // Text that cannot be read counts as 0 here and is therefore kept.
    return readNumber(kept, 0) >= 100 ? QStringLiteral("0") : kept;
}

double readNumber(const QString &text, double fallback, bool *ok)
{
    QString normalised = trimText(text);
    // "1 234,50" as amounts are shown, or typed so.
    normalised.remove(QLatin1Char(' '));
    normalised.remove(QChar(0x00a0));
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    if (normalised.endsWith(QLatin1Char('.')))
        normalised.chop(1);
    // Stays false for empty text, which thus gives the fallback. "1 234,50" becomes 1234.5, and
    // "12," is read as 12.
    bool converted = false;
    const double value = normalised.isEmpty() ? 0 : QLocale::c().toDouble(normalised, &converted);
    if (ok)
        *ok = converted;
    return converted ? value : fallback;
}

QString generalNumberText(double value)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0,3".
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

PriceTexts recalculatePrices(int priceMode, bool grossChosen, const PriceTexts &typed,
                             const QString &vatRate)
{
    PriceTexts result = typed;
    if (priceMode == 1) {
        if (!grossChosen)
            return result;
        result.gross = formatMoneyText(typed.gross, 2);
        // Computed from the formatted gross text, not the typed one, so the two shown prices
        // agree.
        result.net = netFromGrossText(result.gross, vatRate, 2);
    } else {
        result.net = formatMoneyText(typed.net, 2);
        result.gross = grossFromNetText(result.net, vatRate, 2);
    }
    return result;
}

QString countryCodeOnSave(bool loaded, const QString &shown, const QString &shownAtLoad,
                          const QString &storedCode, const QString &typedCode)
{
    if (loaded && shown == shownAtLoad)
        return storedCode;
    return typedCode;
}

StockValues stockOnSave(bool warehouseMode, bool ticked, const StockValues &typed,
                        const StockValues &stored)
{
    if (!warehouseMode)
        return stored;
    // An unticked box saves default values, dropping both typed and stored ones.
    return ticked ? typed : StockValues();
}

bool isPackageCount(const QString &countText)
{
    if (countText.isEmpty())
        return false;
    bool ok = false;
    const int count = trimText(countText).toInt(&ok);
    // Unreadable text counts as 1, so "abc" and "1" are no package, while "12" is.
    return (ok ? count : 1) > 1;
}

} // namespace EditorRules
