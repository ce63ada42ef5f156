#pragma once

#include <QString>
#include <QStringList>

struct EditionSetup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;

// Small helpers shared by the issuing tab's widgets. The show* functions put
// a value into a control without announcing it, so no handler runs.

// A flat button beside a field; it takes the focus, which ends an open cell
// editor of the positions grid before its click runs.
QToolButton *makeFieldButton(const QString &name, const QString &text, const QString &hint);
// Replaces the items when they differ, then shows the text (an item of that
// text, or the text itself in an editable combo).
void showComboItems(QComboBox *combo, const QStringList &items, const QString &text);
void showLineText(QLineEdit *edit, const QString &text);
void showMemoText(QPlainTextEdit *memo, const QString &text);
void showChecked(QCheckBox *box, bool checked);
// The edition's captions, hints, hidden, shown and enabled controls below root,
// found by their object names.
void applyNamedSettings(QWidget *root, const EditionSetup &setup);
