#pragma once

#include "adocumentitems.h"

#include <QVector>

#include <memory>

class RowStore;
class itemDB;

// An item list whose lines are the rows of a row store, seen through one line
// object that follows the current row: the issuing tab's lines over the
// scratch table POZYCJE. The store is not owned; its rows outlive the list.
class documentItemsDB : public AdocumentItems
{
public:
    // modifiedFlag may be nullptr; the list writes false into it before it
    // changes rows itself, so the owner's change handler can stand aside.
    documentItemsDB(RowStore *table, bool *modifiedFlag);
    ~documentItemsDB() override;

    // While a row is being edited or was just appended, the rows still to visit
    // in the current pass; otherwise the number of rows (and the list then
    // stands on the last row).
    int count() override;
    Iitem *first() override;
    Iitem *next() override;
    // Appends a row and answers the line over it.
    Iitem *newLine() override;
    // Finishes the pending row (the line is the current row already).
    void add(Iitem *line) override;
    // Appends a row with the values of a line made elsewhere.
    void add(std::unique_ptr<Iitem> line) override;
    void clear() override;
    RowStore *dataSet() override { return m_table; }
    void setModified(bool value) override;
    // The line over the current row; nullptr when there is no row.
    Iitem *current() override;

    // The row the line object stands on (the grid's selected row).
    int currentRow() const;
    void setCurrentRow(int row);

    // The VAT summary of every line. The per-rate totals after each row are
    // kept, so after an edit only the rows from the first changed one on are
    // read again: typing into the last line costs the same for 10 lines or 800.
    void buildVatRates(bool onlyIssued) override;

protected:
    int position() const override { return currentRow(); }
    void setPosition(int row) override { setCurrentRow(row); }
    bool anyExemptLine() override;

private:
    // Brings m_sumsAfterRow up to the store's rows; false while a line is
    // being edited (its pass then goes the plain way, row by row).
    bool updateSums();
    // Where a pass over every row leaves the list.
    void standAsAfterFullPass(int remaining);

    // m_sumsAfterRow[r]: the per-rate totals of rows 0..r, taken at the store's
    // change serial m_sumsSerial on the basis m_sumsBasis; the rates of
    // m_sumRates in the order they first came, and the row each first came on.
    QVector<QVector<double>> m_sumsAfterRow;
    QStringList m_sumRates;
    QVector<int> m_sumRateFirstRow;
    quint64 m_sumsSerial = 0;
    int m_sumsBasis = -1;

    RowStore *m_table;
    std::unique_ptr<itemDB> m_cursorItem;
    bool *m_modifiedFlag;
};

std::unique_ptr<IdocumentItems> newDocumentItemsDB(RowStore *table, bool *modifiedFlag);
