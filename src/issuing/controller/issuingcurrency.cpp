#include "issuingcurrency.h"

#include "issuingtabcontroller.h"

#include <documents/currencies.h>
#include <documents/currency.h>
#include <documents/idocumentitems.h>
#include <documents/storedrate.h>
#include <frame/amounts.h>
#include <frame/inifile.h>
#include <frame/money.h>
#include <platform/clock.h>

namespace {

const QString s_main = QStringLiteral("Main");
const QString s_pln = QStringLiteral("PLN");

double rateValue(const QString &text)
{
    QString number = text;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

// The rate a typed text gives the document: the text cleaned as a number and rounded
// once to the four places the conversion works with (4,301249 -> 4,3012), or "1" when
// it holds no rate above 0, and always "1" for a złoty document.
QString acceptedRate(const QString &text, const currency &money)
{
    const QString cleaned = sanitizeNumber(text, true);
    const Money rate = Money::fromText(cleaned, 4);
    const double value = rate.toDouble();
    if (text.trimmed().isEmpty() || !rate.isValid() || value <= 0
            || (money.isZloty() && value != 1.0))
        return QStringLiteral("1");
    return rateFieldText(value);
}

} // namespace

void IssuingCurrency::announceChange()
{
    if (m_tab.signalsHeld())
        m_tab.announceStateChange();
    else
        emit changed();
}

IssuingCurrency::IssuingCurrency(IssuingTabController &tab)
    : QObject(&tab), m_tab(tab), m_tables(std::make_unique<currencies>())
{
    m_state.archivalDate = currentDate();
}

IssuingCurrency::~IssuingCurrency() = default;

int IssuingCurrency::bank() const
{
    return m_state.ecb ? currencies::Ecb : currencies::Nbp;
}

void IssuingCurrency::loadCurrencies(const IIniFile &ini)
{
    m_tables->load();
    archivalClicked(m_state.archival);
    showTables();
    m_loaded = true;
    m_tab.setCurrencyChoices(m_tables->codes(bank()));
    const QString saved = ini.getString(s_main, QStringLiteral("Waluta"), s_pln);
    m_state.ecb = ini.getBool(s_main, QStringLiteral("Bank"), false);
    m_tab.currencyChanged(m_tab.currencyChoices().contains(saved) ? saved : QString());
    m_tab.items().getCurrency().setTable(m_tables->tableNo());
    announceChange();
}

void IssuingCurrency::saveSettings(IIniFile &ini) const
{
    ini.setString(s_main, QStringLiteral("Waluta"), m_tab.currencyCode());
    ini.setBool(s_main, QStringLiteral("Bank"), m_state.ecb);
}

void IssuingCurrency::showTables()
{
    // Nothing to name before the first download.
    if (m_tables->tableDate().isEmpty() && m_tables->tableNo().isEmpty()) {
        m_state.tableLabel.clear();
        return;
    }
    m_state.tableLabel = QStringLiteral("Z dnia: ") + m_tables->tableDate()
            + QStringLiteral(", tabela ") + m_tables->tableNo();
}

bool IssuingCurrency::applyChosen()
{
    if (!m_loaded)
        return false;
    IdocumentItems &items = m_tab.items();
    const QString chosen = m_tab.currencyCode();
    if (!chosen.isEmpty() && chosen == m_tab.documentOnlyCurrency()) {
        // A loaded document's code the tables lack: no entry to take; the
        // document's own rate and units come from its loader and stay.
        currency &money = items.getCurrency();
        if (money.getCode() != chosen) {
            money.setCode(chosen);
            money.setMultiplier(1);
        }
    } else {
        items.setCurrency(m_tables->find(bank(), chosen));
    }
    m_tab.setRateText(rateFieldText(items.getCurrency().getRate()));
    // A code the list lacks leaves the combo empty and the lines in the first
    // entry's currency, whose text the amounts then show.
    const QString code = items.getCurrency().getCode();
    m_state.foreign = code != s_pln;
    m_state.symbol = m_state.foreign ? code : QStringLiteral("zł");
    if (m_tab.positions().rowCount() > 0)
        m_tab.confirmItems();
    announceChange();
    return true;
}

void IssuingCurrency::bankChanged(bool ecb)
{
    m_state.ecb = ecb;
    m_tab.currencyChanged(m_tab.currencyCode());
}

void IssuingCurrency::rateLeft(const QString &text)
{
    currency &money = m_tab.items().getCurrency();
    const QString cleaned = acceptedRate(text, money);
    m_tab.setRateText(cleaned);
    money.setRate(rateValue(cleaned));
    announceChange();
}

void IssuingCurrency::archivalClicked(bool checked)
{
    m_state.archival = checked;
    if (checked) {
        m_state.downloadCaption = QStringLiteral("Pobierz archiwalne kursy");
    } else {
        m_state.archivalDate = currentDate();
        m_state.downloadCaption = QStringLiteral("Pobierz aktualne kursy");
    }
    announceChange();
}

void IssuingCurrency::archivalDatePicked(const QDate &date)
{
    m_state.archivalDate = date;
}

void IssuingCurrency::download()
{
    m_tables->updateWaluty(m_state.archival, m_state.archivalDate);
    currency &money = m_tab.items().getCurrency();
    money.setTable(m_tables->tableNo());
    money.setDate(m_tables->tableDate());
    showTables();
    m_loaded = true;
    // The bank's codes anew; the code shown stays selected when the list has it
    // (a loaded document's own code stays offered).
    const QString code = m_tab.currencyCode();
    const QStringList codes = m_tables->codes(bank());
    m_tab.setCurrencyChoices(codes);
    m_tab.currencyChanged(m_tab.currencyChoices().contains(code) ? code : QString());
}

void IssuingCurrency::printRateClicked(bool checked)
{
    m_tab.items().getCurrency().setPrintRate(checked);
    announceChange();
}

void IssuingCurrency::printTableClicked(bool checked)
{
    m_tab.items().getCurrency().setPrintTable(checked);
    announceChange();
}

void IssuingCurrency::takeRateIntoLines(bool storedDocumentLoaded)
{
    // The field's text as it stands: a rate typed and never left is taken by
    // the same rule as one left.
    currency &money = m_tab.items().getCurrency();
    const QString accepted = acceptedRate(m_tab.rateText(), money);
    if (accepted != m_tab.rateText())
        m_tab.setRateText(accepted);
    money.setRate(rateValue(accepted));
    if (!storedDocumentLoaded && m_loaded)
        money.setDate(m_tables->tableDate());
}
