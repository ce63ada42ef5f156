#include "remarksstore.h"

#include <database/connectionfailures.h>
#include <database/databasetransaction.h>
#include <database/serverroad.h>
#include <database/tformdatabase.h>
#include <frame/amounts.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <masterdata/rowmerge.h>

#include <QBuffer>
#include <QSqlError>
#include <QSqlQuery>

static const char *const s_source = "BrindelCode\\Unit1 RemarksStore::";

static bool databaseReady()
{
    return formDatabase() && formDatabase()->isConnected();
}

RemarksStore::Texts RemarksStore::loadTexts()
{
    Texts texts;
    if (!databaseReady())
        return texts;
    QSqlQuery query = formDatabase()->getDynamicQuery();
    if (query.exec(QStringLiteral("SELECT UWAGI, DODATKOWY FROM UWAGI")) && query.next()) {
        texts.remarks = query.value(0).toString();
        texts.additional = query.value(1).toString();
    }
    return texts;
}

// Writes one column of the UWAGI row over the text this desk read: a text
// that another desk stored meanwhile is never written over; the user is told
// which one it was, and `read` then holds that text (what this desk has now
// seen, so its next change is written over it).
static bool saveTextColumn(const char *column, const QString &caption, QString &read,
                           const QString &text)
{
    if (!databaseReady())
        return false;
    if (text == read)
        return true;
    // A stopped server would hold the write, and the window, without end.
    if (!serverAnswersForRoad(formDatabase()->mainDatabase()))
        return false;
    // UWAGI has one row; a database without it gets one.
    const QString name = QString::fromLatin1(column);
    if (formDatabase()->getRecordCount(QStringLiteral("SELECT * FROM UWAGI")) == 0) {
        if (!formDatabase()->useDynamic(
                    QStringLiteral("INSERT INTO UWAGI (%1) VALUES (?)").arg(name), {text}, false,
                    true))
            return false;
        read = text;
        return true;
    }
    QSqlQuery query(formDatabase()->mainDatabase());
    // Another desk writing the column at the same moment commits first: the
    // write then runs again and meets that text as stored.
    constexpr int attempts = 5;
    bool done = false;
    for (int attempt = 1; !done; ++attempt) {
        query.prepare(
                QStringLiteral("UPDATE UWAGI SET %1 = ? WHERE COALESCE(%1, '') = ?").arg(name));
        query.addBindValue(text);
        // A null text would bind as NULL, which equals nothing.
        query.addBindValue(read.isNull() ? QStringLiteral("") : read);
        done = query.exec();
        if (!done && (!isWriteConflict(query.lastError()) || attempt >= attempts))
            break;
    }
    if (!done) {
        getLogging().error(QString::fromLatin1(s_source) + QStringLiteral("save ") + name
                           + QLatin1Char(' ') + query.lastError().text());
        showMessage(71);
        return false;
    }
    if (query.numRowsAffected() > 0) {
        read = text;
        return true;
    }
    QSqlQuery stored = formDatabase()->getDynamicQuery();
    if (!stored.exec(QStringLiteral("SELECT %1 FROM UWAGI").arg(name)) || !stored.next()) {
        getLogging().error(QString::fromLatin1(s_source) + QStringLiteral("save ") + name
                           + QLatin1Char(' ') + stored.lastError().text());
        showMessage(71);
        return false;
    }
    const QString now = stored.value(0).toString();
    read = now;
    if (now == text)
        return true;
    getLogging().error(QString::fromLatin1(s_source) + QStringLiteral("save ") + name
                       + QStringLiteral(" changed at another desk meanwhile"));
    showMessageText(MessageType::Warning,
                    RowMerge::changedElsewhereText(QStringLiteral("ustawień"),
                                                   QStringLiteral("wydruku"), {caption}));
    return false;
}

const QList<RemarksStore::GuardedText> &RemarksStore::guardedTexts()
{
    static const QList<GuardedText> texts = {
            {Remarks, "UWAGI", "Uwagi"},
            {Additional, "DODATKOWY", "Tekst dodatkowy"},
            {Footer, "STOPKA", "Stopka"},
    };
    return texts;
}

bool RemarksStore::saveText(TextField field, const QString &text, QString &read)
{
    for (const GuardedText &guarded : guardedTexts()) {
        if (guarded.field == field)
            return saveTextColumn(guarded.column, QString::fromUtf8(guarded.caption), read,
                                  text);
    }
    return false;
}

bool RemarksStore::saveRemarks(const QString &text, QString &read)
{
    return saveText(Remarks, text, read);
}

bool RemarksStore::saveAdditional(const QString &text, QString &read)
{
    return saveText(Additional, text, read);
}

QString RemarksStore::loadFooter()
{
    if (!databaseReady())
        return QString();
    QSqlQuery query = formDatabase()->getDynamicQuery();
    if (!query.exec(QStringLiteral("SELECT STOPKA FROM UWAGI")) || !query.next())
        return QString();
    return query.value(0).toString();
}

bool RemarksStore::saveFooter(const QString &text, QString &read)
{
    return saveText(Footer, text, read);
}

QImage RemarksStore::loadPicture(QByteArray *bytes)
{
    if (bytes)
        bytes->clear();
    if (!databaseReady())
        return QImage();
    QSqlQuery query = formDatabase()->getDynamicQuery();
    if (!query.exec(QStringLiteral("SELECT OBRAZ FROM UWAGI_OBRAZ WHERE ID = 1")) || !query.next())
        return QImage();
    if (bytes)
        *bytes = query.value(0).toByteArray();
    return QImage::fromData(query.value(0).toByteArray());
}

bool RemarksStore::savePicture(const QImage &picture, QByteArray &read)
{
    if (!databaseReady() || picture.isNull())
        return false;
    // A picture that could not be stored is told, whatever stopped it.
    const auto failed = [](const QString &why) {
        getLogging().error(QString::fromLatin1(s_source) + QStringLiteral("savePicture ") + why);
        showMessage(71);
        return false;
    };
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return failed(QStringLiteral("the picture could not be written as PNG"));
    QSqlDatabase db = formDatabase()->mainDatabase();
    if (!serverAnswersForRoad(db))
        return false;
    // Another desk storing its picture at the same moment commits first: the
    // write then starts again and meets that picture as stored.
    constexpr int attempts = 5;
    for (int attempt = 1;; ++attempt) {
        QSqlError error;
        {
            DatabaseTransaction transaction(db);
            if (!transaction.isActive())
                return failed(db.lastError().text());
            QSqlQuery query(db);
            // The stored picture, locked until the new one is in place.
            bool done = query.exec(
                    QStringLiteral("SELECT OBRAZ FROM UWAGI_OBRAZ WHERE ID = 1 WITH LOCK"));
            if (done) {
                const QByteArray stored = query.next() ? query.value(0).toByteArray()
                                                       : QByteArray();
                query.finish();
                if (stored != read && stored != bytes) {
                    getLogging().error(QString::fromLatin1(s_source)
                                       + QStringLiteral("savePicture changed at another desk "
                                                        "meanwhile"));
                    // The desk has now seen what is stored: the next picture
                    // replaces it.
                    transaction.rollback();
                    read = stored;
                    showMessageText(MessageType::Warning,
                                    RowMerge::changedElsewhereText(QStringLiteral("ustawień"),
                                                                   QStringLiteral("wydruku"),
                                                                   {QStringLiteral("Obraz")}));
                    return false;
                }
                done = query.exec(QStringLiteral("DELETE FROM UWAGI_OBRAZ"));
                if (done) {
                    query.prepare(
                            QStringLiteral("insert into UWAGI_OBRAZ (ID, OBRAZ) values(1, ?)"));
                    query.addBindValue(bytes);
                    done = query.exec();
                }
            }
            if (done) {
                if (transaction.commit()) {
                    read = bytes;
                    return true;
                }
                error = QSqlError(QString(), transaction.errorText(),
                                  QSqlError::TransactionError);
            } else {
                error = query.lastError();
            }
        }
        // The first picture of a database stored at two desks at once meets
        // the other's row as a key already taken.
        const bool firstMet = error.text().contains(QLatin1String("PRIMARY or UNIQUE KEY"),
                                                    Qt::CaseInsensitive);
        if ((!isWriteConflict(error) && !firstMet) || attempt >= attempts)
            return failed(error.text());
    }
}

int RemarksStore::copiesFromText(const QString &text)
{
    bool ok = false;
    const int copies = sanitizeNumber(text, false).trimmed().toInt(&ok);
    bool hasDigit = false;
    for (const QChar c : text)
        hasDigit = hasDigit || c.isDigit();
    if (!ok || !hasDigit) {
        getLogging().error(QString::fromLatin1(s_source) + QStringLiteral("copiesFromText '")
                           + text + QStringLiteral("' is not a whole number"));
        return 1;
    }
    return copies < 1 ? 1 : copies;
}
