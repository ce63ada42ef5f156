#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What the edition changes in the main window at start: the kinds the kind
// combo offers and the captions, hints and visibility of controls on every
// tab, keyed by the controls' object names. The window applies what its tabs
// hold; a tab that arrives later applies its own entries when it is built.
// Editions 0 and 5 change nothing.
struct EditionSetup
{
    int edition = 0;
    // Empty: the window's own list stays.
    QStringList kinds;
    // Object name -> caption (labels, buttons, check boxes, group boxes, tabs).
    QMap<QString, QString> captions;
    // Object name -> hint.
    QMap<QString, QString> hints;
    // Controls hidden and controls shown.
    QStringList hidden;
    QStringList shown;
    // Controls enabled (the device-service edition's service terms).
    QStringList enabled;
    // Positions grid: columns hidden together with their pop-up items, and
    // column titles and widths by column index.
    QList<int> hiddenPositionColumns;
    QMap<int, QString> positionColumnTitles;
    QMap<int, int> positionColumnWidths;
    // Pop-up items of the positions grid captioned anew, by column index.
    QMap<int, QString> positionPopupCaptions;
    // Other grids: object name -> column index -> title / hidden.
    QMap<QString, QMap<int, QString>> gridColumnTitles;
    QMap<QString, QList<int>> gridHiddenColumns;
    // The calculation basis is set to net.
    bool netBasis = false;
    // Summary of the bills edition: paid, remaining and value in one row.
    bool billsSummary = false;
    // The left button panel along the right edge.
    bool toolbarOnRight = false;
    // Moved a little to the left (the reduced edition's corner buttons).
    QStringList cornerButtonsShifted;
    // Window caption until the caption refresh (empty: unchanged).
    QString caption;
    // SWIFT printing on all documents becomes the default (bills edition).
    bool printSwift = false;
    // The order field stands where the recipient was (editions 2 and 3).
    bool orderInRecipientPlace = false;
};

// The set-up of an edition; `columnLayouts` is the ini value "Admin"/"Kolumny"
// (10: the saved column layouts are in use, which retitles the bills
// edition's grids).
EditionSetup editionSetup(int edition, int columnLayouts);

// The kinds the kind combo offers in the edition, in list order.
QStringList editionKinds(int edition);
