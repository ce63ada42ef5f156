/*
 * Offers the stored numbering identifiers in a choice list and keeps the user's choice where it
 * can. fillNumerationCombo saves the current text, refills the list from numerationIdentifiers and
 * lets chooseNumerationEntry pick the entry to show.
 */
#include "numeration.h"
#include "numerationinternal.h"

#include <frame/startuperrorstate.h>
#include <masterdata/choicelist.h>

#include <QSqlQuery>

using namespace NumerationInternal;

QStringList numerationIdentifiers()
{
    QStringList idents;
    QSqlQuery query(mainDatabase());
    if (!run(query, QStringLiteral("SELECT ID_NUMERACJI FROM NUMERACJE ORDER BY ID_NUMERACJI"),
             {}, "fillNumerationCombo"))
        return idents;
    while (query.next()) {
        const QString ident = query.value(0).toString().trimmed();
        if (!ident.isEmpty())
            idents.append(ident);
    }
    return idents;
}

QString chooseNumerationEntry(const QStringList &identifiers, const QString &current)
{
    if (!current.isEmpty() && identifiers.contains(current))
        return current;
    if (identifiers.contains(QStringLiteral("standard")))
        return QStringLiteral("standard");
    // An empty list gives an empty string here, for which indexOf() in fillNumerationCombo then
    // answers -1.
    return identifiers.value(0);
}

void fillNumerationCombo(IChoiceList &combo)
{
    if (!isDatabaseUsable())
        return;
    // Taken before clear(), so that the refill cannot lose the choice.
    const QString current = combo.text();
    combo.clear();
    const QStringList idents = numerationIdentifiers();
    for (const QString &ident : idents)
        combo.addItem(ident);
    combo.setCurrentIndex(int(idents.indexOf(chooseNumerationEntry(idents, current))));
}
