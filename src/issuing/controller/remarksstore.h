#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// The texts and the picture printed around a document's lines that the
// issuing tab keeps between documents: the remarks text and the additional
// text in the one row of UWAGI, the remarks picture in UWAGI_OBRAZ (row ID
// 1). Reads and writes go through the data module's main connection.
class RemarksStore
{
public:
    struct Texts
    {
        QString remarks;
        QString additional;
    };

    // The texts of the UWAGI row that desks write, each over the text it read.
    enum TextField { Remarks, Additional, Footer };
    struct GuardedText
    {
        TextField field;
        const char *column;
        // The field's caption in the box that tells another desk's change.
        const char *caption;
    };
    static const QList<GuardedText> &guardedTexts();

    // The UWAGI row's "uwagi" and "dodatkowy"; empty texts when there is none.
    static Texts loadTexts();
    // Writes one column of the UWAGI row when the text differs from `read`,
    // the text as this desk read it, and the row still holds that text; a
    // text another desk stored meanwhile is kept and the user told. False
    // when nothing was written for that or because the write failed. `read`
    // then holds what the row holds, when it could be read: the text
    // written, or the one another desk stored (this desk's new read, to be
    // shown).
    static bool saveText(TextField field, const QString &text, QString &read);
    static bool saveRemarks(const QString &text, QString &read);
    static bool saveAdditional(const QString &text, QString &read);
    // The printed footer: column STOPKA of the UWAGI row; empty when there is none.
    static QString loadFooter();
    static bool saveFooter(const QString &text, QString &read);

    // The stored remarks picture; a null image when there is none. `bytes`,
    // when given, receives it as stored (empty for none).
    static QImage loadPicture(QByteArray *bytes = nullptr);
    // Replaces UWAGI_OBRAZ by one row ID 1 with the picture (PNG bytes), in
    // one transaction. `read` holds the bytes this desk read (empty for
    // none): the picture replaces only what this desk read; a picture another
    // desk stored meanwhile is kept and the user told, and `read` then holds
    // that picture (the desk's new read, to be shown). On success `read`
    // holds what was stored.
    static bool savePicture(const QImage &picture, QByteArray &read);

    // The copies combo's text as a number of copies: cleaned as a number and
    // read whole; a text that is no whole number logs an error and counts as
    // 1; below 1 becomes 1. ("3" -> 3, "0" -> 1, "abc" -> 1)
    static int copiesFromText(const QString &text);
};
