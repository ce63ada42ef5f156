#pragma once

#include "dbcontext.h"
#include "ismartclass.h"
#include "lazyidentlist.h"
#include "namedrows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class IChoiceList;
class ListQuery;
class RowValues;
namespace RowMerge {
enum class Stored;
}
class QSqlRecord;

// One line of a document as the stock moves see it.
struct StockLine
{
    QString ident;
    QString name;
    double quantity = 0;
};

// One goods, service or package (row of TOWARY), and the program-wide goods
// settings: stock keeping, the default goods and the goods list's group filter.
// Stock moves run on the caller's connection and join its transaction, so a
// document save moves stock only when it commits.
class towar : public ISmartClass
{
public:
    towar() = default;
    towar(const QString &ident, const QString &nazwa, const QString &kod, const QString &jm,
          const QString &klasa, const QString &pkwiu, double magazyn, double minimum,
          double netto, double brutto, const QString &vat, const QString &opis, int zestaw,
          const QString &ident2, const QString &loadedIdent, bool usuniety);

    QString getIdent() const { return m_ident; }
    QString getName() const { return m_nazwa; }
    QString getCode() const { return m_kod; }
    QString getUnit() const { return m_jm; }
    QString getQualityClass() const { return m_klasa; }
    QString getPkwiu() const { return m_pkwiu; }
    double getStock() const { return m_magazyn; }
    double getMinimum() const { return m_minimum; }
    double getNetPrice() const { return m_netto; }
    double getGrossPrice() const { return m_brutto; }
    QString getVatRate() const { return m_vat; }
    QString getDescription() const { return m_opis; }
    int getPackageCount() const { return m_zestaw; }
    QString getPackageContent() const { return m_ident2; }
    QString getLoadedIdent() const { return m_loadedIdent; }
    bool isDeleted() const { return m_usuniety; }
    bool isStockKept() const { return m_minimum != -1; }
    void setIdent(const QString &ident) { m_ident = ident; }

    // "Name   12,3": the gross price rounded to the decimals.
    QString getListText(int decimals) const;
    // Every field but the loaded identifier and the deleted flag equal.
    bool equals(const towar &other) const;

    // The identifier of the row found: the identifier exactly, else letter
    // case ignored, else the name letter case ignored; empty (notice 68 when
    // asked) when none.
    static QString locate(const QString &ident, const QString &name, bool notify,
                          const DbContext &context = DbContext::main());
    bool load(const QString &ident, const QString &name, bool notify,
              const DbContext &context = DbContext::main());
    bool load(const QString &ident, bool notify, const DbContext &context = DbContext::main());
    // Makes the goods the current row of the goods list.
    static bool L_locate(const QString &ident, bool partial);
    // Inserts or updates the row. False (with the reason shown) when nothing
    // was stored, also for goods removed meanwhile (notice 68). `read` is the
    // goods as the editor read them (empty goods for new ones): the save
    // writes only the fields that differ from them, over the row as it is
    // stored then, tells the user of a field another desk changed to
    // something else meanwhile, and writes nothing when `read` is not the
    // stored row of the loaded identifier.
    bool save(const towar &read, const DbContext &context = DbContext::main());

    // The quantity a document line may take from stock (boxes "Uwaga" when
    // the stock is short).
    double checkStock(double quantity, bool skip) const;
    // Mode 0 adds, 1 subtracts; the stock never goes below 0 (notice 71).
    void changeStock(double quantity, int mode);
    // Moves the stock of every stock-kept goods of the lines (mode 0 in,
    // 1 out) when stock keeping is on. False when a write failed: the caller
    // then rolls its transaction back (without one, nothing was moved).
    static bool updateStock(const QList<StockLine> &lines, int mode,
                            const DbContext &context = DbContext::main());
    // Puts the lines before back and takes the lines after off.
    static bool updateStockAfterCorrection(const QList<StockLine> &before,
                                           const QList<StockLine> &after,
                                           const DbContext &context = DbContext::main());
    // Whether a package contains the goods; true when that cannot be told.
    static bool isInPackage(const QString &ident, const DbContext &context = DbContext::main());

    static void setWarehouseMode(bool on);
    static bool isWarehouseMode();
    static void setDefault(const QString &ident);
    static QString getDefault();
    static void setGroupFilter(const QString &group);
    static QString getGroupFilter();

    // Lists, pickers and search (towarlists.cpp).
    // A register column; "VAT" orders "5", "8", "23", "zw.".
    static void setSortColumn(const QString &column);
    static QString getSortColumn();
    // Empty for an empty phrase; appends the values it binds.
    static QString searchCondition(const QString &phrase, QVariantList &values);
    // Reopens the goods list L_Towary on the first row; the row count.
    static int sort(const QString &phrase);
    static int find(ListQuery *dataset, const QString &phrase);
    // Deletes the goods of the list's current row with its group links;
    // refused (notice 69) for goods a package contains.
    static bool remove(ListQuery *dataset, const DbContext &context = DbContext::main());
    // The same for the row a register chose (its IDENT and the values it
    // read, removed only where the row still holds them).
    static bool removeChosen(const RowValues &chosen, const DbContext &context = DbContext::main());
    // The statement sort() opens for the phrase, in the register's order.
    static QString registerStatement(const QString &phrase, QVariantList &values);
    static void fillComboBox(IChoiceList &combo, const QString &group, bool onlySingle,
                             const DbContext &context = DbContext::main());
    // The entries fillComboBox puts into a combo (an empty entry, then every
    // goods or the group's), read when first asked for or a piece at a time
    // through the list's source.
    static LazyIdentList identList(const QString &group,
                                   const DbContext &context = DbContext::main());
    static void fillListBox(QStringList &items, const QString &group,
                            const DbContext &context = DbContext::main());
    // New single goods join the filtered group; a new package joins every
    // group of the goods it contains.
    static bool addToGroups(const towar &goods, const QString &groupFilter,
                            const DbContext &context = DbContext::main());

private:
    void clear();
    // The fields of a fetched TOWARY row; a missing column throws
    // std::runtime_error.
    void readRow(const QSqlRecord &row);
    RowValues rowValues() const;
    // A new goods' row (save() checked its identifier).
    bool insert(const DbContext &context);
    // The stored row of the loaded identifier, locked, as rowValues() of a load.
    RowMerge::Stored readStored(const DbContext &context, RowValues *stored,
                                QString *error) const;
    // The goods a package holds (none for single goods).
    QList<NamedRow> contents() const;
    static bool renameReferences(const QString &newIdent, const QString &oldIdent,
                                 const DbContext &context, QString *error);
    static bool moveStock(const QList<StockLine> &lines, int mode, const DbContext &context);

    QString m_ident;
    QString m_nazwa;
    QString m_kod;
    QString m_jm;
    QString m_klasa;
    QString m_pkwiu;
    double m_magazyn = 0;
    double m_minimum = -1;
    double m_netto = 0;
    double m_brutto = 0;
    QString m_vat = QStringLiteral("23");
    QString m_opis;
    int m_zestaw = 1;
    QString m_ident2;
    QString m_loadedIdent;
    bool m_usuniety = false;
};
