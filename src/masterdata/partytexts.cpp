/*
 * Builds the multi-line text of a party for printed documents: documentText for the ordinary
 * blocks, foreignDetailsText for the two foreign layouts. Both start from the address text and
 * append labelled pieces for the fields that are not empty, so an empty field leaves no bare label
 * behind. The text grows in a local string and the fields are only read, but the address pointer
 * must be set in both cases.
 */
#include "partytexts.h"

#include "address.h"
#include "identitycard.h"

#include <frame/dictionary.h>
#include <frame/textconversions.h>

namespace PartyTexts {

const QString separator = QStringLiteral(" \u2022 ");
const QString lineBreak = QStringLiteral("\r\n");

namespace {

constexpr int nipTerm = 17;
constexpr int german = 2;

// Opens the line with a break, or continues it with the separator.
void continueLine(QString &text, bool &open)
{
    if (open)
        text += separator;
    else
        appendNewLine(text);
    open = true;
}

} // namespace

QString documentText(const Fields &fields, int language)
{
    QString text = fields.address->getText(true);

    // Tells whether the register line has been started. With only a REGON and a PESEL, the REGON
    // opens a new line and the PESEL follows on it after the separator.
    bool open = false;
    if (!fields.nip.isEmpty()) {
        appendNewLine(text);
        text += dictionaryText(nipTerm, language) + QStringLiteral(": ") + fields.nip;
        open = true;
    }
    if (!fields.regon.isEmpty()) {
        continueLine(text, open);
        text += QStringLiteral("REGON: ") + fields.regon;
    }
    if (!fields.pesel.isEmpty()) {
        continueLine(text, open);
        text += QStringLiteral("PESEL: ") + fields.pesel;
    }

    // The identity card is dereferenced unchecked, so it must be set here even for a party without
    // one; foreignDetailsText does not touch it.
    const QString card = fields.identityCard->getText(language);
    if (!card.isEmpty()) {
        appendNewLine(text);
        text += card;
    }

    // The contact line starts afresh. Without this reset a fax without a phone would be joined by
    // a bullet to the register line or the identity card.
    open = false;
    if (!fields.phone.isEmpty()) {
        appendNewLine(text);
        text += QStringLiteral("tel.: ") + fields.phone;
        open = true;
    }
    if (!fields.fax.isEmpty()) {
        continueLine(text, open);
        text += QStringLiteral("fax: ") + fields.fax;
    }
    if (!fields.email.isEmpty()) {
        appendNewLine(text);
        text += QStringLiteral("e-mail: ") + fields.email;
    }
    if (!fields.www.isEmpty()) {
        appendNewLine(text);
        text += fields.www;
    }
    return text;
}

QString foreignDetailsText(const Fields &fields, int mode)
{
    QString text = fields.address->getForeignText(mode);
    if (!fields.phone.isEmpty()) {
        appendNewLine(text);
        text += QStringLiteral("tel.: ") + fields.phone;
    }
    if (!fields.fax.isEmpty()) {
        appendNewLine(text);
        text += QStringLiteral("fax: ") + fields.fax;
    }
    if (!fields.email.isEmpty()) {
        appendNewLine(text);
        text += QStringLiteral("e-mail: ") + fields.email;
    }
    if (!fields.www.isEmpty()) {
        appendNewLine(text);
        if (mode == 2)
            text += QStringLiteral("www: ");
        text += fields.www;
    }
    if (mode == 1 && !fields.regon.isEmpty()) {
        appendNewLine(text);
        text += QStringLiteral("REGON (statistical number): ") + fields.regon;
    }
    if (!fields.nip.isEmpty()) {
        appendNewLine(text);
        // Any mode other than 1 takes the German dictionary text as its label.
        if (mode == 1)
            text += QStringLiteral("VAT Registration No: ");
        else
            text += dictionaryText(nipTerm, german) + QStringLiteral(": ");
        text += fields.nip;
    }
    return text;
}

} // namespace PartyTexts
