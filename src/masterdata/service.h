#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// A statement with the values of its '?' placeholders.
struct ServiceStatement
{
    QString sql;
    QVariantList values;
};

// What a register of service objects is kept in: its table, its key and
// columns in the order they are read and written, and its texts.
struct ServiceTable
{
    QString table;
    QString numberColumn;
    QStringList columns;          // the number and owner first
    QStringList sortKeys;         // ORDER BY term by sort-column index
    unsigned overwriteQuestion;   // first question catalogue
    QString saveLogLine;
};

// An object a service order refers to, kept in a register of its own: a
// device left for repair (Repair, table SERWIS) or a customer's vehicle
// (Vehicle, table SAMOCHODY). It holds the number (factory number or
// registration) and the owner, a purchaser identifier; the derived classes
// add their own texts. Objects live for one action: built empty to load a
// row, or with all values to save one.
class Service
{
public:
    Service() = default;
    Service(const QString &number, const QString &owner);

    QString getNumber() const { return m_number; }
    QString getCustomer() const { return m_owner; }

    // Whether the register holds a row of this number (exact; false for an
    // empty number).
    virtual bool locate(const QString &number) = 0;
    // Reads the row of the number; false, with the fields unchanged, when
    // there is none.
    virtual bool load(const QString &number) = 0;
    // Writes the object: a stored number is overwritten only after the
    // register's question (No answers true with nothing written), a new one
    // is appended. False only when writing failed (logged).
    virtual bool save() = 0;

    // The order history of an object: the orders whose SP_WYSYLKI holds its
    // number.
    static ServiceStatement filterArchive(const QString &number);

protected:
    ~Service() = default;

    // The shared work over the derived class's table.
    static bool locateIn(const ServiceTable &table, const QString &number);
    bool loadFrom(const ServiceTable &table, const QString &number);
    bool saveTo(const ServiceTable &table);
    // The list of the register: rows whose number, upper-cased, contains the
    // upper-cased phrase, of the owner when one is given, in the order of the
    // sort column (the number for an index outside the table).
    static ServiceStatement filterIn(const ServiceTable &table, const QString &phrase,
                                     const QString &owner, int sortColumn);

    // The values of table.columns after the number and the owner.
    virtual QStringList fields() const = 0;
    virtual void setFields(const QStringList &values) = 0;

    QString m_number;
    QString m_owner;
};

// The register's work for one kind of object over the table Derived::table()
// names: locate, load and save, and the register's list in the order of a sort
// column kept for the run (the grid's column index; any index outside the
// table sorts by the number).
template <typename Derived>
class ServiceRecord : public Service
{
public:
    using Service::Service;

    bool locate(const QString &number) override { return locateIn(Derived::table(), number); }
    bool load(const QString &number) override { return loadFrom(Derived::table(), number); }
    // The table's question before overwriting a stored number.
    bool save() override { return saveTo(Derived::table()); }

    static void setSortColumn(int index) { s_sortColumn = index; }
    static int sortColumn() { return s_sortColumn; }
    // The register's list for a number phrase and an owner (empty: all).
    static ServiceStatement filter(const QString &phrase, const QString &owner)
    {
        return filterIn(Derived::table(), phrase, owner, s_sortColumn);
    }

protected:
    ~ServiceRecord() = default;

private:
    static inline int s_sortColumn = 0;
};
