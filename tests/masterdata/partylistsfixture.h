/*
 * Runs tests against a whole installed data module instead of one bare database. SetUp resets the
 * error state before it builds the module, and TearDown drops the module before it resets that
 * state again, so one test does not pass its errors to the next. The SQL helpers work on the main
 * database of the module, while addPurchaser() and purchaser() supply matching rows and objects.
 */
#pragma once

#include "../support/testenvironment.h"

#include <database/listquery.h>
#include <scaffolding/temporarydatamodule.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <frame/startuperrorstate.h>
#include <masterdata/purchaser.h>

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// A test world with fresh databases behind an installed data module (its
// register lists included) and recorded message boxes.
class PartyListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetErrors();
        // Held by pointer so that it is built after the reset above; a plain member would exist
        // before SetUp starts.
        m_data = std::make_unique<TemporaryDataModule>();
        ASSERT_TRUE(m_data->isValid()) << m_data->error().toStdString();
    }

    void TearDown() override
    {
        // The module goes first, so that errors set while it closes are cleared by the reset as
        // well.
        m_data.reset();
        resetErrors();
    }

    // Goes through m_data, so it may be called only between its creation in SetUp and its reset in
    // TearDown.
    TFormDatabase *module() const { return m_data->module(); }

    bool run(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(module()->mainDatabase());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        const bool ok = query.exec();
        // Not fatal: the test goes on, but a failed statement is reported with its SQL even when
        // the caller ignores the result, as addPurchaser() does.
        EXPECT_TRUE(ok) << sql.toStdString();
        return ok;
    }

    // The first column of every row.
    QStringList column(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(module()->mainDatabase());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        QStringList result;
        // The marker keeps a failed statement apart from a query without rows, which gives an
        // empty list.
        if (!query.exec())
            return {QStringLiteral("<failed>")};
        while (query.next())
            result.append(query.value(0).isNull() ? QStringLiteral("<null>")
                                                  : query.value(0).toString());
        return result;
    }
    QString scalar(const QString &sql, const QVariantList &values = {})
    {
        const QStringList values0 = column(sql, values);
        return values0.isEmpty() ? QStringLiteral("<none>") : values0.first();
    }

    // A purchaser row as the register stores it.
    void addPurchaser(const QString &ident, const QString &nip = QString(), int deleted = 0,
                      int visible = 1, const QString &phone = QStringLiteral("111"))
    {
        // The company is derived from the identifier, so K1 is stored as "K1 Sp. z o.o.".
        run(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, NIP, USUNIETY, WIDOCZNY, TELEFON, "
                           "FIRMA) VALUES (?, ?, ?, ?, ?, ?)"),
            {ident, nip, deleted, visible, phone, ident + QStringLiteral(" Sp. z o.o.")});
    }

    // The purchaser as the editor builds it from its fields.
    static Purchaser *purchaser(const QString &ident, const QString &loadedIdent,
                                const QString &phone = QStringLiteral("111"),
                                const QString &note = QString())
    {
        // Company and default phone follow addPurchaser(), so an unedited object agrees with its
        // row in both. The object comes from new and is the caller's to release.
        return new Purchaser(ident, QString(), Address(), IdentityCard(), QString(),
                             ident + QStringLiteral(" Sp. z o.o."), phone, QString(), QString(),
                             QString(), QString(), QString(), 0, QString(), QString(), QString(),
                             QString(), QString(), QString(), QString(), QString(), QString(),
                             QString(), QString(), QString(), note, QString(), loadedIdent);
    }

    QStringList shownTexts()
    {
        QStringList texts;
        for (const MessageRequest &request : m_env.presenter().requests())
            texts.append(request.text);
        return texts;
    }
    bool messageShown(int number) { return shownTexts().contains(messageOf(number).text); }
    bool noticeShown(unsigned number) { return shownTexts().contains(noticeOf(number).text); }
    void forgetBoxes() { m_env.presenter().clear(); }

    TestEnvironment m_env;
    std::unique_ptr<TemporaryDataModule> m_data;
};
