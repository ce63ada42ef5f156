#include "issuingactions.h"

#include "issuingtabinternal.h"
#include "remarksstore.h"

#include <documents/signature.h>
#include <frame/commonprintsettings.h>
#include <frame/messages.h>
#include <frame/pictures.h>

// The tab's remarks, additional text, picture and copies: its own, kept in the
// shared row, unless the tab shows a stored document or one made from it.

using IssuingTabInternal::logFailure;

void IssuingActions::setRemarksMode(int mode)
{
    m_remarksMode = mode;
    if (mode == 1 || mode == 2)
        m_remarksShown = mode;
    m_signature->remarksMode = qint16(mode);
    m_signature->setRemarksPicture(mode == 2 ? &m_remarksPicture : nullptr);
}

void IssuingActions::remarksTextChanged(const QString &text)
{
    m_remarksText = text;
    m_signature->remarksText = text;
}

// The shared texts and picture are the tab's own: while the tab shows a
// stored document, or a new one made from it, what it shows is that
// document's and is never written to the shared row.
bool IssuingActions::showsOwnTexts() const
{
    return !m_ownState && !storedDocumentLoaded();
}

// A text another desk stored meanwhile was told and is now this desk's read;
// the tab's own text shows it.
void IssuingActions::remarksTextLeft()
{
    if (!showsOwnTexts())
        return;
    const QString before = m_remarksRead;
    if (!RemarksStore::saveRemarks(m_remarksText, m_remarksRead) && m_remarksRead != before)
        remarksTextChanged(m_remarksRead);
}

void IssuingActions::additionalTextLeft()
{
    if (!showsOwnTexts())
        return;
    const QString before = m_additionalRead;
    if (!RemarksStore::saveAdditional(m_additionalText, m_additionalRead)
        && m_additionalRead != before)
        m_additionalText = m_additionalRead;
}

bool IssuingActions::loadRemarksPicture(const QString &path)
{
    QImage picture;
    if (!LoadPicture(path, picture)) {
        showMessage(28);
        return false;
    }
    // A stored document's picture is that document's alone.
    if (!showsOwnTexts()) {
        m_remarksPicture = picture;
        setRemarksMode(2);
        return true;
    }
    const QByteArray before = m_remarksPictureRead;
    if (!RemarksStore::savePicture(picture, m_remarksPictureRead)) {
        logFailure("btnUwagiObrazClick", __LINE__, QStringLiteral("the picture was not stored"));
        // Another desk's picture, stored meanwhile, is shown as what is stored.
        if (m_remarksPictureRead != before) {
            m_remarksPicture = QImage::fromData(m_remarksPictureRead);
            setRemarksMode(2);
        }
        return false;
    }
    m_remarksPicture = picture;
    setRemarksMode(2);
    return true;
}

void IssuingActions::showRemarksPicture(const QImage &picture)
{
    // The stored document's picture is shown as that document's; the shared
    // picture is the tab's own and stays.
    m_remarksPicture = picture;
    if (m_remarksMode == 2)
        setRemarksMode(2);
}

// The tab's own state is set aside while the tab shows a stored document, or a new one
// made from it; it goes back here whether or not a stored document is still flagged.
void IssuingActions::restoreIssuingState()
{
    if (!m_ownState)
        return;
    const IssuingOwnState own = *m_ownState;
    m_ownState.reset();
    own.applyTo(m_tab, *this);
}

void IssuingActions::copiesChanged(const QString &text)
{
    m_copies = RemarksStore::copiesFromText(text);
    getCommonPrintSettings()->setCopies(m_copies);
}
