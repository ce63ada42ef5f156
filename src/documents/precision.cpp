/*
 * One file-local integer, starting at 2, backs all three functions.
 */
#include "precision.h"

namespace {
int s_precision = 2;
}

int getPrecision()
{
    return s_precision;
}

int setPrecision(int n)
{
    s_precision = n;
    return s_precision;
}

void resetPrecision()
{
    s_precision = 2;
}
