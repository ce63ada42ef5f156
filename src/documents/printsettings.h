#pragma once

#include <QString>

// The program-wide switches that decide what the printouts show, and the mark
// that the issuing tab holds a stored document loaded back. The flags are
// public and referred to by number (flag 0 ... flag 11, flag 20 ... flag 23).
class printSettings
{
public:
    bool gradient = true;                    // flag 0
    bool extraKolumny = false;               // flag 1
    bool nettoPrzedRabatem = false;          // flag 2
    bool saldo = false;                      // flag 3
    bool drukujOryginal = false;             // flag 4
    bool drukujOpisTowaru = false;           // flag 5
    bool zaplacona = true;                   // flag 6
    bool swift = false;                      // flag 7
    bool miesiacDostawy = false;             // flag 8
    bool wplacono = false;                   // flag 9
    bool naglowekPkwiu = false;              // flag 10
    bool naglowekMiara = false;              // flag 11
    QString naglowekPkwiuText = QStringLiteral("PKWiU");
    QString naglowekMiaraText = QStringLiteral("Miara");
    bool terminPlatnosci = false;            // flag 20
    bool podatekOdWartoscDodanej = false;    // flag 21
    bool warunkiSerwisu = false;             // flag 22
    bool editingStored = false;              // flag 23

    // The custom caption while its flag is on, else the standard one.
    QString getNaglowekPkwiu() const;
    QString getNaglowekMiara() const;
};

// The one object of the run. Callers hold a plain pointer and never delete it.
printSettings *getPrintSettings();
// Does not take ownership; nullptr restores the program's own object.
void setPrintSettings(printSettings *settings);
// Puts the program's own object back to its defaults (tests).
void resetPrintSettings();
