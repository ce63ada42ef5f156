/*
 * Runs the list of sellers, purchasers or goods, with the kind chosen at construction deciding the
 * table, the columns, the query and the way of removal. A search text becomes a statement built by
 * the class of that kind, and search() opens the model with it. Sorting hands the column to the
 * same class and then searches again, so callers pass the current search text along. Selected rows
 * are first collected as values and then given to remove(), which reloads the list.
 */
#include "masterregister.h"

#include "gridselection.h"

#include <frame/messages.h>
#include <frame/notices.h>
#include <masterdata/purchaser.h>
#include <masterdata/towar.h>
#include <masterdata/vendor.h>

namespace {

RegisterColumn column(const char *field, const char *title, int width,
                      RegisterColumn::Kind kind = RegisterColumn::Kind::Text,
                      bool rightTitle = false)
{
    return {QLatin1String(field), QString::fromUtf8(title), width, kind, rightTitle};
}

RegisterColumn noteMarkColumn()
{
    return {QString(), QString(), 20, RegisterColumn::Kind::Text, false};
}

} // namespace

MasterRegister::MasterRegister(Kind kind, const QSqlDatabase &database, int edition,
                               QObject *parent)
    : QObject(parent), m_kind(kind), m_model(new RegisterModel(database, this))
{
    // columnsOf() reads m_kind, which the initialiser list has already set by now.
    m_model->setColumns(columnsOf(edition));
    const QString table = kind == Kind::Sellers      ? QStringLiteral("SPRZEDAWCY")
                          : kind == Kind::Purchasers ? QStringLiteral("KONTRAHENCI")
                                                     : QStringLiteral("TOWARY");
    m_model->setUpdateRule({table, QStringLiteral("IDENT"),
                            {QStringLiteral("USUNIETY"), QStringLiteral("NOTATKA")}});
    RegisterModel::RowRecord record;
    record.deletedFlag = QStringLiteral("USUNIETY");
    switch (kind) {
    case Kind::Sellers:
        // The words are Polish genitives, "of the seller" and so on, so they fit only inside a
        // phrase that needs that case.
        record.whose = QStringLiteral("sprzedawcy");
        record.tellMissing = [] { showMessage(Vendor::kind().notFound); };
        break;
    case Kind::Purchasers:
        record.whose = QStringLiteral("nabywcy");
        record.tellMissing = [] { showMessage(Purchaser::kind().notFound); };
        break;
    case Kind::Goods:
        record.whose = QStringLiteral("towaru");
        record.tellMissing = [] { showNotice(68); };
        break;
    }
    m_model->setRowRecord(record);
    // The callback holds a pointer to this register. The model is created as its child, so Qt
    // deletes it along with the register.
    m_model->setRowColor([this](const RegisterModel &, int row) { return rowColor(row); });
}

QList<RegisterColumn> MasterRegister::columnsOf(int edition) const
{
    using K = RegisterColumn::Kind;
    switch (m_kind) {
    case Kind::Sellers:
        return {column("IDENT", "Identyfikator", 80), column("NAZWISKO", "Nazwisko", 120),
                column("FIRMA", "Firma", 139),        column("NIP", "NIP", 100, K::Number),
                column("PESEL", "PESEL", 83, K::Number),         column("MIEJSCOWOSC", "Miejscowość", 110),
                column("ULICA", "Adres", 90),         column("TELEFON", "Telefon", 80),
                noteMarkColumn()};
    case Kind::Purchasers:
        return {column("IDENT", "Identyfikator", 120),
                column("NAZWISKO", "Imię i nazwisko", 170),
                column("FIRMA", "Firma", 160),
                column("NIP", "NIP", 120, K::Number),
                column("MIEJSCOWOSC", "Miejscowość", 120),
                column("TELEFON", "Telefon", 120),
                noteMarkColumn()};
    case Kind::Goods:
        break;
    }
    // Bills carry one value per line: no VAT and no gross price.
    const bool bills = edition == 1;
    // Goods have eleven columns, or nine in edition 1, where VAT and BRUTTO are missing from the
    // middle. KLASA therefore stands at index 7 or 5, and a column index has to be resolved
    // through the model's own columns, as sortBy() does.
    QList<RegisterColumn> columns = {
            column("IDENT", "Identyfikator", 80),
            column("NAZWA", "Nazwa towaru lub usługi", 171),
            column("MAGAZYN", "Magazyn ", 70, K::Amount, true),
            column("JM", "Miara", 51),
            column("NETTO", bills ? "Wartość " : "Netto ", 65, K::Amount, true)};
    if (!bills)
        columns += {column("VAT", "VAT [%]", 50, K::Number, true),
                    column("BRUTTO", "Brutto ", 65, K::Amount, true)};
    columns += {column("KLASA", "Klasa ", 50), column("PKWIU", "PKWiU ", 60, K::Number),
                column("OPIS", "Opis ", 159), noteMarkColumn()};
    return columns;
}

// The class of the kind returns the query text and receives the list for the values to bind, so
// the two belong together and must reach the model as a pair.
QString MasterRegister::statement(const QString &text, QVariantList &values) const
{
    switch (m_kind) {
    case Kind::Sellers:
        return Vendor::registerStatement(text, values);
    case Kind::Purchasers:
        return Purchaser::registerStatement(text, values);
    case Kind::Goods:
        break;
    }
    return towar::registerStatement(text, values);
}

// The current row goes to the first record whenever there is one, so a caller that wants to keep
// its place must remember the record first, as refresh() does.
int MasterRegister::search(const QString &text)
{
    QVariantList values;
    m_model->setStatement(statement(text, values), values);
    m_model->open(RegisterModel::FirstScreen::Top);
    if (m_model->rowCount() > 0)
        m_model->setCurrentRow(0);
    return m_model->rowCount();
}

void MasterRegister::refresh(const QString &text)
{
    // The identifier is read before the search moves the current row. If the record is no longer
    // in the list, locate() finds nothing and the first row stays current.
    const QString ident = currentIdent();
    search(text);
    if (!ident.isEmpty())
        locate(ident, false);
}

void MasterRegister::sortBy(int column, const QString &text)
{
    // An index outside the columns is ignored, so neither the order nor the list changes.
    const QList<RegisterColumn> &columns = m_model->columns();
    if (column < 0 || column >= columns.size())
        return;
    const QString field = columns[column].field;
    switch (m_kind) {
    case Kind::Sellers:
        Vendor::setSortColumn(field);
        break;
    case Kind::Purchasers:
        Purchaser::setSortColumn(field);
        break;
    case Kind::Goods:
        // The note column has no field name, so for goods its title sorts by NOTATKA; the other
        // two kinds pass the empty name on.
        towar::setSortColumn(field.isEmpty() ? QStringLiteral("NOTATKA") : field);
        break;
    }
    m_model->setSortedColumn(column);
    search(text);
}

bool MasterRegister::locate(const QString &ident, bool partial)
{
    // Every identifier starts with an empty text, so without this check a partial search would
    // jump to the first row.
    if (ident.isEmpty())
        return false;
    if (!partial) {
        const int row = m_model->locate(QStringLiteral("IDENT"), ident, m_model->currentRow());
        if (row >= 0)
            m_model->setCurrentRow(row);
        return row >= 0;
    }
    // The partial search ignores case and stops at the first match from the top, so "ab" finds
    // "ABC". When nothing matches, the current row does not move.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (identAt(row).startsWith(ident, Qt::CaseInsensitive)) {
            m_model->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

QString MasterRegister::identAt(int row) const
{
    return m_model->value(row, QStringLiteral("IDENT")).toString();
}

QString MasterRegister::currentIdent() const
{
    return identAt(m_model->currentRow());
}

bool MasterRegister::isHidden(int row) const
{
    return m_model->value(row, QStringLiteral("USUNIETY")).toInt() == 1;
}

QStringList MasterRegister::selectedIdents(const GridSelection &selection) const
{
    QStringList idents;
    for (int row : selection.selectedRows())
        idents.append(identAt(row));
    return idents;
}

// Values are collected instead of row numbers, because positions can point to other records once
// the list has been read again.
QList<RowValues> MasterRegister::selectedRows(const GridSelection &selection) const
{
    QList<RowValues> rows;
    for (int row : selection.selectedRows())
        rows.append(m_model->chosenRow(row));
    return rows;
}

bool MasterRegister::remove(const QList<RowValues> &chosen)
{
    bool changedAny = false;
    for (const RowValues &row : chosen) {
        switch (m_kind) {
        case Kind::Sellers:
            // The removal stands to the left of ||, so it runs for every row. With changedAny
            // first, the rows after the first success would be skipped. One failure does not stop
            // the others, and the result is true when at least one removal succeeded.
            changedAny = Vendor::removeChosen(row) != Party::Removal::Failed || changedAny;
            break;
        case Kind::Purchasers:
            changedAny = Purchaser::removeChosen(row) != Party::Removal::Failed || changedAny;
            break;
        case Kind::Goods:
            changedAny = towar::removeChosen(row) || changedAny;
            break;
        }
    }
    const int row = m_model->currentRow();
    m_model->refresh();
    if (m_model->rowCount() > 0)
        m_model->setCurrentRow(qMin(qMax(row, 0), m_model->rowCount() - 1));
    return changedAny;
}

QColor MasterRegister::rowColor(int row) const
{
    // Hidden records are grey whatever their kind or stock, so this test comes first.
    if (isHidden(row))
        return QColor(128, 128, 128);
    if (m_kind != Kind::Goods || !towar::isWarehouseMode())
        return QColor();
    const double stock = m_model->value(row, QStringLiteral("MAGAZYN")).toDouble();
    const double minimum = m_model->value(row, QStringLiteral("MINIMUM")).toDouble();
    // With a minimum of 5, a stock of 6 is black, 5 is blue and 0 is red. Missing values read as
    // 0, so goods with neither a stock nor a minimum come out red.
    if (stock > minimum)
        return QColor(Qt::black);
    return stock > 0 ? QColor(Qt::blue) : QColor(Qt::red);
}
