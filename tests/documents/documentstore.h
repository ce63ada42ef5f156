#pragma once

#include "documentsworld.h"

#include <scaffolding/temporarydatamodule.h>
#include <documents/ifaktura.h>
#include <documents/numeration.h>

#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

// An invoice that is only stored, never printed.
class StoredInvoice : public IFaktura
{
public:
    using IFaktura::IFaktura;
    std::pair<bool, QString> print(int) override { return {false, QString()}; }
};

// The document world over fresh databases with a data module, the seller S1
// (numbering "standard", account K1), the purchaser K1 and the stock-kept
// goods T1 (10 in stock) and T2 (5 in stock); stock keeping on.
class DocumentStore : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QSqlDatabase db() const { return m_data.module()->mainDatabase(); }
    void exec(const QString &sql, const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    int rows(const QString &sql, const QVariantList &values = {});
    // The counter of the family in the scheme "standard"; -1 without it.
    int counter(CounterFamily family);
    // MAGAZYN of the goods.
    double stock(const char *ident);
    QStringList shownTexts();

    DocumentsWorld m_world;
    TemporaryDataModule m_data;
};
