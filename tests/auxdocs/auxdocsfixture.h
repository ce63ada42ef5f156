/*
 * Gives the tests of auxiliary documents a database, print settings and a report host, registered
 * globally for the length of one test and withdrawn after it. The SQL helpers work on the main
 * database directly, so a test can prepare rows and check results without going through the class
 * under test. The derived fixture adds a loaded seller and buyer, which depend on the rows stored
 * by the base SetUp and are released before the base TearDown.
 */
#pragma once

#include "../masterdata/vendorbuilder.h"

#include <scaffolding/temporarydatamodule.h>
#include <documents/numeration.h>
#include <documents/printsettings.h>
#include <frame/commonprintsettings.h>
#include <masterdata/bank.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <printing/tformreports.h>
#include <support/testenvironment.h>

#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

// A fresh main database with the "standard" scheme, the seller FIRMA using
// it and the buyers ACME and BETA, the report host writing PDFs into the
// test folder, and stored bills made by SQL.
class AuxDocsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetPrintSettings();
        ASSERT_TRUE(data.isValid()) << data.error().toStdString();
        settings.setAutoPdf(true);
        settings.setPdfFolder(env.root());
        host.setup(&settings, nullptr);
        // Replaces the preview with a counter, so a test can tell that a preview was asked for.
        host.setPreviewer([this](const PreparedPages &, const QString &, const QString &) {
            ++previews;
        });
        // The globals now point at members of this fixture; TearDown has to clear them before
        // those members are destroyed.
        setFormReports(&host);
        setCommonPrintSettings(&settings);
        ASSERT_TRUE(storeSellers({"FIRMA", "INNA"}));
        for (const char *ident : {"ACME", "BETA"}) {
            const QString name = QString::fromLatin1(ident);
            // Only the stored row is needed later: the object is released after insert, and tests
            // load the buyer again by its ident.
            Purchaser *purchaser = new Purchaser(
                name, QStringLiteral("123-456-32-18"),
                Address(QStringLiteral("Polna"), QStringLiteral("5"), QStringLiteral("12"),
                        QStringLiteral("00-950"), QStringLiteral("Warszawa"),
                        QStringLiteral("Polska"), QStringLiteral("PL")),
                IdentityCard(), QStringLiteral("Jan Kowalski"), name + QStringLiteral("/Sp. z o.o."),
                QString(), QString(), QStringLiteral("biuro@example.pl"), QString(), QString(),
                QString(), 0, QString(), QString(), QString(), QString(), QString(), QString(),
                QString(), QString(), QString(), QString(), QString(),
                name.toLower() + QStringLiteral("@example.pl"), QString(), QString(), QString());
            ASSERT_TRUE(purchaser->insert());
            purchaser->release();
        }
    }
    void TearDown() override
    {
        setFormReports(nullptr);
        setCommonPrintSettings(nullptr);
        resetPrintSettings();
    }

    // One amount serves as net, gross and remaining, with VAT and both paid columns at 0:
    // storeBill("1/01/2017", 100) leaves 100 to pay. The kind is fixed at 4 and the issue date at
    // 2017-01-03.
    void storeBill(const QString &number, double remaining, const QString &buyer = "ACME",
                   const QString &seller = "FIRMA", int paid = 1,
                   const QDate &paymentDate = QDate(2017, 1, 10),
                   const QString &currency = "PLN")
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(QStringLiteral(
            "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, "
            "WARTOSCVAT, BRUTTO, DATA_WYST, DATA_PL, WPLACONO, POZOSTALO, ZAPLACONA, WALUTA, "
            "KURS, WPLACONO_KP, MIEJSCE_WYST) VALUES (?, ?, ?, 4, ?, 0, ?, ?, ?, 0, ?, ?, ?, 1, "
            "0, 'Kraków')"));
        // Values are bound by position, so this list must keep the order of the ten question marks
        // above.
        for (const QVariant &value :
             QVariantList{number, seller, buyer, remaining, remaining, QDate(2017, 1, 3),
                          paymentDate, remaining, paid, currency})
            query.addBindValue(value);
        ASSERT_TRUE(query.exec()) << number.toStdString();
    }
    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(sql);
        for (const QVariant &v : values)
            query.addBindValue(v);
        ASSERT_TRUE(query.exec()) << sql.toStdString();
    }
    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(sql);
        for (const QVariant &v : values)
            query.addBindValue(v);
        return query.exec() && query.next() ? query.value(0) : QVariant();
    }
    // Loads the scheme anew on each call, so changes saved during the test are seen; -1 means that
    // it could not be loaded.
    int kpCounter()
    {
        Numeration scheme;
        return scheme.load(QStringLiteral("standard"))
                ? scheme.counter(CounterFamily::CashReceipt) : -1;
    }

    // Members are built in this order and destroyed in reverse, so the environment outlives the
    // data module and the host.
    TestEnvironment env;
    TemporaryDataModule data;
    CommonPrintSettings settings;
    TFormReports host;
    int previews = 0;
};

// AuxDocsTest with the seller FIRMA and the buyer ACME loaded.
class AuxDocsPartiesTest : public AuxDocsTest
{
protected:
    void SetUp() override
    {
        AuxDocsTest::SetUp();
        // Both objects exist before the first assertion here, because TearDown runs even after a
        // fatal failure in SetUp and releases them.
        seller = new Vendor;
        buyer = new Purchaser;
        ASSERT_TRUE(seller->load(QStringLiteral("FIRMA"), true));
        ASSERT_TRUE(buyer->load(QStringLiteral("ACME"), true));
    }
    void TearDown() override
    {
        seller->release();
        buyer->release();
        AuxDocsTest::TearDown();
    }

    Vendor *seller = nullptr;
    Purchaser *buyer = nullptr;
};
