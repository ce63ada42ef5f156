/*
 * Maps a correction's target to the table and number column of the corrected document, recognises
 * the two correction tables, logs failures under one source and orders document numbers. The
 * functions share no state.
 */
#include "amendingtables.h"

#include "documentsql.h"

namespace AmendingTables {

namespace {

const char *const logSource = "BrindelCode\\reports\\IAmendingDocument ";

} // namespace

void logFailure(const char *operation, const QString &text)
{
    logDocumentFailure(logSource, operation, text);
}

bool isHeaderTable(const QString &table)
{
    return table == QLatin1String("FAKTURY_KORYG") || table == QLatin1String("FAKTURY_KORYG_RR");
}

const OriginalTable *originalTable(int target)
{
    static const OriginalTable tables[] = {{"FAKTURY", "NR_FAKTURY"},
                                           {"FAKTURY_ZAL", "NR_F_ZAL"},
                                           {"ZAKUPOWE", "NR_FAKTURY"}};
    // Targets count from 1, so target 2 gives tables[1], FAKTURY_ZAL; a target outside 1 to 3
    // gives nullptr, which the caller must check for.
    return target >= 1 && target <= 3 ? &tables[target - 1] : nullptr;
}

bool numberIsLater(const QString &a, const QString &b)
{
    int i = 0;
    int j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            int endA = i;
            int endB = j;
            while (endA < a.size() && a.at(endA).isDigit())
                ++endA;
            while (endB < b.size() && b.at(endB).isDigit())
                ++endB;
            // Leading zeros aside, the longer run is the greater number.
            while (i < endA - 1 && a.at(i) == QLatin1Char('0'))
                ++i;
            // Stopping one short of the run's end leaves a lone "0" or "000" as "0", so the digits
            // compared are never empty.
            while (j < endB - 1 && b.at(j) == QLatin1Char('0'))
                ++j;
            const QString digitsA = a.mid(i, endA - i);
            const QString digitsB = b.mid(j, endB - j);
            if (digitsA.size() != digitsB.size())
                return digitsA.size() > digitsB.size();
            if (digitsA != digitsB)
                return digitsA > digitsB;
            i = endA;
            j = endB;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) > b.at(j);
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j))
        return a.size() - i > b.size() - j;
    // Reached when the numbers differ at most in leading zeros, as "01/2017" and "1/2017" do;
    // comparing the text still puts one of them later, while identical numbers give false.
    return a > b;
}

} // namespace AmendingTables
