#pragma once

#include <QString>

class QTableView;

// A grid's column layout as a text file of its own: one line per column in display
// order, "field<TAB>caption<TAB>width<TAB>visible". A column is known by the field its
// model names for it (header data of Qt::UserRole, else the caption).
class GridColumnLayout
{
public:
    static QString toText(const QTableView *grid);
    // Applies a layout: order, widths and visibility; columns the layout does not name
    // are hidden. A damaged text changes nothing and answers false with the reason.
    static bool apply(QTableView *grid, const QString &text, QString *error);

    // Replaces the file at once (never half-written); false when it could not be written.
    static bool save(const QTableView *grid, const QString &path);
    // False with the reason for an unreadable or damaged file; a missing file is no error
    // and changes nothing.
    static bool load(QTableView *grid, const QString &path, QString *error);
};
