#include "issuingseed.h"
#include "../database/legacydatabase.h"

#include <scaffolding/temporarydatamodule.h>
#include <database/schemaconnection.h>
#include <database/schemaupgrade.h>
#include <database/storedfigures.h>
#include <documents/idocumentitems.h>
#include <documents/iitem.h>
#include <documents/precision.h>
#include <documents/printsettings.h>
#include <frame/commonprintsettings.h>
#include <frame/startuperrorstate.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/controller/positionscolumns.h>
#include <issuing/stored/storeddocumentloader.h>
#include <issuing/workflows/correctionworkflow.h>
#include <printing/tformreports.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/registerqueries.h>
#include <registers/registerstore.h>
#include <support/testenvironment.h>

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <tuple>

#include <gtest/gtest.h>

namespace {

// Bills of the bills edition saved through the issuing tab, corrected from
// the basic register and loaded back with "Popraw dokument", as a user does.
// Every bill here holds 5 × "A" at 10,00 and 5 × "B" at 20,00 (150,00 net,
// 23 % VAT).
class CorrectionChainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetErrors();
        resetPrecision();
        resetPrintSettings();
        sortReset();
        ASSERT_TRUE(data.isValid()) << data.error().toStdString();
        setUpIssuingPrint(env, settings, host, previews);
        ASSERT_TRUE(seedSchemeAndVendor());
        Purchaser *purchaser = newAcmePurchaser();
        ASSERT_TRUE(purchaser->insert());
        purchaser->release();
        Vendor::setDefault(QStringLiteral("FIRMA"));

        tab = std::make_unique<IssuingTabController>();
        tab->setKindChoices({QStringLiteral("rachunek"), QStringLiteral("zlecenie")});
        actions = std::make_unique<IssuingActions>(*tab);
        tab->setHeaderKind(QStringLiteral("rachunek"));
        actions->setRefreshAfterSave(true);
        actions->newDocument();
        loader = std::make_unique<StoredDocumentLoader>(*tab, *actions);
        corrections = std::make_unique<CorrectionWorkflow>(*tab, *actions, *loader);
        model = std::make_unique<RegisterModel>(data.module()->mainDatabase());
        model->setColumns({{QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer rachunku"), 85}});
        grid = std::make_unique<GridSelection>(model.get());
    }
    void TearDown() override
    {
        grid.reset();
        model.reset();
        corrections.reset();
        loader.reset();
        actions.reset();
        tab.reset();
        setFormReports(nullptr);
        setCommonPrintSettings(nullptr);
        resetPrintSettings();
        resetPrecision();
    }

    void setQuantity(int row, const QString &quantity)
    {
        tab->editCell(row, positionColumnOf(QLatin1String("ILOSC")), quantity);
        tab->confirmItems();
    }
    QString saveBill()
    {
        tab->setPurchaser(QStringLiteral("ACME"));
        for (const auto &[name, price] : {std::pair<const char *, const char *>{"A", "10"},
                                          std::pair<const char *, const char *>{"B", "20"}}) {
            tab->addPosition();
            const int row = tab->positions().rowCount() - 1;
            tab->editCell(row, positionColumnOf(QLatin1String("NAZWA")), QLatin1String(name));
            tab->editCell(row, positionColumnOf(QLatin1String("ILOSC")), QStringLiteral("5"));
            tab->editCell(row, positionColumnOf(QLatin1String("NETTO_JEDN")),
                          QLatin1String(price));
            tab->confirmItems();
        }
        const QString number = tab->header().number;
        EXPECT_TRUE(actions->output(ActionSave));
        actions->newDocument();
        return number;
    }
    // "Faktura korygująca" on the bill in the basic register: line A takes the
    // quantity; answers the correction's number and the net it started from.
    std::pair<QString, double> correct(const QString &bill, const QString &quantityOfA)
    {
        EXPECT_TRUE(sortRefresh(0, *model, grid.get()));
        grid->clear();
        const int row = model->locate(QStringLiteral("NR_FAKTURY"), bill);
        grid->select(row);
        model->setCurrentRow(row);
        EXPECT_TRUE(corrections->startCorrection(*grid));
        const double before = tab->originalItems().netTotal(false);
        setQuantity(0, quantityOfA);
        const QString number = tab->header().number;
        EXPECT_TRUE(actions->output(ActionSave));
        actions->newDocument();
        return {number, before};
    }

    // "Popraw dokument" on the correction in the corrections register: loaded
    // while the register page is shown, then the issuing tab comes up.
    bool loadBack(const QString &number)
    {
        tab->setTabActive(false);
        const bool loaded = corrections->loadCorrection(number);
        tab->setTabActive(true);
        return loaded && tab->header().number == number;
    }

    // The stored change and the correction it was made after, of each
    // correction of the bill, in the order they were issued.
    QStringList chain()
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.exec(QStringLiteral("SELECT NR_F_KORYG, NETTO, BRUTTO, NR_KOREKTY_POPRZ FROM "
                                  "FAKTURY_KORYG ORDER BY NR_F_KORYG"));
        QStringList rows;
        while (query.next())
            rows.append(QStringLiteral("%1 %2/%3 after %4")
                                .arg(query.value(0).toString(), query.value(1).toString(),
                                     query.value(2).toString(), query.value(3).toString()));
        return rows;
    }
    // The net the sales register holds for the seller: the bill and its
    // corrections.
    double registerNet()
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(QStringLiteral(
                "SELECT SUM(KWOTA_NETTO_STAWKA_23 + KWOTA_NETTO_STAWKA_8 + KWOTA_NETTO_STAWKA_5 "
                "+ KWOTA_NETTO_STAWKA_0 + KWOTA_NETTO_ZWOLNIENIE + KWOTA_NETTO_NIEDOTYCZY + "
                "KWOTA_NETTO_STAWKA_X) FROM V_REJESTR_FAKTUR_ALL_SUMAN WHERE ID_SPRZEDAWCY = ?"));
        query.addBindValue(QStringLiteral("FIRMA"));
        return query.exec() && query.next() ? query.value(0).toDouble() : -1;
    }
    QStringList toldTexts()
    {
        QStringList texts;
        for (const MessageRequest &request : env.presenter().requests())
            if (request.icon != MessageIcon::Question)
                texts.append(request.text);
        return texts;
    }
    // The corrections' changes as a version before they were stored booked
    // them, and as the upgrade keeps them: each correction measured against
    // the one it names, or against the document where it names none.
    bool bookedAsAnEarlierVersion()
    {
        QSqlDatabase db = data.module()->mainDatabase();
        db.commit();
        SchemaConnection connection(db);
        return StoredFigures::fillChangesAsBooked(connection);
    }
    bool run(const QString &sql, const QVariantList &values)
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        const bool ok = query.exec();
        EXPECT_TRUE(ok) << sql.toStdString();
        return ok;
    }

    TestEnvironment env;
    TemporaryDataModule data;
    CommonPrintSettings settings;
    TFormReports host;
    int previews = 0;
    std::unique_ptr<IssuingTabController> tab;
    std::unique_ptr<IssuingActions> actions;
    std::unique_ptr<StoredDocumentLoader> loader;
    std::unique_ptr<CorrectionWorkflow> corrections;
    std::unique_ptr<RegisterModel> model;
    std::unique_ptr<GridSelection> grid;
};

} // namespace

// Chains of two and three corrections (A: 5 → 4 → 3 → 2 pieces). A correction
// another one was made after keeps its lines: changed on "Popraw dokument" it
// is refused, the box naming the later correction, and nothing stored moves;
// saved unchanged it goes through and no stored change moves either. The last
// one may still be changed, and the register follows it.
TEST_F(CorrectionChainTest, ACorrectionFollowedByAnotherKeepsItsLinesAndTheLastOneMayChange)
{
    for (int length : {2, 3}) {
        SCOPED_TRACE(length);
        run(QStringLiteral("DELETE FROM WYST_POZYCJE_KORYG"), {});
        run(QStringLiteral("DELETE FROM FAKTURY_KORYG"), {});
        run(QStringLiteral("DELETE FROM WYST_POZYCJE"), {});
        run(QStringLiteral("DELETE FROM FAKTURY"), {});
        const QString bill = saveBill();
        QStringList numbers;
        for (int i = 0; i < length; ++i) {
            const auto [number, before] = correct(bill, QString::number(4 - i));
            // Each starts where the one before left the bill.
            EXPECT_DOUBLE_EQ(before, 150 - 10 * i);
            numbers.append(number);
        }
        const QStringList stored = chain();
        ASSERT_EQ(stored.size(), length);
        for (int i = 0; i < length; ++i)
            EXPECT_TRUE(stored.at(i).startsWith(numbers.at(i) + QStringLiteral(" -10/-12.3 after ")))
                    << stored.at(i).toStdString();
        EXPECT_DOUBLE_EQ(registerNet(), 150 - 10 * length);

        for (int middle = 0; middle + 1 < length; ++middle) {
            SCOPED_TRACE(numbers.at(middle).toStdString());
            // Line B changed on a correction another one was made after: refused.
            env.presenter().clear();
            ASSERT_TRUE(loadBack(numbers.at(middle)));
            setQuantity(1, QStringLiteral("4"));
            EXPECT_FALSE(actions->output(ActionSave));

            const QStringList told = toldTexts();
            ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
            EXPECT_EQ(told.first(),
                      QStringLiteral("Korekta %2 została wystawiona po korekcie %1 i liczy "
                                     "zmianę od jej stanu po korekcie: ilości, ceny, stawki VAT, "
                                     "waluty ani kursu korekty %1 nie można zmienić. Aby je "
                                     "zmienić, najpierw usuń korektę %2.")
                              .arg(numbers.at(middle), numbers.at(middle + 1)));
            EXPECT_EQ(chain(), stored);
            actions->newDocument();

            // Loaded and saved as it is: nothing stored changes.
            env.presenter().clear();
            ASSERT_TRUE(loadBack(numbers.at(middle)));
            EXPECT_DOUBLE_EQ(tab->items().netTotal(false), 140 - 10 * middle);
            EXPECT_TRUE(actions->output(ActionSave));
            EXPECT_TRUE(toldTexts().isEmpty()) << toldTexts().join('|').toStdString();
            EXPECT_EQ(chain(), stored);
            actions->newDocument();
        }
        EXPECT_DOUBLE_EQ(registerNet(), 150 - 10 * length);

        // The last one takes one piece of B off too.
        env.presenter().clear();
        ASSERT_TRUE(loadBack(numbers.last()));
        setQuantity(1, QStringLiteral("4"));
        EXPECT_TRUE(actions->output(ActionSave));
        EXPECT_TRUE(toldTexts().isEmpty()) << toldTexts().join('|').toStdString();
        EXPECT_TRUE(chain().last().startsWith(numbers.last() + QStringLiteral(" -30/-36.9 after ")))
                << chain().last().toStdString();
        EXPECT_DOUBLE_EQ(registerNet(), 150 - 10 * length - 20);
        actions->newDocument();
    }
}

// Two corrections an earlier version stored on one day, in a database it left
// at schema version 138, before a correction named the one it was made after:
// each made against the bill, 9/… leaving the amounts as they were, 10/…
// taking a piece of A off, so the register holds 140,00 net. The bill, its
// lines and both corrections are written there in SQL (no road of this program
// writes a database of that version), column by column as this program stored
// the bill, and the database is brought to this version as a start does. The
// next correction starts at the register's 140,00 (not at 9/…, which comes
// after 10/… as text), names 10/…, and the register ends at its lines after.
TEST_F(CorrectionChainTest, CorrectionsOfAnEarlierVersionAreTakenInTheOrderOfTheirCounter)
{
    const QString bill = saveBill();
    LegacyDatabase old(138);
    ASSERT_TRUE(old.isValid()) << old.error().toStdString();
    ASSERT_FALSE(old.columnExists(QStringLiteral("FAKTURY_KORYG"),
                                  QStringLiteral("NR_KOREKTY_POPRZ")));
    // Copies the rows the statement finds into the table of the old database,
    // in the columns it has; overrides replace a column's value.
    const auto copy = [&](const QString &sql, const QString &table,
                          const QVariantMap &overrides) {
        QSqlQuery rows(data.module()->mainDatabase());
        rows.prepare(sql);
        rows.addBindValue(bill);
        ASSERT_TRUE(rows.exec());
        while (rows.next()) {
            const QSqlRecord record = rows.record();
            QStringList columns;
            QVariantList values;
            for (int i = 0; i < record.count(); ++i) {
                const QString column = record.fieldName(i);
                if (!old.columnExists(table, column) || record.value(i).isNull())
                    continue;
                columns.append(column);
                values.append(overrides.value(column, record.value(i)));
            }
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks.append(QStringLiteral("?"));
            ASSERT_TRUE(old.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(table, columns.join(','), marks.join(',')),
                                 values))
                    << old.error().toStdString();
        }
    };
    copy(QStringLiteral("SELECT * FROM FAKTURY WHERE NR_FAKTURY = ?"), QStringLiteral("FAKTURY"),
         {});
    copy(QStringLiteral("SELECT * FROM WYST_POZYCJE WHERE NR_FAKTURY = ?"),
         QStringLiteral("WYST_POZYCJE"), {});
    for (const auto &[number, change] : {std::pair<const char *, double>{"9/01/2017/KOR", 0},
                                         std::pair<const char *, double>{"10/01/2017/KOR", -10}}) {
        copy(QStringLiteral("SELECT NR_FAKTURY AS NR_F_KORYG, NR_FAKTURY, DATA_WYST, DATA_SP, "
                            "DATA_PL, FORMA_PL, WALUTA, KURS, KURS_WALUTY, PRZELICZNIK, LICZOD, "
                            "'False' AS RODZAJ_KOR, NETTO, WARTOSCVAT, BRUTTO FROM FAKTURY "
                            "WHERE NR_FAKTURY = ?"),
             QStringLiteral("FAKTURY_KORYG"),
             {{QStringLiteral("NR_F_KORYG"), QString::fromLatin1(number)},
              {QStringLiteral("NETTO"), change},
              {QStringLiteral("WARTOSCVAT"), change * 0.23},
              {QStringLiteral("BRUTTO"), change * 1.23}});
        copy(QStringLiteral("SELECT NR_FAKTURY AS NR_F_KORYG, LP, NAZWA, ILOSC, VAT, JM, NETTO, "
                            "NETTO_JEDN, KWOTAVAT, BRUTTO, PKWIU, KLASA, OPIS FROM WYST_POZYCJE "
                            "WHERE NR_FAKTURY = ?"),
             QStringLiteral("WYST_POZYCJE_KORYG"),
             {{QStringLiteral("NR_F_KORYG"), QString::fromLatin1(number)}});
    }
    ASSERT_TRUE(old.exec(QStringLiteral("UPDATE WYST_POZYCJE_KORYG SET ILOSC = 4, NETTO = 40, "
                                        "KWOTAVAT = 9.2, BRUTTO = 49.2 WHERE NR_F_KORYG = "
                                        "'10/01/2017/KOR' AND LP = 1")));
    old.close();

    // The old database takes the working one's place and is upgraded as it
    // is connected; the seller, the numbering and the buyer are set up again.
    disconnectDatabase(true);
    ASSERT_TRUE(QFile::remove(data.mainPath()));
    ASSERT_TRUE(QFile::copy(old.path(), data.mainPath()));
    QFile::setPermissions(data.mainPath(), QFile::ReadOwner | QFile::WriteOwner);
    TFormDatabase::setSchemaUpgrade(&runSchemaUpgrade);
    const bool connected = connectFromSettings();
    TFormDatabase::setSchemaUpgrade({});
    ASSERT_TRUE(connected);
    ASSERT_TRUE(seedSchemeAndVendor());
    Purchaser *purchaser = newAcmePurchaser();
    ASSERT_TRUE(purchaser->insert());
    purchaser->release();
    model = std::make_unique<RegisterModel>(data.module()->mainDatabase());
    model->setColumns({{QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer rachunku"), 85}});
    grid = std::make_unique<GridSelection>(model.get());
    actions->newDocument();
    ASSERT_DOUBLE_EQ(registerNet(), 140);

    const auto [number, before] = correct(bill, QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(before, 140);
    EXPECT_TRUE(chain().contains(number + QStringLiteral(" -10/-12.3 after 10/01/2017/KOR")))
            << chain().join('|').toStdString();
    EXPECT_DOUBLE_EQ(registerNet(), 130);
}

// Corrections stored before a correction named the one it was made after are
// each measured by the registers against the bill. Here: the first takes a
// piece of A off (140,00 net), the second puts it back from there (150,00),
// and its link is then cleared in SQL, the state such an earlier version left
// (no road of this program stores a later correction without its link). The
// register books the bill, −10,00 and 0,00: 140,00, the first one's state, not
// the second one's, though the second is the last issued. A new correction
// starts at those 140,00 and, saved, leaves the register, the tax book and the
// statement of invoices at its own lines.
TEST_F(CorrectionChainTest, ANewCorrectionAfterUnlinkedOnesStartsAtWhatTheRegisterBooks)
{
    const QString bill = saveBill();
    const auto [first, fromBill] = correct(bill, QStringLiteral("4"));
    const auto [second, fromFirst] = correct(bill, QStringLiteral("5"));
    ASSERT_DOUBLE_EQ(fromFirst, 140);
    run(QStringLiteral("UPDATE FAKTURY_KORYG SET NR_KOREKTY_POPRZ = NULL"), {});
    ASSERT_TRUE(bookedAsAnEarlierVersion());
    ASSERT_DOUBLE_EQ(registerNet(), 140);

    // A column summed over the bill and its corrections, as the view gives it.
    const auto sum = [&](const char *column, const char *view, const QStringList &numbers) {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(QStringLiteral("SELECT CAST(SUM(%1) AS VARCHAR(24)) FROM %2 WHERE "
                                     "NR_FAKTURY IN (?, ?, ?, ?)")
                              .arg(QLatin1String(column), QLatin1String(view)));
        for (const QString &number : numbers)
            query.addBindValue(number);
        return query.exec() && query.next() ? query.value(0).toString()
                                            : QStringLiteral("<failed>");
    };

    // The new one starts at the register's 140,00 and takes another piece of A off.
    EXPECT_TRUE(sortRefresh(0, *model, grid.get()));
    grid->clear();
    const int row = model->locate(QStringLiteral("NR_FAKTURY"), bill);
    grid->select(row);
    model->setCurrentRow(row);
    ASSERT_TRUE(corrections->startCorrection(*grid));
    EXPECT_DOUBLE_EQ(tab->originalItems().netTotal(false), 140);
    EXPECT_DOUBLE_EQ(tab->items().netTotal(false), 140);
    setQuantity(0, QStringLiteral("3"));
    const QString third = tab->header().number;
    env.presenter().clear();
    ASSERT_TRUE(actions->output(ActionSave));
    EXPECT_TRUE(toldTexts().isEmpty()) << toldTexts().join('|').toStdString();
    EXPECT_TRUE(chain().contains(third + QStringLiteral(" -10/-12.3 after ") + first))
            << chain().join('|').toStdString();

    // The register, the tax book and the statement of invoices hold its lines
    // after: 130,00 net, 159,90 gross.
    EXPECT_DOUBLE_EQ(registerNet(), 130);
    const QStringList documents = {bill, first, second, third};
    EXPECT_EQ(sum("KWOTA_BRUTTO", "V_REJESTR_FAKTUR_ALL_SUMAN", documents),
              QStringLiteral("159.90"));
    EXPECT_EQ(sum("KWOTA_NETTO", "V_PKPIR", documents).toDouble(), 130);
    EXPECT_EQ(sum("KWOTA_NETTO", "V_ZESTAWIENIE_FAKTUR_ALL", documents), QStringLiteral("130.00"));
    EXPECT_EQ(sum("KWOTA_BRUTTO", "V_ZESTAWIENIE_FAKTUR_ALL", documents), QStringLiteral("159.90"));
}

// A bill of 2 × "Kubek" at 50,00 and 1 × "Talerz" at 30,00 (130,00 net at
// 23 %) with two corrections stored in two shapes. In both the first leaves
// one mug (Kubek 1, Talerz 1: 80,00) and the register books 50,00 for the
// bill after both:
// - linked: the second was made after the first and takes the plate off
//   (Kubek 1, Talerz 0); the register books 130 − 50 − 30 = 50,00;
// - unlinked: the second, its link cleared in SQL and its header change set
//   as an earlier version measured it against the bill (no road of this
//   program stores that), removes the plate from the bill (Kubek 2,
//   Talerz 0: 100,00, a change of −30,00); the register books the bill less
//   both changes, 130 − 50 − 30 = 50,00, though neither correction's lines
//   say so.
// A new correction opens line by line at what the register books, Kubek 1
// and Talerz 0 (50,00 net), whatever links are stored, and saved as it
// opened changes nothing: its stored change is 0,00.
TEST_F(CorrectionChainTest, ANewCorrectionOpensAtTheBookedStateWithAndWithoutLinks)
{
    // Sets the quantities of the lines in the tab, line by line.
    const auto setQuantities = [&](const QStringList &quantities) {
        for (int row = 0; row < quantities.size(); ++row)
            setQuantity(row, quantities.at(row));
    };
    const auto startOn = [&](const QString &bill) {
        EXPECT_TRUE(sortRefresh(0, *model, grid.get()));
        grid->clear();
        const int row = model->locate(QStringLiteral("NR_FAKTURY"), bill);
        grid->select(row);
        model->setCurrentRow(row);
        return corrections->startCorrection(*grid);
    };
    // The quantities of the lines the tab holds, "name quantity" each.
    const auto lines = [&](IdocumentItems &items) {
        QStringList shown;
        for (Iitem *line = items.first(); line; line = items.next())
            shown.append(QStringLiteral("%1 %2").arg(line->getNazwa()).arg(line->getIlosc()));
        return shown;
    };

    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "linked" : "unlinked");
        for (const char *table : {"WYST_POZYCJE_KORYG", "FAKTURY_KORYG", "WYST_POZYCJE",
                                  "FAKTURY"})
            run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)), {});
        tab->setPurchaser(QStringLiteral("ACME"));
        for (const auto &[name, quantity, price] :
             {std::tuple<const char *, const char *, const char *>{"Kubek", "2", "50"},
              std::tuple<const char *, const char *, const char *>{"Talerz", "1", "30"}}) {
            tab->addPosition();
            const int row = tab->positions().rowCount() - 1;
            tab->editCell(row, positionColumnOf(QLatin1String("NAZWA")), QLatin1String(name));
            tab->editCell(row, positionColumnOf(QLatin1String("ILOSC")), QLatin1String(quantity));
            tab->editCell(row, positionColumnOf(QLatin1String("NETTO_JEDN")),
                          QLatin1String(price));
            tab->confirmItems();
        }
        const QString bill = tab->header().number;
        ASSERT_TRUE(actions->output(ActionSave));
        actions->newDocument();

        ASSERT_TRUE(startOn(bill));
        setQuantities({QStringLiteral("1"), QStringLiteral("1")});
        const QString first = tab->header().number;
        ASSERT_TRUE(actions->output(ActionSave));
        actions->newDocument();
        ASSERT_TRUE(startOn(bill));
        setQuantities(linked ? QStringList{QStringLiteral("1"), QStringLiteral("0")}
                             : QStringList{QStringLiteral("2"), QStringLiteral("0")});
        const QString second = tab->header().number;
        ASSERT_TRUE(actions->output(ActionSave));
        actions->newDocument();
        if (!linked) {
            run(QStringLiteral("UPDATE FAKTURY_KORYG SET NR_KOREKTY_POPRZ = NULL"), {});
            run(QStringLiteral("UPDATE FAKTURY_KORYG SET NETTO = -30, WARTOSCVAT = -6.9, "
                               "BRUTTO = -36.9 WHERE NR_F_KORYG = ?"),
                {second});
            ASSERT_TRUE(bookedAsAnEarlierVersion());
        }
        ASSERT_DOUBLE_EQ(registerNet(), 50);

        env.presenter().clear();
        ASSERT_TRUE(startOn(bill));
        EXPECT_TRUE(toldTexts().isEmpty()) << toldTexts().join('|').toStdString();
        EXPECT_EQ(lines(tab->originalItems()),
                  (QStringList{QStringLiteral("Kubek 1"), QStringLiteral("Talerz 0")}));
        EXPECT_EQ(lines(tab->items()),
                  (QStringList{QStringLiteral("Kubek 1"), QStringLiteral("Talerz 0")}));
        EXPECT_DOUBLE_EQ(tab->originalItems().netTotal(false), 50);
        EXPECT_DOUBLE_EQ(tab->originalItems().grossTotal(false), 61.5);
        const QString third = tab->header().number;
        ASSERT_TRUE(actions->output(ActionSave));
        EXPECT_TRUE(toldTexts().isEmpty()) << toldTexts().join('|').toStdString();
        EXPECT_EQ(chain().filter(third + QLatin1Char(' ')).value(0).section(' ', 1, 1),
                  QStringLiteral("0/0"))
                << chain().join('|').toStdString();
        // In both shapes the register, the tax book and the statement of
        // invoices stay at the new correction's lines, 50,00 net and 61,50
        // gross, and each correction books its own change: −50,00 and
        // −30,00 before it, nothing for it, as its printout says.
        const QStringList documents = {bill, first, second, third};
        EXPECT_DOUBLE_EQ(registerNet(), 50);
        QSqlQuery query(data.module()->mainDatabase());
        for (const auto &[column, view, expected] :
             {std::tuple<const char *, const char *, double>{"KWOTA_NETTO", "V_PKPIR", 50},
              std::tuple<const char *, const char *, double>{"KWOTA_BRUTTO",
                                                             "V_REJESTR_FAKTUR_ALL_SUMAN", 61.5},
              std::tuple<const char *, const char *, double>{
                      "KWOTA_BRUTTO", "V_ZESTAWIENIE_FAKTUR_ALL", 61.5}}) {
            query.prepare(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE NR_FAKTURY IN "
                                         "(?, ?, ?, ?)")
                                  .arg(QLatin1String(column), QLatin1String(view)));
            for (const QString &number : documents)
                query.addBindValue(number);
            ASSERT_TRUE(query.exec() && query.next()) << view;
            EXPECT_DOUBLE_EQ(query.value(0).toDouble(), expected) << view;
        }
        for (const auto &[number, net] : {std::pair<QString, double>{first, -50},
                                          std::pair<QString, double>{second, -30},
                                          std::pair<QString, double>{third, 0}}) {
            query.prepare(QStringLiteral("SELECT KWOTA_NETTO_STAWKA_23 FROM "
                                         "V_REJESTR_FAKTUR_ALL_SUMAN WHERE NR_FAKTURY = ?"));
            query.addBindValue(number);
            ASSERT_TRUE(query.exec() && query.next()) << number.toStdString();
            EXPECT_DOUBLE_EQ(query.value(0).toDouble(), net) << number.toStdString();
        }
        query = QSqlQuery();

        // The next correction opens at that state too.
        ASSERT_TRUE(startOn(bill));
        EXPECT_EQ(lines(tab->originalItems()),
                  (QStringList{QStringLiteral("Kubek 1"), QStringLiteral("Talerz 0")}));
        actions->newDocument();
    }
}
