#pragma once

class IdocumentItems;
class currency;

// True when every quantity and amount of the lines, the totals, the paid and the
// remaining amount, and the rate, are storable amounts (isStorableAmount), and each
// amount converted into zloty as the registers convert it (at the quote over its
// units, rounded to four places and then to grosze) is below the same limit: a
// document that fails is refused before anything of it is written.
bool documentAmountsStorable(IdocumentItems &items);

// The amount in złoty as the registers convert it: at the quote over the units it
// is quoted for, rounded to four places and then to grosze (1 000 HUF at 1,3885 zł
// per 100 HUF -> 13,89).
double inZloty(double amount, const currency &money);
