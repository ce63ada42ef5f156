/*
 * Turns the signing person and the remarks into document values, each governed by its own switch
 * or mode.
 */
#include "signature.h"

#include "printlanguagetexts.h"

#include <QBuffer>
#include <QImage>

QString signature::getInNab() const
{
    if (!buyerSignature)
        return QString();
    return buyerPerson.isEmpty() ? QStringLiteral(" ") : buyerPerson;
}

QString signature::getUwagi(int language) const
{
    if (remarksMode != RemarksText)
        return QString();
    if (language == 0)
        return remarksText;
    return remarksCaption(language) + remarksText + QStringLiteral("  ");
}

bool signature::saveUwagiPicture(QByteArray &blob) const
{
    if (!m_remarksPicture || m_remarksPicture->isNull())
        return false;
    // Encoding goes to a local array first, so a failed save leaves the caller's blob as it was.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!m_remarksPicture->save(&buffer, "BMP"))
        return false;
    blob = bytes;
    return true;
}
