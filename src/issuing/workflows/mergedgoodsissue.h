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
    // POZYCJE_ZBIORCZE lines of each number, all in one transaction. A number
    // that is not stored deletes nothing. False when a write failed (then
    // nothing is deleted).
    static bool deleteDocuments(const QStringList &numbers);
};
