/*
 * Edits a group's identifier and description and saves them as a new record compared against
 * m_loaded. When adding, m_loaded stays the empty group made in the constructor; when editing,
 * loadGroup must fill it before the dialog runs. The caller's string is held by reference, so it
 * has to outlive the dialog, and it changes only after a successful save.
 */
#include "tformgroupdata.h"

#include "fieldevents.h"

#include <frame/textconversions.h>
#include <frame/ui/colors.h>
#include <frame/ui/formhelpers.h>
#include <masterdata/group.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TFormGroupData::TFormGroupData(QWidget *owner, QString &identifier, int kind, IColors *colors)
    : QDialog(owner), m_identifier(identifier), m_kind(kind), m_loaded(createEmptyGroup(kind))
{
    setWindowTitle(QStringLiteral("Grupa"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    edtIdent = new QLineEdit(this);
    edtIdent->setMaxLength(30);
    edtInfo = new QLineEdit(this);
    edtInfo->setMaxLength(250);
    btnCancel = new QPushButton(QStringLiteral("Anuluj"), this);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Identyfikator:"), edtIdent);
    fields->addRow(QStringLiteral("Opis:"), edtInfo);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {btnCancel, btnOk}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setFixedWidth(305);

    auto *events = new FieldEvents(this);
    // Colours passed in win over the shared ones; with neither, the fields simply get no
    // highlighting.
    IColors *shown = colors ? colors : getColors();
    if (shown) {
        events->highlight(edtIdent, shown);
        events->highlight(edtInfo, shown);
    }
    connect(btnOk, &QPushButton::clicked, this, &TFormGroupData::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFormGroupData::~TFormGroupData()
{
    delete m_loaded;
}

// On failure the fields are left alone. On success m_loaded keeps the stored state that btnOkClick
// later compares with and saves against.
bool TFormGroupData::loadGroup(const QString &identifier)
{
    if (!m_loaded->load(identifier, true))
        return false;
    edtIdent->setText(m_loaded->getIdent());
    edtInfo->setText(m_loaded->getDescription());
    return true;
}

void TFormGroupData::btnOkClick()
{
    // The trimmed text goes back into the field, so the empty check, the new record and the
    // returned identifier all use the same value: " Nabiał " becomes "Nabiał".
    edtIdent->setText(trimText(edtIdent->text()));
    if (!requireEditText(edtIdent, 44))
        return;
    // The new record also carries the loaded identifier, which may differ from the one typed. The
    // unique_ptr frees it on every return below.
    std::unique_ptr<Group> edited(createGroup(m_kind, edtIdent->text(), edtInfo->text(),
                                              m_loaded->getIdent()));
    // Compared before saving, so pressing OK without changes writes nothing and the caller sees a
    // cancel.
    if (edited->equals(*m_loaded)) {
        reject();
        return;
    }
    if (!edited->save(*m_loaded)) {
        reject();
        return;
    }
    // Reached only after the save succeeded; on every other path the caller's string keeps its old
    // value.
    m_identifier = edtIdent->text();
    accept();
}

void TFormGroupData::keyPressEvent(QKeyEvent *event)
{
    // Neither button is an auto-default one, so Enter is routed to the OK handler here, from
    // whichever field has the focus.
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btnOkClick();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool showAddGroupDialog(QWidget *owner, IColors *colors, int kind, QString &identifier)
{
    TFormGroupData form(owner, identifier, kind, colors);
    return form.exec() == QDialog::Accepted;
}

bool showEditGroupDialog(QWidget *owner, IColors *colors, int kind, QString &identifier)
{
    TFormGroupData form(owner, identifier, kind, colors);
    if (!form.loadGroup(identifier))
        return false;
    return form.exec() == QDialog::Accepted;
}
