#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One column of the positions grid of the issuing tab.
struct PositionColumn
{
    QString field;         // column of POZYCJE
    QString title;         // column title, also the caption of its pop-up item
    int width = 0;         // in pixels
    bool readOnly = false;
    bool numeric = false;  // typed text is cleaned as a decimal number
    bool inPopup = false;  // the user may hide and show it through the pop-up
};

// The grid's 16 columns in display order (Lp. .. Opis).
const QVector<PositionColumn> &positionColumns();
// Index of the grid column of a POZYCJE field (case ignored); -1 when none.
int positionColumnOf(const QString &field);
// The pick list of the VAT column.
QStringList vatPickList();
