/*
 * Works out the net, VAT and gross of an advance document and their spread over the VAT rates. The
 * getters call compute on first use, which fills m_spread and copies it to a scratch table if the
 * form database is connected. Later calls reuse the result until compute is called again or
 * setEarlierAdvances discards it; a change in the item list alone does not refresh it.
 */
#include "advancedocumentitems.h"

#include "currency.h"
#include "documentitems.h"
#include "documenttypes.h"
#include "idocumentitems.h"
#include "printtables.h"

#include <database/tformdatabase.h>
#include <frame/amounts.h>
#include <frame/money.h>
#include <frame/logging.h>

#include <QSqlQuery>

static const QString s_table = QStringLiteral("STAWKI_VAT_ZALICZKA");

static bool scratchConnected()
{
    return formDatabase() && formDatabase()->isConnected();
}

// m_items is initialised from m_ownedItems, and members are initialised in the order of their
// declaration, so m_ownedItems has to be declared first.
advanceDocumentItems::advanceDocumentItems()
    : m_ownedItems(newDocumentItems())
    , m_items(m_ownedItems.get())
    , m_spread(MemoryRowStore::stawkiVatZaliczkaColumns())
{
}

// A list passed in is only borrowed and has to outlive this object; for null an own empty-handed
// list is created instead.
advanceDocumentItems::advanceDocumentItems(IdocumentItems *items, double previousAdvances)
    : m_items(items)
    , m_previousAdvances(previousAdvances)
    , m_spread(MemoryRowStore::stawkiVatZaliczkaColumns())
{
    if (!m_items) {
        m_ownedItems = newDocumentItems();
        m_items = m_ownedItems.get();
    }
}

advanceDocumentItems::~advanceDocumentItems()
{
    if (m_computed)
        emptyScratchTable();
}

// Without a connection there is nothing to do, and a failed delete is only logged, so the
// destructor can call this without handling a result.
void advanceDocumentItems::emptyScratchTable()
{
    if (!scratchConnected())
        return;
    QSqlQuery query(formDatabase()->tempDatabase());
    if (!query.exec(QStringLiteral("DELETE FROM STAWKI_VAT_ZALICZKA")))
        getLogging().error(QStringLiteral("BrindelCode\\reports\\advanceDocumentItems "
                                          "the advance rates stay"));
}

void advanceDocumentItems::compute()
{
    m_net = 0;
    m_vat = 0;
    m_gross = 0;
    m_computed = false;
    m_spread.clear();

    double vat = 0;
    double net = 0;
    if (m_items->types().advanceStage == 2 && m_afterAdvances) {
        // A final invoice after advance invoices settles the order less what
        // they booked, rate by rate, so the chain's VAT adds up to the order's.
        m_items->vatRates().settleAfter(m_spread, vat, net, m_earlierParts);
        m_gross = (Money::fromDouble(vat, 2) + Money::fromDouble(net, 2)).toDouble();
    } else {
        // Here the gross is known first and is split into net and VAT. With 1000 paid and 230
        // remaining, stage 2 spreads 1230 and any other stage 1000.
        m_gross = m_items->paid();
        if (m_items->types().advanceStage == 2)
            m_gross += m_items->remaining();
        m_items->vatRates().spreadAmount(m_spread, vat, net, m_gross);
    }
    m_vat = vat;
    m_net = net;
    // The table is only a copy: the getters read the members, so a missing connection or a failed
    // write leaves their results usable.
    if (scratchConnected()) {
        QString error;
        if (!replacePrintTable(formDatabase()->tempDatabase(), s_table, m_spread, &error))
            getLogging().error(QStringLiteral("BrindelCode\\reports\\advanceDocumentItems::"
                                              "compute ")
                               + error);
    }
    m_computed = true;
}

void advanceDocumentItems::setEarlierAdvances(bool afterAdvances,
                                              const QList<AdvancePart> &parts)
{
    m_afterAdvances = afterAdvances;
    m_earlierParts = parts;
    m_computed = false;
}

double advanceDocumentItems::part(double value, bool convert)
{
    if (!convert)
        return roundMoney(value, 2);
    return Money::product(Money::fromDouble(value, 4),
                          Money::fromDouble(m_items->getCurrency().unitRate()), 2)
            .toDouble();
}

// The spread's column summed over its rates, each rate's part converted and rounded
// once to the grosz by itself, as the register converts a document's rates.
double advanceDocumentItems::convertedSum(const QString &column)
{
    // Two rates of 0.10 at a unit rate of 4.27 give 0.43 each, so 0.86, while converting their sum
    // of 0.20 would give 0.85.
    const Money factor = Money::fromDouble(m_items->getCurrency().unitRate());
    Money sum;
    for (int row = 0; row < m_spread.rowCount(); ++row)
        sum += Money::product(Money::fromDouble(m_spread.value(row, column).toDouble(), 4),
                              factor, 2);
    return sum.toDouble();
}

double advanceDocumentItems::net(bool convert)
{
    if (!m_computed)
        compute();
    return convert ? convertedSum(QStringLiteral("NETTO")) : part(m_net, false);
}

double advanceDocumentItems::vat(bool convert)
{
    if (!m_computed)
        compute();
    return convert ? convertedSum(QStringLiteral("KWOTAVAT")) : part(m_vat, false);
}

double advanceDocumentItems::gross(bool convert)
{
    if (!m_computed)
        compute();
    // The converted gross is the sum of the converted net and VAT, so the three agree. Net 0.10
    // and VAT 0.02 at 4.27 give 0.43 + 0.09 = 0.52, where converting 0.12 directly would give
    // 0.51.
    if (convert)
        return (Money::fromDouble(net(true), 2) + Money::fromDouble(vat(true), 2)).toDouble();
    return part(m_gross, false);
}

// The reference is to the member itself, so a later compute changes the rows a caller is still
// reading.
const RowStore &advanceDocumentItems::spread()
{
    if (!m_computed)
        compute();
    return m_spread;
}
