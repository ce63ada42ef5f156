#pragma once

class IdocumentItems;

// True when every quantity and amount of the lines, the totals, the paid and the
// remaining amount, and the totals in zloty, are storable amounts (isStorableAmount):
// a document that fails is refused before anything of it is written.
bool documentAmountsStorable(IdocumentItems &items);
