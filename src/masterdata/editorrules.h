#pragma once

#include <QString>

// The checks and reshaping that the master-data editors apply to what the
// user typed, kept apart from the windows so that they can be tested alone.
namespace EditorRules {

// The discount field as it is left: decimal characters only ("12.5" ->
// "12,5", "1-2" -> "12", "abc" -> "0"), and "0" for 100 or more; a negative
// value (a surcharge) has no lower bound.
QString normalizeDiscountText(const QString &text);
// A number typed with the decimal comma ("12," and ",5" read too, blanks between
// groups of thousands dropped: "1 234,5"); `fallback` for an empty text or one
// that is no number, *ok then false.
double readNumber(const QString &text, double fallback, bool *ok = nullptr);
// The shortest general decimal form with the decimal comma: 2.5 -> "2,5",
// 100 -> "100", 0.1 + 0.2 -> "0,3".
QString generalNumberText(double value);

struct PriceTexts
{
    QString net;
    QString gross;
};
// The goods editor's two prices after a change. Price mode 1 while the gross
// choice is selected: the gross text is re-written with two decimals and the
// net follows from it; mode 0: the net text is re-written and the gross
// follows; mode 1 with the net choice selected changes nothing. The rate is
// the number of the VAT text ("zw.", "nd.", "np." and "" count as 0).
PriceTexts recalculatePrices(int priceMode, bool grossChosen, const PriceTexts &typed,
                             const QString &vatRate);

// The country code an editor stores: for a loaded record whose country combo
// still shows what loading put there, the stored code, also an empty one or
// one the country table does not name (so an unchanged record stays unchanged);
// else `typedCode`, the code of what is shown now.
QString countryCodeOnSave(bool loaded, const QString &shown, const QString &shownAtLoad,
                          const QString &storedCode, const QString &typedCode);

struct StockValues
{
    double stock = 0;
    double minimum = -1;
};
// Stock and minimum that the goods editor stores. With stock keeping on, the
// ticked "Magazyn" stores what was typed and an unticked one 0 and -1 (not
// stock-kept). With stock keeping off the fields are hidden, so the stored
// values stay as they were.
StockValues stockOnSave(bool warehouseMode, bool ticked, const StockValues &typed,
                        const StockValues &stored);

// Whether a package count text makes the goods a package: its integer value
// (1 when it is no integer) is greater than 1.
bool isPackageCount(const QString &countText);

} // namespace EditorRules
