#pragma once

#include <QString>
#include <QStringList>

// The goods-issue (collective) documents whose lines were merged into the
// document just saved, and their removal after the user agreed.
class MergedGoodsIssue
{
public:
    // "Usunąć wczytane dokumenty o numerach:" with "\n-  " before each number
    // and "    ?" at the end.
    static QString questionText(const QStringList &numbers);

    // Deletes exactly the listed documents: the ZBIORCZE row and its
    // POZYCJE_ZBIORCZE lines of each number, each in one transaction, as a
    // shared record is removed (RecordRemoval). A number that is not stored
    // deletes nothing. False when one could not be deleted (those before stay
    // deleted; the failure was told).
    static bool deleteDocuments(const QStringList &numbers);
};
