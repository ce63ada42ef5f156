/*
 * Gives a test its own database, reached through an installed data module, and captures the boxes
 * shown while it runs. A test fills tables with run and the invoice helpers, reads them back with
 * column and looks up the captured texts. SetUp must succeed first, because module and database go
 * through m_data without a check.
 */
#pragma once

#include "../support/testenvironment.h"

#include <scaffolding/temporarydatamodule.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <frame/startuperrorstate.h>

#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// A test world with fresh databases behind an installed data module and
// recorded message boxes; the clock stands at 2017-01-31 14:05:09.
class RegistersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetErrors();
        m_data = std::make_unique<TemporaryDataModule>();
        // A fatal failure here makes gtest skip the test body, while TearDown still runs.
        ASSERT_TRUE(m_data->isValid()) << m_data->error().toStdString();
    }

    void TearDown() override
    {
        // The module goes first, so any errors recorded while it closes are cleared as well.
        m_data.reset();
        resetErrors();
    }

    TFormDatabase *module() const { return m_data->module(); }
    QSqlDatabase database() const { return module()->mainDatabase(); }

    // Values bind by position to the question marks in sql. A failed statement marks the test as
    // failed but does not stop it, so callers may ignore the result.
    bool run(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(database());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        const bool ok = query.exec();
        EXPECT_TRUE(ok) << sql.toStdString();
        return ok;
    }

    // The first column of every row; "<null>" for NULL.
    QStringList column(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(database());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        QStringList result;
        // The marker entry keeps a failed query from looking like one without rows.
        if (!query.exec())
            return {QStringLiteral("<failed>")};
        while (query.next())
            result.append(query.value(0).isNull() ? QStringLiteral("<null>")
                                                  : query.value(0).toString());
        return result;
    }

    // A basic invoice as the issuing tab stores it.
    void addInvoice(const QString &number, const QDate &issued, int paid = 1,
                    const QDate &due = QDate(), const QString &seller = QStringLiteral("S1"),
                    const QString &purchaser = QStringLiteral("K1"), int kind = 0,
                    const QString &form = QStringLiteral("gotówką"),
                    const QDate &sold = QDate())
    {
        // The amounts are fixed at 100 + 23 = 123, and paid sets only ZAPLACONA: POZOSTALO stays
        // 123 even for paid = 1. An invalid sold falls back to issued, an invalid due becomes a
        // typed NULL.
        run(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST, DATA_SP, DATA_PL, "
                           "ZAPLACONA, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, FORMA_PL, NETTO, "
                           "WARTOSCVAT, BRUTTO, WPLACONO, POZOSTALO, WALUTA, KURS) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 100, 23, 123, 0, 123, 'PLN', 1)"),
            {number, issued, sold.isValid() ? sold : issued,
             due.isValid() ? QVariant(due) : QVariant(QMetaType(QMetaType::QDate)), paid,
             seller, purchaser, kind, form});
    }

    // count invoices numbered "<i>/01/2017" issued 2017-01-01 + i % 28 days,
    // in one statement.
    void addManyInvoices(int count)
    {
        // Number 27 is dated 2017-01-28, 28 wraps round to 2017-01-01 and 30 gives 2017-01-03.
        // BRUTTO equals the running number, and a count below 1 inserts nothing.
        run(QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST, ZAPLACONA, BRUTTO, RODZAJ) VALUES "
                "(:I || '/01/2017', DATEADD(MOD(:I, 28) DAY TO DATE '2017-01-01'), 1, :I, 0); "
                "I = I + 1; END END").arg(count));
    }

    QStringList shownTexts()
    {
        QStringList texts;
        for (const MessageRequest &request : m_env.presenter().requests())
            texts.append(request.text);
        return texts;
    }
    // Matches only a box with exactly this text, among those since the last forgetBoxes.
    bool messageShown(int number) { return shownTexts().contains(messageOf(number).text); }
    bool noticeShown(unsigned number) { return shownTexts().contains(noticeOf(number).text); }
    void forgetBoxes() { m_env.presenter().clear(); }

    TestEnvironment m_env;
    std::unique_ptr<TemporaryDataModule> m_data;
};
