#include "linevatrate.h"

#include <frame/vatratetexts.h>

namespace {

// The rates the cell takes are those of the rate list.
QString notAVatRateText(const QString &text)
{
    QString shown = text.simplified();
    if (shown.size() > 40)
        shown = shown.left(40) + QStringLiteral("…");
    return QStringLiteral("„%1” nie jest stawką VAT. Proszę wybrać stawkę z listy, "
                          "np. 23, 8, 5, 0 lub zw.")
            .arg(shown);
}

} // namespace

bool acceptLineVatRate(int edition, const QString &text, QString *rate, QString *refusal)
{
    rate->clear();
    if (text.trimmed().isEmpty())
        return true;
    const QString known = knownVatRate(text);
    if (known.isEmpty()) {
        *refusal = notAVatRateText(text);
        return false;
    }
    // A seller outside VAT issues bills: a rate on them would charge VAT he may not.
    if (edition == 1 && known != QLatin1String("0")) {
        *refusal = QStringLiteral("Rachunek nie zawiera VAT: stawka „%1” nie może być użyta, "
                                  "wszystkie pozycje mają stawkę 0.")
                           .arg(known);
        return false;
    }
    *rate = known;
    return true;
}
