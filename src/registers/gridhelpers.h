#pragma once

#include <QString>
#include <Qt>

class GridSelection;
class RegisterModel;

// Helpers every register grid uses, over the grid's model and selection.

// Navigation buttons: empty the selection, move, select the new current row.
void gridFirst(GridSelection &grid);
void gridPrior(GridSelection &grid);
void gridNext(GridSelection &grid);
void gridLast(GridSelection &grid);

// After a mouse click on the current row: with Shift every row between the
// anchor and the current row, both included, is added to the selection (by
// position; before any anchor the range starts at the current row); with
// Ctrl a selected current row becomes the anchor and an unselected one
// changes nothing; with neither the current row is selected and becomes the
// anchor. Nothing happens while the list is closed.
void selectRows(Qt::KeyboardModifiers modifiers, GridSelection &grid);

// Draws the title of column bold and every other title plain.
void markSortedColumn(RegisterModel &model, int column);
// The first column whose title equals caption exactly (case counts), or −1.
int findColumnByCaption(const RegisterModel &model, const QString &caption);

// Writes the field of the current row (nothing when the list has no rows).
// False when the write failed; the list is read again after a write.
bool setIntegerField(GridSelection &grid, const QString &field, int value);
// The same for a mark the user sets (paid, done) and a text (a note), which
// are told when they fail: a connection lost by a server restart is opened
// again once and the field written then; one that stays lost is told as
// such, any other failure as a failed save. A row another desk changed or
// removed meanwhile is told by the model (RegisterModel::setValues).
bool markCurrentRow(GridSelection &grid, const QString &field, int value);
// `read` is the text as the writer showed it (checked against the row).
bool setStringField(GridSelection &grid, const QString &field, const QString &text,
                    const QVariant &read);
// Sets the integer field of every selected row to 1 where it is 0 and to 0
// otherwise, in one transaction, told as setStringField tells.
bool toggleFieldOnSelected(GridSelection &grid, const QString &field);

// Deletes the selected rows after the delete question, all in one
// transaction. False when nothing is selected, the user declines or the
// delete fails; a failure is logged, shows message 40 and keeps every row.
// Afterwards the current row is selected.
bool basicDelete(GridSelection &grid);
