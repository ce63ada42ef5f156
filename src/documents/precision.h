#pragma once

// The number of decimal places to which the line arithmetic rounds unit
// prices and values: one program-wide value, 2 until someone sets it. The
// main window is its only writer; tests put it back with resetPrecision().
int getPrecision();
// Stores n and answers it.
int setPrecision(int n);
void resetPrecision();
