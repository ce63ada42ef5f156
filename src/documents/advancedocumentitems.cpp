#include "advancedocumentitems.h"

#include "currency.h"
#include "documentitems.h"
#include "documenttypes.h"
#include "idocumentitems.h"
#include "printtables.h"
#include "vatrates.h"

#include <database/tformdatabase.h>
#include <frame/amounts.h>
#include <frame/logging.h>

#include <QSqlQuery>

static const QString s_table = QStringLiteral("STAWKI_VAT_ZALICZKA");

static bool scratchConnected()
{
    return formDatabase() && formDatabase()->isConnected();
}

advanceDocumentItems::advanceDocumentItems()
    : m_ownedItems(newDocumentItems())
    , m_items(m_ownedItems.get())
    , m_spread(MemoryRowStore::stawkiVatZaliczkaColumns())
{
}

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

    m_gross = m_items->paid();
    if (m_items->types().advanceStage == 2)
        m_gross += m_items->remaining();
    double vat = 0;
    double net = 0;
    m_items->vatRates().spreadAmount(m_spread, vat, net, m_gross);
    m_vat = vat;
    m_net = net;
    if (scratchConnected()) {
        QString error;
        if (!replacePrintTable(formDatabase()->tempDatabase(), s_table, m_spread, &error))
            getLogging().error(QStringLiteral("BrindelCode\\reports\\advanceDocumentItems::"
                                              "compute ")
                               + error);
    }
    m_computed = true;
}

double advanceDocumentItems::part(double value, bool convert)
{
    if (convert)
        value *= m_items->getCurrency().unitRate();
    return roundTo(value, 2);
}

double advanceDocumentItems::net(bool convert)
{
    if (!m_computed)
        compute();
    return part(m_net, convert);
}

double advanceDocumentItems::vat(bool convert)
{
    if (!m_computed)
        compute();
    return part(m_vat, convert);
}

double advanceDocumentItems::gross(bool convert)
{
    if (!m_computed)
        compute();
    return part(m_gross, convert);
}

const RowStore &advanceDocumentItems::spread()
{
    if (!m_computed)
        compute();
    return m_spread;
}
