/*
 * Handles two optional column headings, each a check box with a text field. Building the rows
 * connects them to the shared print settings, so later changes, whether typed or loaded, are
 * written there by the controls' signals. Loading and saving move the same values between the
 * controls and the ini file, and do nothing until the rows have been built.
 */
#include "masterregisterpage.h"

#include <documents/printsettings.h>
#include <frame/inifile.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

QWidget *MasterRegisterPage::buildCaptions()
{
    auto *panel = new QWidget(this);
    auto *layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    printSettings *print = getPrintSettings();
    struct Caption
    {
        // References to the page's own pointers, so the loop below fills in the members
        // themselves.
        QCheckBox *&check;
        QLineEdit *&edit;
        const char *text;
        bool *flag;
        QString *caption;
    };
    const Caption captions[] = {
            {checkNaglowekPkwiu, edtNaglowekPkwiu, "PKWiU", &print->naglowekPkwiu,
             &print->naglowekPkwiuText},
            {checkNaglowekMiara, edtNaglowekMiara, "Miara", &print->naglowekMiara,
             &print->naglowekMiaraText}};
    int row = 0;
    for (const Caption &caption : captions) {
        const QString text = QLatin1String(caption.text);
        caption.check = new QCheckBox(
                QStringLiteral("Alternatywny nagłówek \"") + text + QLatin1Char('"'), panel);
        caption.edit = new QLineEdit(text, panel);
        // Matches the check box, which starts unchecked; from then on its toggling switches the
        // field.
        caption.edit->setEnabled(false);
        layout->addWidget(caption.check, row, 0);
        layout->addWidget(caption.edit, row++, 1);
        QLineEdit *edit = caption.edit;
        bool *flag = caption.flag;
        QString *value = caption.caption;
        // The connections are made after the initial text is set, so building the rows writes
        // nothing to the print settings. The lambdas copy the pointers because the table is gone
        // once this method returns; the print settings must outlive these connections.
        connect(caption.check, &QCheckBox::toggled, this, [edit, flag](bool on) {
            *flag = on;
            edit->setEnabled(on);
        });
        connect(edit, &QLineEdit::textChanged, this,
                [value](const QString &typed) { *value = typed; });
    }
    return panel;
}

void MasterRegisterPage::loadCaptions(const IIniFile &ini)
{
    // Both rows are built together, so testing one check box covers all four controls.
    if (!checkNaglowekPkwiu)
        return;
    const QString section = QStringLiteral("Towary");
    // The fallback for the boxes is their present state, while the texts below fall back to the
    // standard headings.
    checkNaglowekPkwiu->setChecked(
            ini.getBool(section, QStringLiteral("bNaglowek"), checkNaglowekPkwiu->isChecked()));
    checkNaglowekMiara->setChecked(
            ini.getBool(section, QStringLiteral("bNaglowek1"), checkNaglowekMiara->isChecked()));
    edtNaglowekMiara->setText(
            ini.getString(section, QStringLiteral("sNaglowek1"), QStringLiteral("Miara")));
    edtNaglowekPkwiu->setText(
            ini.getString(section, QStringLiteral("sNaglowek"), QStringLiteral("PKWiU")));
}

void MasterRegisterPage::saveCaptions(IIniFile &ini) const
{
    if (!checkNaglowekPkwiu)
        return;
    const QString section = QStringLiteral("Towary");
    // The keys must stay the same as in loadCaptions: the plain names belong to PKWiU, those
    // ending in 1 to Miara. The texts are written even when their box is unchecked, so a heading
    // that is switched off is kept.
    ini.setBool(section, QStringLiteral("bNaglowek"), checkNaglowekPkwiu->isChecked());
    ini.setString(section, QStringLiteral("sNaglowek"), edtNaglowekPkwiu->text());
    ini.setBool(section, QStringLiteral("bNaglowek1"), checkNaglowekMiara->isChecked());
    ini.setString(section, QStringLiteral("sNaglowek1"), edtNaglowekMiara->text());
}
