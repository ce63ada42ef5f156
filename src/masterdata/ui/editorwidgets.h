#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// Small pieces the master-data editors build their forms from.
namespace EditorWidgets {

QLabel *label(const QString &text, QWidget *parent, bool bold = false);
QLineEdit *edit(QWidget *parent, int maxLength = 0);
// A small "i" button that only carries a tip (title in bold, then the text).
QToolButton *infoButton(const QString &title, const QString &text, QWidget *parent);
// A small button beside a field that opens its address; takes no focus.
QToolButton *linkButton(const QString &title, const QString &text, QWidget *parent);
// A label with an info button right beside it.
QWidget *labelWithInfo(QLabel *label, QToolButton *info, QWidget *parent);
// The field with its small button on the right.
QWidget *fieldWithButton(QWidget *field, QWidget *button, QWidget *parent);

} // namespace EditorWidgets
