#pragma once

#include <QDialog>

#include <functional>

class FieldEvents;
class IColors;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Stores a scheme: (identifier, format, identifier the builder was opened
// with) -> true when stored; false keeps the builder open.
using NumerationSaveOperation =
        std::function<bool(const QString &ident, const QString &format,
                           const QString &previousIdent)>;

// "Numeracja dokumentów": puts a numbering format together from a prefix, the
// counter, month and year tokens and a suffix, with a live preview.
// "Zastosuj" hands identifier and format to the caller's save operation and
// closes with OK when it stored them. The builder itself stores nothing.
class TFormNumerationGenerator : public QDialog
{
public:
    // ident and format are read at start and written back (the caller sees
    // the final identifier and format after OK).
    TFormNumerationGenerator(QWidget *owner, QString &format, QString &ident,
                             NumerationSaveOperation save, IColors *colors);

    void refreshPreview();
    void edtPrefixExit();
    void edtSufixExit();
    void btnOKClick();
    QString builtFormat() const;

    QLabel *lblName;
    QGroupBox *gbIdent;
    QLineEdit *edtIdent;
    QComboBox *cbbNumber;
    QCheckBox *chkMonth;
    QComboBox *cbbMonth;
    QComboBox *cbbYear;
    QGroupBox *grbPrefiks;
    QCheckBox *chkPrefix;
    QLineEdit *edtPrefix;
    QGroupBox *grbSufiks;
    QCheckBox *chkSufiks;
    QLineEdit *edtSufix;
    QLineEdit *edtPreview;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void parseFormat(const QString &format);
    void cleanEdit(QLineEdit *edit);

    QString &m_format;
    QString &m_ident;
    QString m_previousIdent;
    NumerationSaveOperation m_save;
    IColors *m_colors;
    FieldEvents *m_events;
};

// Shows the builder modally; true when it closed with OK (a scheme was stored).
bool showNumerationGenerator(QWidget *owner, IColors *colors, NumerationSaveOperation save,
                             QString &ident, QString &format);
