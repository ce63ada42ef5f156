/*
 * Asks one question with five radio buttons and turns the answer into a NewDocumentChoice code.
 * The constructor builds the options and preselects loading; "OK" stores the code from choice() in
 * m_result and accepts. showNewDocument runs the dialog and reads m_result only after acceptance,
 * so cancelling or closing the window gives NewDocumentCancelled.
 */
#include "tformnewdocument.h"

#include <frame/newdocumenttexts.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormNewDocument::TFormNewDocument(QWidget *owner, int wordKind, int count, bool restricted)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                             | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormNewDocument"));
    setFont(QFont(QStringLiteral("Tahoma")));
    setWindowTitle(newDocumentCaption(wordKind));
    setMinimumWidth(184);

    lblPytanie = new QLabel(newDocumentQuestion(wordKind, count), this);
    lblPytanie->setObjectName(QStringLiteral("lblPytanie"));
    auto *options = new QGroupBox(QStringLiteral("Dodatkowe opcje"), this);
    options->setObjectName(QStringLiteral("grpOpcje"));
    // The shared parent matters: radio buttons with the same parent exclude each other, so
    // checking one unchecks the rest without a button group.
    const auto option = [options](const char *name, const QString &text) {
        auto *button = new QRadioButton(text, options);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    rbWczytaj = option("rbWczytaj", QStringLiteral("Wczytaj"));
    rbZapisz = option("rbZapisz", QStringLiteral("Zapisz"));
    rbZapisWydruk = option("rbZapisWydruk", QStringLiteral("Zapis + Wydruk"));
    rbZapisPdf = option("rbZapisPdf", QStringLiteral("Zapis + PDF"));
    rbZapisEmail = option("rbZapisEmail", QStringLiteral("Zapis + E-mail"));
    auto *optionsLayout = new QVBoxLayout(options);
    for (QRadioButton *button : {rbWczytaj, rbZapisz, rbZapisWydruk, rbZapisPdf, rbZapisEmail})
        optionsLayout->addWidget(button);
    rbWczytaj->setChecked(true);
    // The option checked above stays enabled in the restricted form, so "OK" has a valid answer
    // from the start.
    if (restricted) {
        for (QRadioButton *button : {rbZapisz, rbZapisWydruk, rbZapisPdf})
            button->setEnabled(false);
    }

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Anuluj"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // An auto-default button takes over as default when it gets the focus; without this, Enter on
    // it would cancel.
    btnCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblPytanie);
    layout->addWidget(options);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnOk, &QPushButton::clicked, this, &TFormNewDocument::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TFormNewDocument::choice() const
{
    // The codes follow neither the order of the buttons nor an unbroken sequence (5 is not used),
    // so each button is paired with its code instead of being counted. The second button,
    // rbZapisz, gives 4, and the first gives 6.
    const std::pair<QRadioButton *, int> codes[] = {
            {rbWczytaj, NewDocumentLoad},         {rbZapisz, NewDocumentSave},
            {rbZapisWydruk, NewDocumentSavePrint}, {rbZapisPdf, NewDocumentSavePdf},
            {rbZapisEmail, NewDocumentSaveMail}};
    for (const auto &[button, code] : codes) {
        // A disabled button can still be checked from code, so being checked is not enough: a
        // restricted option set that way counts as no choice and gives 7.
        if (button->isChecked() && button->isEnabled())
            return code;
    }
    return NewDocumentCancelled;
}

void TFormNewDocument::btnOkClick()
{
    // The result is stored before accept(), since showNewDocument reads it as soon as exec()
    // returns.
    m_result = choice();
    accept();
}

int showNewDocument(QWidget *owner, int wordKind, int count, bool restricted)
{
    TFormNewDocument form(owner, wordKind, count, restricted);
    return form.exec() == QDialog::Accepted ? form.m_result : NewDocumentCancelled;
}
