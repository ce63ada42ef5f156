#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;

// Small pieces the master-data editors build their forms from.
namespace EditorWidgets {

QLabel *label(const QString &text, QWidget *parent, bool bold = false);
QLineEdit *edit(QWidget *parent, int maxLength = 0);
// A small "i" button that only carries a balloon tip (title in bold, then the text).
QToolButton *infoButton(const QString &title, const QString &text, QWidget *parent);
// A small button beside a field that opens its address; takes no focus.
QToolButton *linkButton(const QString &title, const QString &text, QWidget *parent);
// A label with an info button right beside it.
QWidget *labelWithInfo(QLabel *label, QToolButton *info, QWidget *parent);
// The field with its small button on the right.
QWidget *fieldWithButton(QWidget *field, QWidget *button, QWidget *parent);
// A combo box that long entries (country names) do not widen; maxLength
// limits the typed text of an editable one (0: no limit).
QComboBox *combo(QWidget *parent, bool editable, const QStringList &items, int maxLength);
// A memo of the given height in lines; Tab leaves it.
QPlainTextEdit *memo(QWidget *parent, int maxLength, int lines);

} // namespace EditorWidgets
