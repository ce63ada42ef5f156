#include "remarksstore.h"

#include <database/connectionfailures.h>
#include <database/databasetransaction.h>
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
// which one it was.
static bool saveTextColumn(const char *column, const QString &caption, const QString &read,
                           const QString &text)
{
    if (!databaseReady())
        return false;
    if (text == read)
        return true;
    // UWAGI has one row; a database without it gets one.
    const QString name = QString::fromLatin1(column);
    if (formDatabase()->getRecordCount(QStringLiteral("SELECT * FROM UWAGI")) == 0)
        return formDatabase()->useDynamic(
            QStringLiteral("INSERT INTO UWAGI (%1) VALUES (?)").arg(name), {text}, false, true);
    QSqlQuery query(formDatabase()->mainDatabase());
    query.prepare(QStringLiteral("UPDATE UWAGI SET %1 = ? WHERE COALESCE(%1, '') = ?").arg(name));
    query.addBindValue(text);
    // A null text would bind as NULL, which equals nothing.
    query.addBindValue(read.isNull() ? QStringLiteral("") : read);
    if (!query.exec()) {
        getLogging().error(QString::fromLatin1(s_source) + QStringLiteral("save ") + name
                           + QLatin1Char(' ') + query.lastError().text());
        showMessage(71);
        return false;
    }
    if (query.numRowsAffected() > 0)
        return true;
    QSqlQuery stored = formDatabase()->getDynamicQuery();
    if (stored.exec(QStringLiteral("SELECT %1 FROM UWAGI").arg(name)) && stored.next()
        && stored.value(0).toString() == text)
        return true;
    getLogging().error(QString::fromLatin1(s_source) + QStringLiteral("save ") + name
                       + QStringLiteral(" changed at another desk meanwhile"));
    showMessageText(MessageType::Warning,
                    RowMerge::changedElsewhereText(QStringLiteral("ustawień"),
                                                   QStringLiteral("wydruku"), {caption}));
    return false;
}

bool RemarksStore::saveRemarks(const QString &text, const QString &read)
{
    return saveTextColumn("UWAGI", QStringLiteral("Uwagi"), read, text);
}

bool RemarksStore::saveAdditional(const QString &text, const QString &read)
{
    return saveTextColumn("DODATKOWY", QStringLiteral("Tekst dodatkowy"), read, text);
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

bool RemarksStore::saveFooter(const QString &text, const QString &read)
{
    return saveTextColumn("STOPKA", QStringLiteral("Stopka"), read, text);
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
