#pragma once

#include "tabledefinition.h"

#include <QString>

#include <vector>

// The tables of the main database at the current schema version, in the order
// a fresh database creates them. SAMOCHODY, SERWIS and WARUNKI_SERWISU belong
// to the workshop editions but every fresh database carries them; POZYCJE is
// the line table of earlier versions that the upgrade still touches; MIGRACJE
// records the upgrade's one-time data rewrites.
class MainSchema
{
public:
    static constexpr int currentVersion = 152;

    static const std::vector<TableDefinition> &tables();
    // nullptr for a table the main database does not declare; case ignored.
    static const TableDefinition *table(const QString &name);

    // The ten service conditions of the one WARUNKI_SERWISU row, P1..P10.
    static QStringList serviceTerms();
    // The economic events a database holds after every upgrade step ran.
    static QStringList economicEvents();
};
