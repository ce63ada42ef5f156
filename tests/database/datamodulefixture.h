#pragma once

#include <scaffolding/temporarydatamodule.h>
#include <frame/logging.h>
#include <frame/startuperrorstate.h>
#include <support/testenvironment.h>

#include <QFile>
#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// A test world with both databases at the configured paths, a log file that
// takes every level, and a clean start-up error state.
class DataModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetErrors();
        initLogging(env.path(QStringLiteral("test.log")), 1, 1);
    }

    void TearDown() override
    {
        data.reset();
        initLogging(QString(), 0, 0);
        resetErrors();
    }

    // Creates the databases and the module; connects unless asked otherwise.
    TFormDatabase *start(bool connect = true)
    {
        data = std::make_unique<TemporaryDataModule>(connect);
        EXPECT_TRUE(data->isValid()) << data->error().toStdString();
        return data->module();
    }

    QStringList logLines() const
    {
        QFile file(env.path(QStringLiteral("test.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The texts of the log lines of one level ("ERROR", "DEBUG"), without
    // level word and time.
    QStringList logTexts(const QString &level) const
    {
        QStringList texts;
        const QString head = level + QStringLiteral(": 2017-01-31 14:05:09 ");
        for (const QString &line : logLines()) {
            if (line.startsWith(head))
                texts << line.mid(head.size());
        }
        return texts;
    }

    // Runs a statement on a database outside the module (a fixture step).
    static void exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(db);
        ASSERT_TRUE(query.prepare(sql)) << sql.toStdString();
        for (const QVariant &value : values)
            query.addBindValue(value);
        ASSERT_TRUE(query.exec()) << sql.toStdString();
    }

    static int rowCount(const QSqlDatabase &db, const QString &table)
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    TestEnvironment env;
    std::unique_ptr<TemporaryDataModule> data;
};
