#pragma once

class QDateTimeEdit;
class QLineEdit;
class QWidget;

// Small helpers shared by the forms.

// Puts the period of a period code (see datePeriod) into the two pickers,
// seen from the program clock's today; any other code leaves them alone.
void setDatePeriod(int code, QDateTimeEdit *fromPicker, QDateTimeEdit *toPicker);
// Moves the from-picker to one day before the to-picker when it is later.
void fixDateRange(QDateTimeEdit *fromPicker, QDateTimeEdit *toPicker);
// Gives the control the focus when it can take it (visible and enabled in a
// shown window); otherwise does nothing.
void focusControl(QWidget *control);
// False, with message messageNumber shown and the control focused, when the
// control's text is empty; a text of blanks counts as text.
bool requireEditText(QLineEdit *edit, int messageNumber);
// The same for any control with a text (combo boxes, memos, edits).
bool requireControlText(QWidget *control, int messageNumber);
// An amount field entered with the mouse selects its whole text, so that
// typing replaces the value shown instead of adding to it.
void selectAllOnMouseEntry(QLineEdit *edit);
