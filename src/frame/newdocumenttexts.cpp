/*
 * Builds the Polish caption and question for issuing new documents, with noun and adjective
 * matched to the document kind and the count.
 */
#include "newdocumenttexts.h"

QString newDocumentCaption(int wordKind)
{
    return wordKind == 1 ? QStringLiteral("Nowy rachunek") : QStringLiteral("Nowa faktura");
}

QString newDocumentQuestion(int wordKind, int count)
{
    const bool bills = wordKind == 1;
    QString rest;
    // One document is asked about without a digit: (0, 1) starts "Czy wystawić nową fakturę",
    // while (0, 3) starts "Czy wystawić 3 nowe faktury".
    if (count == 1) {
        rest = bills ? QStringLiteral("nowy rachunek \ndla wybranej pozycji ?")
                     : QStringLiteral("nową fakturę \ndla wybranej pozycji ?");
    } else if (count >= 2 && count <= 4) {
        rest = QString::number(count)
                + (bills ? QStringLiteral(" nowe rachunki \ndla wybranych pozycji ?")
                         : QStringLiteral(" nowe faktury \ndla wybranych pozycji ?"));
    } else {
        rest = QString::number(count)
                + (bills ? QStringLiteral(" nowych rachunków \ndla wybranych pozycji ?")
                         : QStringLiteral(" nowych faktur \ndla wybranych pozycji ?"));
    }
    return QStringLiteral("Czy wystawić ") + rest;
}
