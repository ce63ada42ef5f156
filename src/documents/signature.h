#pragma once

#include <masterdata/ismartclass.h>

#include <QByteArray>
#include <QString>

class QImage;

// Who signs a document and what its remarks are: the person authorised to
// issue, the person authorised to receive and whether that name is printed,
// and the remarks as a text or a picture. The main window keeps one current
// from its controls; document objects share it for one action.
class signature : public ISmartClass
{
public:
    enum RemarksMode : qint16 { NoRemarks = 0, RemarksText = 1, RemarksPicture = 2 };

    QString sellerPerson;
    QString buyerPerson;
    bool buyerSignature = false;
    QString remarksText;
    qint16 remarksMode = NoRemarks;

    // The picture printed in the remarks area; not owned, and it must outlive
    // the saves that read it. nullptr for none.
    void setRemarksPicture(const QImage *picture) { m_remarksPicture = picture; }
    const QImage *remarksPicture() const { return m_remarksPicture; }

    // The IN_NAB value: "" while the box is off, the person when on, a single
    // blank when on but the person is empty.
    QString getInNab() const;
    // In text mode the remarks text (other languages: "Uwagi (remarks):",
    // the text and two blanks); "" in the other modes.
    QString getUwagi(int language) const;
    qint16 getUwagiType() const { return remarksMode; }
    // Writes the remarks picture as BMP bytes into blob; without a picture
    // the blob is left as it was and the answer is false.
    bool saveUwagiPicture(QByteArray &blob) const;

private:
    const QImage *m_remarksPicture = nullptr;
};
