/*
 * Turns a move of the model's current row into two effects: the document's item lines are loaded
 * through the data module, then rowChanged carries a state computed from the row's fields. A table
 * keyed by query name drives both, saying which positions table to load and whether the register
 * has a paid flag. Four registers add fields of their own to the state. While detached, moves are
 * dropped rather than queued, and attaching handles the current row once.
 */
#include "registerbinding.h"

#include "registermodel.h"

#include <database/serverroad.h>
#include <database/tformdatabase.h>
#include <frame/amounts.h>

#include <QHash>

namespace {

struct BindingRule
{
    // When false, paid stays unset in the row's state, which differs from unpaid.
    bool paidBox;
    QString linesTable; // item preview: the positions table,
    QString keyColumn;  // its number column,
    QString valueField; // and the field of the list row holding the number
};

const QHash<QString, BindingRule> &rules()
{
    static const QHash<QString, BindingRule> all{
        {QStringLiteral("Q_Faktury"), {true, "WYST_POZYCJE", "NR_FAKTURY", "NR_FAKTURY"}},
        {QStringLiteral("Q_Faktury_expo"),
         {true, "WYST_POZYCJE_EXPO", "NR_F_EXPO", "NR_F_EXPO"}},
        {QStringLiteral("Q_Faktury_zal"), {true, "WYST_POZYCJE_ZAL", "NR_F_ZAL", "NR_F_ZAL"}},
        {QStringLiteral("Q_Faktury_koryg"),
         {false, "WYST_POZYCJE_KORYG", "NR_F_KORYG", "NR_F_KORYG"}},
        {QStringLiteral("Q_Faktury_koryg_RR"),
         {false, "WYST_POZYCJE_KORYG_RR", "NR_F_KORYG", "NR_F_KORYG"}},
        {QStringLiteral("Q_Zakupowe"), {true, "POZYCJE_ZAK", "NR_FAKTURY", "NR_FAKTURY"}},
        {QStringLiteral("Q_Faktury_proforma"),
         {true, "WYST_POZYCJE_PROFORMA", "NR_F_PROFORMA", "NR_F_PROFORMA"}},
        {QStringLiteral("Q_Faktury_zbiorcze"),
         {true, "POZYCJE_ZBIORCZE", "NR_FAKTURY", "NR_FAKTURY"}},
        {QStringLiteral("Q_KP"), {false, "WYST_POZYCJE", "NR_FAKTURY", "FAKTURA"}},
        {QStringLiteral("Q_Noty"), {false, "WYST_POZYCJE", "NR_FAKTURY", "NR_FAKTURY"}},
        {QStringLiteral("Q_Zagraniczne"),
         {true, "WYST_POZYCJE_ZAGR", "NR_FAKTURY", "NR_FAKTURY"}},
        {QStringLiteral("Q_Zlecenia"),
         {true, "POZYCJE_ZLECENIA", "NR_FAKTURY", "NR_FAKTURY"}},
    };
    return all;
}

} // namespace

bool isPaidFlag(const QVariant &zaplacona)
{
    // The null test must come first: toInt() of a null value is 0, which would read as paid.
    return !zaplacona.isNull() && zaplacona.toInt() == 0;
}

PaidAmounts paidAndRemaining(bool paid, double gross, double paidAmount, double remaining,
                             double paidByReceipts)
{
    if (paid)
        return {gross, 0};
    if (paidByReceipts > 0) {
        // With gross 1000, paid 200 and remaining 800, receipts of 300 give 500 and 500; receipts
        // of 900 exceed the 800 and give 1000 and 0, so the remainder never turns negative here.
        if (paidByReceipts > remaining)
            return {gross, 0};
        return {paidAmount + paidByReceipts, remaining - paidByReceipts};
    }
    return {paidAmount, remaining};
}

RegisterBinding::RegisterBinding(const QString &queryName, RegisterModel *model,
                                 QObject *parent)
    : QObject(parent)
    , m_queryName(queryName)
    , m_model(model)
{
    // The model's open() and close() reset the current row without this signal, so rowChanged
    // follows only setCurrentRow() and attach().
    connect(model, &RegisterModel::currentRowChanged, this,
            &RegisterBinding::onCurrentRowChanged);
}

RegisterRowState RegisterBinding::rowState(int row) const
{
    RegisterRowState state;
    state.row = row;
    // A query name without a rule yields a default one, with paidBox false.
    const BindingRule rule = rules().value(m_queryName);
    // Row -1, meaning no current row, ends here with the defaults: paid is unset even in a
    // register with a paid box.
    if (row < 0 || row >= m_model->rowCount())
        return state;
    auto value = [&](const char *field) {
        return m_model->value(row, QLatin1String(field));
    };
    if (rule.paidBox)
        state.paid = isPaidFlag(value("ZAPLACONA"));
    if (m_queryName == QLatin1String("Q_Faktury")) {
        // Dereferencing paid relies on the Q_Faktury rule having paidBox true; changing that rule
        // would leave the optional empty here.
        const PaidAmounts amounts = paidAndRemaining(
                *state.paid, value("BRUTTO").toDouble(), value("WPLACONO").toDouble(),
                value("POZOSTALO").toDouble(), value("WPLACONO_KP").toDouble());
        state.paidText = formatAmount(amounts.paid, 2);
        state.remainingText = formatAmount(amounts.remaining, 2);
    } else if (m_queryName == QLatin1String("Q_Faktury_zal")) {
        state.advanceCorrectionVisible = value("KONCOWA").toInt() > 0;
    } else if (m_queryName == QLatin1String("Q_Zakupowe")) {
        const int kind = value("RODZAJ").toInt();
        state.rrButtonsVisible = kind == 32 || kind == 33;
    } else if (m_queryName == QLatin1String("Q_Zlecenia")) {
        state.sellerInfo = value("INFOSPRZEDAWCA").toString();
    }
    return state;
}

void RegisterBinding::onCurrentRowChanged(int row)
{
    if (!m_attached)
        return;
    // The server is asked last, only when there are lines to load; rowChanged goes out in every
    // case.
    const auto found = rules().constFind(m_queryName);
    // The item preview reads the row's lines: a silent server is told once, and
    // while it stays silent the next rows go without a box and without lines.
    if (found != rules().constEnd() && row >= 0 && formDatabase()
        && serverAnswersTellingOnce(m_model->database(), &m_silenceTold)) {
        formDatabase()->loadDocumentItems(found->linesTable, found->keyColumn,
                                          m_model->value(row, found->valueField));
    }
    emit rowChanged(rowState(row));
}

void RegisterBinding::detach()
{
    m_attached = false;
}

void RegisterBinding::attach()
{
    // Set before the call below, which returns at once while detached.
    m_attached = true;
    onCurrentRowChanged(m_model->currentRow());
}
