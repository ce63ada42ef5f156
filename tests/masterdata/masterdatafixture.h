/*
 * Gives tests a fresh main database, short SQL helpers and questions about the message boxes
 * recorded so far. SetUp stops a test whose database is not valid. context() hands the code under
 * test the same database that scalar() and run() query, so a test can write through one side and
 * check through the other.
 */
#pragma once

#include "../support/testenvironment.h"

#include <scaffolding/temporarydatabase.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <masterdata/dbcontext.h>

#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

// A test world with a fresh main database and recorded message boxes.
class MasterDataTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_db.isValid()) << m_db.error().toStdString(); }

    DbContext context() const { return DbContext(m_db.database()); }

    // The texts of every box shown so far.
    QStringList shownTexts()
    {
        QStringList texts;
        for (const MessageRequest &request : m_env.presenter().requests())
            texts.append(request.text);
        return texts;
    }
    bool messageShown(int number) { return shownTexts().contains(messageOf(number).text); }
    bool noticeShown(unsigned number) { return shownTexts().contains(noticeOf(number).text); }
    int boxCount() { return m_env.presenter().count(); }
    void forgetBoxes() { m_env.presenter().clear(); }

    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(m_db.database());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        // A failed statement and a result without rows both give an invalid QVariant, which
        // toInt() reads as 0 and toString() as an empty string.
        if (!query.exec() || !query.next())
            return QVariant();
        return query.value(0);
    }
    bool run(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(m_db.database());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec();
    }

    // Declared before the database, so it is built first and destroyed last.
    TestEnvironment m_env;
    TemporaryDatabase m_db;
};
