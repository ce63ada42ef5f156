/*
 * Does the arithmetic and bookkeeping of a document's lines: numbering, discounts, amounts, sums
 * per VAT rate, and checks on what the lines contain. Lines are reached through first(), next()
 * and current() of the list itself, so one pass should not be started inside another on the same
 * list. A new line passes through prepareLine before it is stored. The totals are read from
 * m_vatRates and not from the lines, so after lines change, renumber or calculateCurrent and then
 * buildVatRates have to run before the totals follow.
 */
#include "adocumentitems.h"
#include "goodssource.h"
#include "iitem.h"
#include "item.h"
#include "printsettings.h"
#include "rowstore.h"

#include <frame/amounts.h>
#include <frame/money.h>
#include <frame/textconversions.h>

void AdocumentItems::assign(IdocumentItems &other)
{
    // The settings are copied before the lines, because addLine already uses the document kind,
    // the basis and the discount for all. The exemption and the default VAT rate are not taken
    // over; this list keeps its own.
    clear();
    m_types = other.types();
    m_currency.assign(other.getCurrency());
    m_calculationBasis = other.calculationBasis();
    m_paid = other.paid();
    m_remaining = other.remaining();
    m_discountForAll = other.discountForAll();
    // This takes the flag as the other list works it out, not its raw member, so it depends on the
    // other's remaining amount and kind at this moment.
    m_zaplacona = other.zaplaconaFlag();
    m_zaplaconaKept = other.zaplaconaKept();
    m_loadedFromDocuments = other.loadedFromDocuments();
    for (Iitem *line = other.first(); line; line = other.next())
        addLine(copyItem(*line));
    // Numbers and amounts have to be final before the rates are summed, since buildVatRates only
    // adds up what the lines hold.
    renumber(false);
    buildVatRates(false);
}

void AdocumentItems::writeVatRates(RowStore &table)
{
    m_vatRates.writeTo(table);
}

void AdocumentItems::writePrintItems(RowStore &table)
{
    // Clearing first lets the same table be filled again without doubling its rows. The values are
    // written as the lines hold them, so discounts and amounts must have been worked out before.
    table.clear();
    for (Iitem *line = first(); line; line = next()) {
        const int row = table.appendRow();
        table.setValue(row, QStringLiteral("Lp"), line->getLp());
        table.setValue(row, QStringLiteral("Nazwa"), line->getNazwa());
        table.setValue(row, QStringLiteral("Ilosc"), line->getIlosc());
        table.setValue(row, QStringLiteral("VAT"), vatRateText(line->getVat()));
        table.setValue(row, QStringLiteral("Jm"), line->getJm());
        table.setValue(row, QStringLiteral("Netto"), line->getNetto());
        table.setValue(row, QStringLiteral("Netto_jedn"), line->getNettoJedn());
        table.setValue(row, QStringLiteral("KwotaVAT"), line->getKwotaVat());
        table.setValue(row, QStringLiteral("Brutto"), line->getBrutto());
        table.setValue(row, QStringLiteral("Brutto_jedn"), line->getBruttoJedn());
        table.setValue(row, QStringLiteral("PKWiU"), line->getPkwiu());
        table.setValue(row, QStringLiteral("Klasa"), line->getKlasa());
        table.setValue(row, QStringLiteral("Opis"), line->getOpis());
        table.setValue(row, QStringLiteral("RabatPr"), line->getRabatPr());
        table.setValue(row, QStringLiteral("NettoPr"), line->getNettoPr());
        table.setValue(row, QStringLiteral("Kraj"), line->getKraj());
        table.setValue(row, QStringLiteral("KodTaryfy"), line->getKodTaryfy());
        // CORRECTED_ITEMS_REPORT keeps no discount per unit.
        if (table.hasColumn(QStringLiteral("Discount")))
            table.setValue(row, QStringLiteral("Discount"),
                           line->getNettoPr() - line->getNettoJedn());
    }
}

// True when some line has a discount strictly between 0 and 100 and no line has a negative one.
// Discounts of 0 and 10 give true, 0 and 100 give false, and 10 and -5 give false.
bool AdocumentItems::hasPartialDiscount()
{
    bool partial = false;
    for (Iitem *line = first(); line; line = next()) {
        const double discount = line->getRabatPr();
        if (discount < 0)
            return false;
        if (discount > 0 && discount < 100)
            partial = true;
    }
    return partial;
}

bool AdocumentItems::hasPkwiu()
{
    for (Iitem *line = first(); line; line = next()) {
        if (!line->getPkwiu().isEmpty())
            return true;
    }
    return false;
}

bool AdocumentItems::hasDescription()
{
    // With descriptions switched off in the print settings the lines are not looked at, so the
    // answer is false even if some have one.
    if (!getPrintSettings()->drukujOpisTowaru)
        return false;
    for (Iitem *line = first(); line; line = next()) {
        if (!line->getOpis().isEmpty())
            return true;
    }
    return false;
}

bool AdocumentItems::hasClass()
{
    for (Iitem *line = first(); line; line = next()) {
        if (!line->getKlasa().isEmpty())
            return true;
    }
    return false;
}

bool AdocumentItems::hasExemptItem()
{
    // The result is stored before the kind is considered, because exemptionBasis depends on it
    // even for the kinds that answer false here. Until this method has run, exemptionBasis returns
    // an empty string.
    m_exemptFound = anyExemptLine();
    switch (m_types.kind) {
    case 31:
    case 12:
    case 7:
    case 4:
    case 16:
    case 13:
        return false;
    default:
        return m_exemptFound;
    }
}

bool AdocumentItems::anyExemptLine()
{
    bool found = false;
    // The place is remembered and put back after the search, which may stop in the middle of the
    // list.
    const int saved = position();
    for (Iitem *line = first(); line; line = next()) {
        if (line->getVat() == QLatin1String("zw.")) {
            found = true;
            break;
        }
    }
    setPosition(saved);
    return found;
}

void AdocumentItems::calculateCurrent()
{
    if (Iitem *line = current())
        line->calculate(m_calculationBasis, defaultVatFor());
}

void AdocumentItems::discountCurrent()
{
    if (Iitem *line = current())
        line->applyDiscount(m_calculationBasis);
}

void AdocumentItems::clearCorrection()
{
    m_loadedFromDocuments = false;
    m_types.correctionTarget = 0;
}

void AdocumentItems::renumber(bool skipStockCheck)
{
    // Negative numbers first, so that no two lines ever share a number while
    // the lines are numbered again.
    int k = 0;
    // Three lines become -1, -2, -3 here and 1, 2, 3 in the next pass.
    for (Iitem *line = first(); line; line = next()) {
        line->edit();
        line->setLp(-(++k));
        line->post();
    }

    const GoodsSource &goods = goodsSource();
    // Quantities are checked only in warehouse mode, for a document that takes from stock, and
    // when the caller has not asked to skip it. Lines without a matching goods record keep their
    // quantity.
    const bool checkStockNow = goods.isWarehouseMode() && m_types.takesFromStock()
        && !skipStockCheck;
    k = 0;
    for (Iitem *line = first(); line; line = next()) {
        line->edit();
        line->setLp(++k);
        if (checkStockNow) {
            if (const auto record = goods.find(line->getIdent(), line->getNazwa()))
                line->setIlosc(checkStock(*record, line->getIlosc(), m_loadedFromDocuments));
        }
        line->post();
    }

    // Amounts come last because the pass above may have changed quantities. The discount is
    // applied before calculate, so that the amounts are worked out from the discounted price.
    const QString vat = defaultVatFor();
    for (Iitem *line = first(); line; line = next()) {
        line->applyDiscount(m_calculationBasis);
        line->calculate(m_calculationBasis, vat);
    }
}

// Rebuilds the rates from nothing, so calling it again does not add twice. With onlyIssued, lines
// whose getWydano() is 0 are left out.
void AdocumentItems::buildVatRates(bool onlyIssued)
{
    VatRateSums sums;
    for (Iitem *line = first(); line; line = next()) {
        if (onlyIssued && line->getWydano() == 0)
            continue;
        sums.add(line->getVat(), lineAmount(*line));
    }
    m_vatRates.setFromSums(sums, m_calculationBasis);
}

double AdocumentItems::lineAmount(const Iitem &line) const
{
    return m_calculationBasis == 0 ? line.getNetto() : line.getBrutto();
}

double AdocumentItems::discountTotal()
{
    setModified(false);
    // The exact products of the lines' four-place numbers, the sum rounded once.
    Money sum;
    for (Iitem *line = first(); line; line = next()) {
        // The discount is applied on the net basis whatever the list's own basis is, because the
        // difference below is taken between net unit prices.
        line->applyDiscount(0);
        sum += Money::product(Money::fromDouble(line->getNettoPr(), 4)
                                      - Money::fromDouble(line->getNettoJedn(), 4),
                              Money::fromDouble(line->getIlosc(), 4), Money::kPlaces);
    }
    return sum.rounded(2).toDouble();
}

// Uses the price before discount as the lines hold it and applies nothing to them. Rounding waits
// for the sum: two lines of 0.0040 give 0.01, where rounding each would give 0.00.
double AdocumentItems::totalBeforeDiscount()
{
    Money sum;
    for (Iitem *line = first(); line; line = next())
        sum += Money::product(Money::fromDouble(line->getNettoPr(), 4),
                              Money::fromDouble(line->getIlosc(), 4), Money::kPlaces);
    return sum.rounded(2).toDouble();
}

void AdocumentItems::addEmptyLine()
{
    Iitem *line = newLine();
    // The rate has to be set before addLine, which calculates the line.
    line->setVat(defaultVatFor());
    addLine(line);
}

void AdocumentItems::addFromGoods(const QString &ident)
{
    Iitem *line = newLine();
    line->fillFromGoods(ident, goodsSource().isWarehouseMode() && m_types.takesFromStock());
    addLine(line);
}

void AdocumentItems::setDiscountForAll(double percent)
{
    // An unchanged percentage costs no pass, and 100 or more is refused with the old value kept.
    // Going from 10 to 0 does reach the lines and writes 0 to them.
    if (percent == m_discountForAll || percent >= 100)
        return;
    m_discountForAll = percent;
    setModified(false);
    for (Iitem *line = first(); line; line = next()) {
        line->edit();
        line->setRabatPr(percent);
        line->applyDiscount(m_calculationBasis);
    }
}

double AdocumentItems::factor(bool convert) const
{
    return convert ? m_currency.unitRate() : 1.0;
}

double AdocumentItems::netTotal(bool convert) const
{
    return m_vatRates.netTotal(m_calculationBasis, factor(convert));
}

double AdocumentItems::vatTotal(bool convert) const
{
    return m_vatRates.vatTotal(factor(convert));
}

double AdocumentItems::grossTotal(bool convert) const
{
    return m_vatRates.grossTotal(m_calculationBasis, factor(convert));
}

// The order of the tests matters. While a stored document is edited, a kept flag wins even if
// nothing remains to be paid. Otherwise a remaining amount of 0 or kind 7 gives false, then a
// stored document gives its own flag, and anything else gives true. A new document of another kind
// with 50 remaining is therefore true.
bool AdocumentItems::zaplaconaFlag() const
{
    if (m_zaplaconaKept && getPrintSettings()->editingStored)
        return m_zaplacona;
    if (m_remaining == 0 || m_types.kind == 7)
        return false;
    if (getPrintSettings()->editingStored)
        return m_zaplacona;
    return true;
}

QString AdocumentItems::exemptionBasis() const
{
    return m_exemptFound ? trimText(m_exemptionBasis) : QString();
}

void AdocumentItems::setExemption(qint16 type, const QString &basis)
{
    m_exemptionType = type;
    m_exemptionBasis = basis;
}

QString AdocumentItems::defaultVatFor() const
{
    // Kind 8 overrides the configured default with the rate "0".
    return m_types.kind == 8 ? QStringLiteral("0") : m_defaultVat;
}

// Must run before the line is added: count() does not include it yet, so the first line of an
// empty list gets number 1. A discount for all that is not 0 replaces the line's own; at 0 the
// line keeps what it has.
void AdocumentItems::prepareLine(Iitem &line)
{
    if (m_discountForAll != 0)
        line.setRabatPr(m_discountForAll);
    line.setLp(count() + 1);
    line.calculate(m_calculationBasis, defaultVatFor());
}

void AdocumentItems::addLine(Iitem *line)
{
    prepareLine(*line);
    add(line);
}

void AdocumentItems::addLine(std::unique_ptr<Iitem> line)
{
    prepareLine(*line);
    add(std::move(line));
}
