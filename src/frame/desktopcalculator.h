#pragma once

#include <QString>

class IIniFile;

// The desktop's own calculator that "Kalkulator" starts: the program named in ini section
// "Calculator", key "Program", or else the first of the usual desktop calculators found
// on the search path. "" when there is none.
QString desktopCalculatorProgram(const IIniFile &iniFile);
// Starts the program without arguments and without waiting (no shell, standard input
// closed); false when it could not be started.
bool startDesktopCalculator(const QString &program, QString *error = nullptr);
