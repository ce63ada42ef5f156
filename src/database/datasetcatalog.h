#pragma once

#include "listquery.h"
#include "tabledataset.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <vector>

// Table datasets of the main database: accessor name, table.
#define KORTUM_MAIN_TABLES(X) \
    X(Numeracje) X(Zdarzenia) X(Uwagi) X(Teksty) X(Towary) X(GrupyT) X(Grupy_Towary) \
    X(Kontrahenci) X(GrupyK) X(Grupy_Kontr) X(Sprzedawcy) X(Bank) X(Faktury) \
    X(Faktury_proforma) X(Faktury_zal) X(Faktury_expo) X(Faktury_zagr) X(Faktury_koryg) \
    X(Faktury_koryg_RR) X(Noty) X(Faktury_zbiorcze) X(Zakupowe) X(Zlecenia) X(KP) \
    X(Ksiega) X(NotyKsiegowe) X(Pojazd) X(Serwis) X(WarunkiSerwisu) X(Wyst_pozycje) \
    X(Wyst_pozycje_proforma) X(Wyst_pozycje_zal) X(Wyst_pozycje_expo) \
    X(Wyst_pozycje_zagr) X(Wyst_pozycje_koryg) X(Wyst_pozycje_koryg_RR) X(Pozycje_zak) \
    X(Wyst_pozycje_zlecenia) X(Wyst_pozycje_zbiorcze)

// Table datasets of the scratch database.
#define KORTUM_SCRATCH_TABLES(X) \
    X(pozycje) X(stawkiVAT) X(stawkiVATZaliczka) X(itemsReport) X(correctedItemsReport) \
    X(PozycjeZbiorcze) X(WZ) X(Wykresy)

// Queries on the main database.
#define KORTUM_QUERIES(X) \
    X(Q_Faktury) X(Q_Faktury_proforma) X(Q_Faktury_zal) X(Q_Faktury_expo) \
    X(Q_Zagraniczne) X(Q_Faktury_koryg) X(Q_Faktury_koryg_RR) X(Q_Noty) \
    X(Q_Faktury_zbiorcze) X(Q_Zakupowe) X(Q_Zlecenia) X(Q_KP) X(Q_Pojazd) X(Q_Serwis) \
    X(Q_Ksiega) X(L_Towary) X(L_Kontrahenci) X(L_Sprzedawcy) X(L_NotyKsiegowe) \
    X(Q_NotyKsiegowe) X(ZleceniaArchive) X(wystawionePozycje) X(Q_Uwagi) X(Q_Pozycje) \
    X(reportSql) X(dynamicZaliczka)

// Where the item preview of a register list finds the lines of its row.
struct ItemPreviewSource
{
    QString linesTable;   // e.g. "WYST_POZYCJE"
    QString keyColumn;    // the lines' number column, e.g. "NR_FAKTURY"
    QString numberColumn; // the list's column holding that number
};

// Every dataset of the data module, created once over the two connections and
// reached by the names the rest of the program uses.
class DatasetCatalog
{
public:
    DatasetCatalog(const QSqlDatabase &mainDatabase, const QSqlDatabase &tempDatabase);
    ~DatasetCatalog();

    TableDataset *table(const QString &name) const;
    ListQuery *query(const QString &name) const;
    // A table, list query or data source ("dsQ_Faktury", "DS_pozycje") by name.
    QAbstractItemModel *model(const QString &name) const;
    // The dataset a printout binds under its report name ("ReportData", "Items").
    QAbstractItemModel *reportDataset(const QString &reportName) const;
    // The main-database table object behind a table name ("FAKTURY" -> Faktury).
    TableDataset *tableOf(const QString &tableName) const;
    ItemPreviewSource itemPreviewSource(const QString &queryName) const;

    const std::vector<TableDataset *> &mainTables() const { return m_mainTables; }
    const std::vector<TableDataset *> &scratchTables() const { return m_scratchTables; }
    const std::vector<ListQuery *> &queries() const { return m_queries; }

    // "#0" .. "#0.0000" on the price and amount fields that follow the
    // user's number of decimal places.
    void setPriceDisplayFormat(const QString &format);

    // Line tables whose rows the item preview may show, with their number
    // column (upper case).
    static const QHash<QString, QString> &lineTables();

private:
    TableDataset *addTable(const QString &name, const QString &table, bool scratch,
                           TableDataset::Options options);
    ListQuery *addQuery(const QString &name, const QString &sql,
                        const ListQuery::UpdateRule &rule = {});
    void createTables();
    void createQueries();
    void setFixedFormats();

    QSqlDatabase m_main;
    QSqlDatabase m_temp;
    std::vector<std::unique_ptr<QAbstractItemModel>> m_owned;
    std::vector<TableDataset *> m_mainTables;
    std::vector<TableDataset *> m_scratchTables;
    std::vector<ListQuery *> m_queries;
    QHash<QString, TableDataset *> m_tables;
    QHash<QString, ListQuery *> m_queryByName;
};
