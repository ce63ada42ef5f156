#include "numeration.h"

#include <frame/startuperrorstate.h>
#include <masterdata/choicelist.h>

void fillNumerationCombo(IChoiceList &combo)
{
    if (!isDatabaseUsable())
        return;
    const QString current = combo.text();
    combo.clear();
    const QStringList idents = numerationIdentifiers();
    for (const QString &ident : idents)
        combo.addItem(ident);
    combo.setCurrentIndex(int(idents.indexOf(chooseNumerationEntry(idents, current))));
}

