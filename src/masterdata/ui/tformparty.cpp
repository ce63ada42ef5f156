/*
 * Holds the dialog behaviour that party editors build on: focus on opening, the Escape and Enter
 * keys, the button row, the PESEL check and the town and country look-ups. A save runs in steps:
 * identifierGiven() trims and checks the identifier, the derived editor builds its record with
 * countryCodeToSave(), and saveEdited() stores it and passes the identifier back.
 * showCountryCode() remembers the name it displayed, and countryCodeToSave() needs that memory to
 * compare with what is shown later.
 */
#include "tformparty.h"

#include "combochoicelist.h"
#include "fieldevents.h"

#include <frame/configuration.h>
#include <frame/messages.h>
#include <frame/textconversions.h>
#include <frame/ui/colors.h>
#include <frame/ui/formhelpers.h>
#include <frame/validation.h>
#include <masterdata/address.h>
#include <masterdata/countriescodes.h>
#include <masterdata/editorrules.h>
#include <masterdata/party.h>
#include <masterdata/postcodes.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TFormParty::TFormParty(QWidget *owner, IColors *colors, IConfiguration *configuration,
                       IPostCodes *postCodes, QString &identifier)
    : QDialog(owner),
      m_colors(colors ? colors : getColors()),
      m_configuration(configuration ? configuration : getConfiguration()),
      m_postCodes(postCodes),
      m_events(new FieldEvents(this)),
      m_identifier(identifier)
{
}

void TFormParty::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    edtIdent->setFocus(Qt::OtherFocusReason);
}

void TFormParty::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // No default button: Enter never saves.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

QHBoxLayout *TFormParty::okCancelRow(QPushButton *&ok, QPushButton *&cancel)
{
    ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setFocusPolicy(Qt::NoFocus);
    cancel = new QPushButton(QStringLiteral("Anuluj"), this);
    auto *buttons = new QHBoxLayout;
    // QPushButton turns auto-default on inside a QDialog, so each button has to switch it off.
    for (QPushButton *button : {ok, cancel}) {
        button->setAutoDefault(false);
        button->setFixedSize(150, 30);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    return buttons;
}

void TFormParty::edtPeselExit()
{
    // An empty PESEL passes; an invalid one only brings up message 24 and stays in the field.
    if (!edtPesel->text().isEmpty() && !isValidPesel(edtPesel->text()))
        showMessage(24);
}

void TFormParty::fillTowns(QLineEdit *postCode, QComboBox *towns)
{
    if (!m_postCodes)
        return;
    ComboChoiceList choices(towns);
    m_postCodes->fill(postCode->text(), choices);
}

void TFormParty::showCountryCode(const QString &code)
{
    const QString name = countryNameOf(code);
    cbbCountryCode->setCurrentIndex(
            name.isEmpty() ? -1 : cbbCountryCode->findText(name, Qt::MatchExactly));
    // Index -1 alone may leave typed text in an editable combo, so the text is cleared too, before
    // it is remembered as shown.
    if (cbbCountryCode->currentIndex() < 0)
        cbbCountryCode->setEditText(QString());
    m_countryShownAtLoad = cbbCountryCode->currentText();
}

QString TFormParty::countryCodeToSave(bool stored, const Address &loaded) const
{
    const QString shown = cbbCountryCode->currentText();
    return EditorRules::countryCodeOnSave(stored, shown, m_countryShownAtLoad,
                                          loaded.getCountryCode(), countryCodeOf(shown));
}

bool TFormParty::identifierGiven()
{
    // The trimmed text goes back into the field because later steps read the field again.
    edtIdent->setText(trimText(edtIdent->text()));
    return requireEditText(edtIdent, 44);
}

bool TFormParty::saveEdited(Party &edited, const Party &loaded, int mode)
{
    if (mode == 0) {
        reject();
        return false;
    }
    // Only what the user changed here is written; a field another desk
    // changed meanwhile is told, never written over.
    if (!edited.save(mode, loaded)) {
        focusControl(edtIdent);
        return false;
    }
    // m_identifier refers to the caller's own string, so it changes only after a successful save.
    m_identifier = edtIdent->text();
    return true;
}
