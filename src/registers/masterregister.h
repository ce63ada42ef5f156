#pragma once

#include "registermodel.h"

#include <QObject>
#include <QString>
#include <QStringList>

class GridSelection;

// One master-data register: the sellers, the purchasers or the goods of the
// pages "Sprzedawcy", "Nabywcy" and "Towary". It keeps the register's model
// over the statement of the kind's list, and runs what the three pages share:
// search, sort by a column, type-ahead, refresh with relocation, the delete
// of the selected rows and the grey (and stock) colours of the rows.
class MasterRegister : public QObject
{
public:
    enum class Kind { Sellers, Purchasers, Goods };

    MasterRegister(Kind kind, const QSqlDatabase &database, int edition,
                   QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    RegisterModel *model() const { return m_model; }

    // Reopens the list for the search text in the current order, on its
    // first row; the row count.
    int search(const QString &text);
    // Reopens the list and makes the row that was current current again.
    void refresh(const QString &text);
    // Sorts by the column (the note column by the note) and reopens the list.
    void sortBy(int column, const QString &text);
    // Makes the row of the identifier current: exactly, or with partial as a
    // case-insensitive prefix. False when there is none.
    bool locate(const QString &ident, bool partial);

    QString identAt(int row) const;
    QString currentIdent() const;
    bool isHidden(int row) const;
    // The identifiers of the selected rows in selection (record) order.
    QStringList selectedIdents(const GridSelection &selection) const;

    // The selected rows as the list read them, in selection (record) order.
    QList<RowValues> selectedRows(const GridSelection &selection) const;

    // Deletes the chosen rows one by one as the kind does (sellers and
    // purchasers that documents name are only flagged; goods a package
    // contains are refused), each only where the row still holds what the
    // list read. True when any was deleted or flagged; the list is read again
    // either way.
    bool remove(const QList<RowValues> &chosen);

private:
    QList<RegisterColumn> columnsOf(int edition) const;
    QString statement(const QString &text, QVariantList &values) const;
    QColor rowColor(int row) const;

    Kind m_kind;
    RegisterModel *m_model;
};
