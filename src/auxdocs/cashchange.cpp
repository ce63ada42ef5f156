/*
 * Puts the difference between the two amounts on one side only; equal amounts leave both fields 0.
 */
#include "cashchange.h"

CashChange cashChange(double due, double paid)
{
    CashChange result;
    if (paid > due)
        result.change = paid - due;
    else if (paid < due)
        result.remaining = due - paid;
    return result;
}
