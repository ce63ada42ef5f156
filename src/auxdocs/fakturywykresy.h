#pragma once

#include <frame/mailreport.h>

#include <QDate>
#include <QString>

struct sortConfig;

// The monthly sales chart (template 22 "Wykres"): the net sales of each month
// of a calendar year as bars, with the year's total. With the basic
// register's filter on, one page per year of the filter's period that has
// sales (each the whole year), limited to the filter's seller and purchaser
// when their boxes are ticked; without it, the current year of all sales.
class fakturyWykresy : public IBasicReport
{
public:
    // The filter is read, not owned.
    explicit fakturyWykresy(const sortConfig *filter) : filter(filter) {}

    // With the filter on, the pages of every year are previewed together and
    // the answer is (false, ""); without it, the year is output in `mode`.
    std::pair<bool, QString> prepare(int mode);
    std::pair<bool, QString> print(int mode) override { return prepare(mode); }

    // The scratch table WYKRES: twelve rows, MIESIAC 1..12, KWOTA 0.
    bool resetMonths();
    // The month sums of one year (restricted to the parties when not empty);
    // false when the year has no sales. WYKRES then holds the twelve months.
    bool fillMonths(int year, const QString &seller, const QString &purchaser);

private:
    // WYKRES into the report dataset "Wykresy".
    void copyMonths() const;

    const sortConfig *filter;
};
