#ifndef AMENDINGTABLES_H
#define AMENDINGTABLES_H

#include <QString>

// What the correction documents' code shares about the tables it reads and
// writes: their names (only ever from code), where a corrected document is
// stored and how the numbers of one numbering follow each other.
namespace AmendingTables {

void logFailure(const char *operation, const QString &text);

// The correction tables the corrections write.
bool isHeaderTable(const QString &table);

struct OriginalTable
{
    const char *table;
    const char *numberColumn;
};

// Where the corrected document of a correction target is stored.
const OriginalTable *originalTable(int target);

// Whether number a comes after number b of the same numbering on one day.
// Such numbers differ in their counter, so the runs of digits compare as
// numbers ("10/01/2017" after "9/01/2017"), the rest as text.
bool numberIsLater(const QString &a, const QString &b);

} // namespace AmendingTables

#endif // AMENDINGTABLES_H
