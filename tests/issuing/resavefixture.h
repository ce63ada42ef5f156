#pragma once

#include "issuingseed.h"
#include "issuingtabfixture.h"
#include "../frame/editionconfiguration.h"

#include <scaffolding/temporarydatamodule.h>
#include <auxdocs/kasa.h>
#include <documents/currencies.h>
#include <documents/currency.h>
#include <documents/idocumentitems.h>
#include <documents/precision.h>
#include <documents/printsettings.h>
#include <frame/commonprintsettings.h>
#include <frame/inifile.h>
#include <frame/startuperrorstate.h>
#include <issuing/controller/editionsetup.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingcurrency.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/controller/positionscolumns.h>
#include <issuing/stored/orderloader.h>
#include <issuing/stored/storeddocumentloader.h>
#include <issuing/workflows/correctionworkflow.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <printing/tformreports.h>
#include <registers/gridhelpers.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <support/testenvironment.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <memory>

// The issuing tab of one edition over a fresh data folder, the stored rows of a
// document read column by column, and the roads that issue, mark and load
// them again: what the re-save tests of every kind stand on.
namespace {

// How a stored document was marked before it is loaded again.
enum class Mark { None, PaidBox, CashReceipt, Partial };

inline const char *markName(Mark mark)
{
    switch (mark) {
    case Mark::PaidBox:
        return "paid box";
    case Mark::CashReceipt:
        return "KP for the whole amount";
    case Mark::Partial:
        return "partial payment";
    case Mark::None:
        break;
    }
    return "no mark";
}

// Where a kind is stored and how it comes back into the tab.
enum class Road { Basic, ProForma, Purchase, Advance, Export, GoodsIssue, Foreign, Order };

struct Storage
{
    Road road;
    const char *table;
    const char *key;
    const char *linesTable;
};

inline Storage storageOf(const QString &kind, bool proForma)
{
    if (proForma)
        return {Road::ProForma, "FAKTURY_PROFORMA", "NR_F_PROFORMA", "WYST_POZYCJE_PROFORMA"};
    if (kind == QLatin1String("faktura zakupowa") || kind == QLatin1String("faktura RR"))
        return {Road::Purchase, "ZAKUPOWE", "NR_FAKTURY", "POZYCJE_ZAK"};
    if (kind == QLatin1String("faktura zaliczkowa"))
        return {Road::Advance, "FAKTURY_ZAL", "NR_F_ZAL", "WYST_POZYCJE_ZAL"};
    if (kind == QLatin1String("faktura eksport poza UE"))
        return {Road::Export, "FAKTURY_EXPO", "NR_F_EXPO", "WYST_POZYCJE_EXPO"};
    if (kind == QLatin1String("WZ"))
        return {Road::GoodsIssue, "ZBIORCZE", "NR_FAKTURY", "POZYCJE_ZBIORCZE"};
    if (kind == QLatin1String("faktura zagraniczna"))
        return {Road::Foreign, "FAKTURY_ZAGR", "NR_FAKTURY", "WYST_POZYCJE_ZAGR"};
    if (kind == QLatin1String("zlecenie"))
        return {Road::Order, "ZLECENIA", "NR_FAKTURY", "POZYCJE_ZLECENIA"};
    return {Road::Basic, "FAKTURY", "NR_FAKTURY", "WYST_POZYCJE"};
}

// Every column of every row a statement with one bound number finds, NULL
// told apart from an empty text.
inline QStringList rowsOf(const QSqlDatabase &db, const QString &sql, const QString &number)
{
    QSqlQuery query(db);
    query.prepare(sql);
    query.addBindValue(number);
    if (!query.exec())
        return {QStringLiteral("<failed> ") + sql};
    QStringList rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QStringList values;
        for (int i = 0; i < record.count(); ++i) {
            const QVariant value = record.value(i);
            values.append(record.fieldName(i) + QLatin1Char('=')
                          + (value.isNull() ? QStringLiteral("<NULL>")
                                            : QLatin1Char('\'') + value.toString()
                                                      + QLatin1Char('\'')));
        }
        rows.append(values.join(QLatin1Char('\t')));
    }
    return rows;
}

// The columns whose values differ, row by row: "row 0 ZAPLACONA '0' -> '1'".
inline std::string changes(const QStringList &before, const QStringList &after)
{
    if (before.size() != after.size())
        return QStringLiteral("%1 rows became %2").arg(before.size()).arg(after.size())
                .toStdString();
    QStringList changed;
    for (int row = 0; row < before.size(); ++row) {
        const QStringList was = before.at(row).split(QLatin1Char('\t'));
        const QStringList is = after.at(row).split(QLatin1Char('\t'));
        for (int column = 0; column < qMax(was.size(), is.size()); ++column) {
            if (was.value(column) != is.value(column))
                changed.append(QStringLiteral("row %1 %2 -> %3")
                                       .arg(row)
                                       .arg(was.value(column), is.value(column)));
        }
    }
    return changed.join(QStringLiteral("; ")).toStdString();
}

// A fresh data folder with the "standard" numbering, the seller FIRMA and the
// purchaser ACME; the issuing tab of one edition with its actions and loaders.
class ResaveTest : public ::testing::Test
{
protected:
    virtual int startEdition() const { return 1; }

    void SetUp() override
    {
        resetErrors();
        resetPrecision();
        resetPrintSettings();
        ASSERT_TRUE(data.isValid()) << data.error().toStdString();
        setUpIssuingPrint(env, settings, host, previews);
        ASSERT_TRUE(seedSchemeAndVendor());
        ASSERT_TRUE(storeAcmePurchaser());
        Vendor::setDefault(QStringLiteral("FIRMA"));
        openTab(startEdition());
    }
    void TearDown() override
    {
        orders.reset();
        loader.reset();
        actions.reset();
        tab.reset();
        setFormReports(nullptr);
        setCommonPrintSettings(nullptr);
        resetPrintSettings();
        resetPrecision();
    }

    void openTab(int edition)
    {
        orders.reset();
        loader.reset();
        actions.reset();
        tab = std::make_unique<IssuingTabController>();
        tab->setEdition(edition);
        tab->setKindChoices(editionKinds(edition));
        actions = std::make_unique<IssuingActions>(*tab);
        tab->setTabActive(true);
        tab->setHeaderKind(editionKinds(edition).first());
        actions->newDocument();
        loader = std::make_unique<StoredDocumentLoader>(*tab, *actions);
        orders = std::make_unique<OrderLoader>(*tab, *actions);
    }

    void addLine(const QString &name, const QString &quantity, const QString &price)
    {
        tab->addPosition();
        const int row = tab->positions().rowCount() - 1;
        tab->editCell(row, positionColumnOf(QLatin1String("NAZWA")), name);
        tab->editCell(row, positionColumnOf(QLatin1String("ILOSC")), quantity);
        tab->editCell(row, positionColumnOf(QLatin1String("NETTO_JEDN")), price);
        tab->confirmItems();
    }
    void typePaid(const QString &text)
    {
        tab->paidTextEdited(text);
        tab->paidEditFinished();
    }

    // Issues a document of the kind to ACME through the tab, two lines, a part
    // of it paid when asked; answers its number (empty when it was refused).
    // typedRate: a text typed into the rate field and not left before the save.
    QString issue(const QString &kind, bool proForma, bool partlyPaid,
                  const QString &typedRate = QString())
    {
        actions->newDocument();
        tab->kindPanel().selectDocumentKind(kind);
        if (proForma)
            tab->kindPanel().proformaClicked(true);
        tab->setPurchaser(QStringLiteral("ACME"));
        // The tax book's entry, where the kind keeps one.
        tab->kindPanel().setEconomicEvent(QStringLiteral("Sprzedaż usług doradczych"));
        tab->kindPanel().setTaxBookColumn(QStringLiteral("08"));
        addLine(QStringLiteral("Usługa księgowa"), QStringLiteral("2"), QStringLiteral("150"));
        addLine(QStringLiteral("Doradztwo"), QStringLiteral("1"), QStringLiteral("99,5"));
        // An advance invoice is saved with its advance ("Kwota zaliczki").
        if (partlyPaid || kind == QLatin1String("faktura zaliczkowa"))
            typePaid(partlyPaid ? QStringLiteral("100") : QStringLiteral("399,50"));
        if (!typedRate.isEmpty())
            tab->setRateText(typedRate);
        const QString number = tab->header().number;
        if (!actions->output(ActionSave))
            return QString();
        return number;
    }

    // The register's view of one stored document, with the update rule its
    // paid box ("Zrealizowane" for orders) writes through.
    std::unique_ptr<RegisterModel> registerOf(const Storage &storage, const QString &number)
    {
        auto model = std::make_unique<RegisterModel>(data.module()->mainDatabase());
        model->setStatement(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                    .arg(QLatin1String(storage.table), QLatin1String(storage.key)),
                            {number});
        model->setUpdateRule({QLatin1String(storage.table), QLatin1String(storage.key),
                              {QStringLiteral("ZAPLACONA"), QStringLiteral("NOTATKA")}});
        model->setColumns({{QLatin1String(storage.key), QStringLiteral("Numer"), 85}});
        EXPECT_TRUE(model->open()) << model->errorText().toStdString();
        model->setCurrentRow(0);
        return model;
    }

    void tickPaidBox(const Storage &storage, const QString &number)
    {
        std::unique_ptr<RegisterModel> model = registerOf(storage, number);
        GridSelection grid(model.get());
        grid.select(0);
        ASSERT_TRUE(setIntegerField(grid, QStringLiteral("ZAPLACONA"), 0));
    }

    // A cash receipt for what remains of a basic invoice or bill; the receipt
    // window's OK then marks the document paid in its register.
    void payByCashReceipt(const Storage &storage, const QString &number)
    {
        QSqlQuery row(data.module()->mainDatabase());
        row.prepare(QStringLiteral("SELECT POZOSTALO, RODZAJ, DATA_WYST FROM FAKTURY "
                                   "WHERE NR_FAKTURY = ?"));
        row.addBindValue(number);
        ASSERT_TRUE(row.exec() && row.next());
        Vendor *seller = new Vendor;
        Purchaser *buyer = new Purchaser;
        ASSERT_TRUE(seller->load(QStringLiteral("FIRMA"), true));
        ASSERT_TRUE(buyer->load(QStringLiteral("ACME"), true));
        {
            kasa receipt(QStringLiteral("KP ") + number, number, seller, buyer,
                         row.value(2).toDate(), row.value(2).toDate(), QStringLiteral("Kraków"),
                         QStringLiteral("zł"), row.value(0).toDouble(), row.value(1).toInt());
            ASSERT_TRUE(receipt.save());
        }
        seller->release();
        buyer->release();
        tickPaidBox(storage, number);
    }

    bool load(const Storage &storage, const QString &number)
    {
        switch (storage.road) {
        case Road::Order:
            return orders->loadOrder(number);
        case Road::Advance:
            return loader->loadAdvance(number);
        case Road::ProForma:
            return loader->loadProForma(number);
        case Road::Export:
            return loader->loadExport(number);
        case Road::GoodsIssue:
            return loader->loadGoodsIssue(number);
        case Road::Foreign:
            return loader->loadForeign(number);
        case Road::Purchase: {
            // Paid amount and kind come from the register's row.
            std::unique_ptr<RegisterModel> model = registerOf(storage, number);
            return loader->loadRow(*model, 0, ArchiveRoad::Purchase);
        }
        case Road::Basic:
            break;
        }
        return loader->loadInvoice(number);
    }

    QStringList stored(const Storage &storage, const QString &number)
    {
        const QSqlDatabase db = data.module()->mainDatabase();
        return rowsOf(db,
                      QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                              .arg(QLatin1String(storage.table), QLatin1String(storage.key)),
                      number)
               + rowsOf(db,
                        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY LP")
                                .arg(QLatin1String(storage.linesTable),
                                     QLatin1String(storage.key)),
                        number);
    }

    QString told()
    {
        QStringList texts;
        for (const MessageRequest &request : env.presenter().requests())
            texts.append(request.text);
        return texts.join(QStringLiteral(" / "));
    }

    TestEnvironment env;
    TemporaryDataModule data;
    CommonPrintSettings settings;
    TFormReports host;
    int previews = 0;
    std::unique_ptr<IssuingTabController> tab;
    std::unique_ptr<IssuingActions> actions;
    std::unique_ptr<StoredDocumentLoader> loader;
    std::unique_ptr<OrderLoader> orders;
};

} // namespace
