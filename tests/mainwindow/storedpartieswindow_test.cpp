#include "issuingwindowfixture.h"
#include "whenmodal.h"
#include "../printing/pdftext.h"

#include <mainwindow/ui/masterregisterpage.h>
#include <masterdata/ui/tformpurchaser.h>
#include <documents/ui/tformvendor.h>
#include <registers/registerstore.h>
#include <registers/ui/registergrid.h>

#include <QPlainTextEdit>

namespace {

// A kind of document issued from the issuing tab of an edition's window and
// loaded back from its register: its header table and number column, where
// its register is, whether it keeps a recipient and whether it is printed.
struct DocumentKind
{
    int edition;
    const char *kind;
    bool proForma;
    bool advance;
    const char *table;
    const char *numberColumn;
    // The sub-tab of the registers page; -1 for the orders tab.
    int subTab;
    const char *grid;
    bool recipient;
    // Whether the register writes a printout of it (purchase invoices have none).
    bool printout = true;
};

const DocumentKind s_kinds[] = {
    {1, "rachunek", false, false, "FAKTURY", "NR_FAKTURY", 0, "dbgrdFaktury0", true},
    {1, "rachunek", true, false, "FAKTURY_PROFORMA", "NR_F_PROFORMA", 2, "dbgrdFaktury1", true},
    {1, "zlecenie", false, false, "ZLECENIA", "NR_FAKTURY", -1, "dbgrdArchiwum20", true},
    {4, "WZ", false, false, "ZBIORCZE", "NR_FAKTURY", 1, "dbgrdWZ", false},
    {0, "faktura zaliczkowa", false, true, "FAKTURY_ZAL", "NR_F_ZAL", 5, "dbgrdFaktury3", true},
    {0, "faktura zakupowa", false, false, "ZAKUPOWE", "NR_FAKTURY", 3, "dbgrdFaktury7", false,
     false},
    {0, "faktura zagraniczna", false, false, "FAKTURY_ZAGR", "NR_FAKTURY", 9,
     "dbgrdFakturyZagraniczne", false},
    {0, "faktura eksport poza UE", false, false, "FAKTURY_EXPO", "NR_F_EXPO", 6,
     "dbgrdFaktury2", true},
};

// Documents of every kind issued in the window of their edition for ACME (also
// their recipient where the kind keeps one) by the seller FIRMA, whose data
// then change in the master data.
class StoredPartiesWindowTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        sortReset();
        prepareData();
        Purchaser *beta = new Purchaser(
            QStringLiteral("BETA"), QStringLiteral("526-000-12-46"),
            Address(QStringLiteral("Leśna"), QStringLiteral("1"), QString(),
                    QStringLiteral("30-001"), QStringLiteral("Kraków"), QStringLiteral("Polska"),
                    QStringLiteral("PL")),
            IdentityCard(), QString(), QStringLiteral("Beta Handel"), QString(), QString(),
            QString(), QString(), QString(), QString(), 0, QString(), QString(), QString(),
            QString(), QString(), QString(), QString(), QString(), QString(), QString(),
            QString(), QString(), QString(), QString(), QString());
        ASSERT_TRUE(beta->insert());
        beta->release();
    }
    void TearDown() override
    {
        setConfiguration(nullptr);
        IssuingWindowTest::TearDown();
    }
    // The window of the edition, opened anew when another one is shown, with
    // the edition's configuration installed as the program installs it.
    void showEdition(int edition)
    {
        if (form && m_edition == edition)
            return;
        setConfiguration(nullptr);
        openWindow(edition);
        setConfiguration(configuration.get());
        m_edition = edition;
    }
    // Issues the document from the issuing tab; answers its number.
    QString issue(const DocumentKind &document)
    {
        showEdition(document.edition);
        // A pro forma issued before does not make this document one.
        showPage(PageWystaw);
        if (find<QCheckBox>("checkProforma")->isChecked())
            QTest::mouseClick(find<QCheckBox>("checkProforma"), Qt::LeftButton);
        if (document.subTab < 0) {
            showPage(PageZlecenia);
            clickTool("SpeedButton1");
            EXPECT_EQ(form->mainPages()->currentIndex(), PageWystaw);
        } else {
            showPage(PageWystaw);
            chooseEntry("comboRodzaj", QLatin1String(document.kind));
        }
        compose();
        if (document.recipient) {
            QCheckBox *recipient = find<QCheckBox>("checkOdbiorca");
            if (!recipient->isChecked())
                QTest::mouseClick(recipient, Qt::LeftButton);
            emit find<QComboBox>("cbbWystawOdbiorca")->textActivated(QStringLiteral("ACME"));
        }
        if (document.proForma)
            QTest::mouseClick(find<QCheckBox>("checkProforma"), Qt::LeftButton);
        if (document.advance) {
            QLineEdit *paid = find<QLineEdit>("edtWystawWplacono");
            paid->setFocus();
            paid->selectAll();
            QTest::keyClicks(paid, QStringLiteral("100"));
            QTest::keyClick(paid, Qt::Key_Tab);
        }
        const QString number = shown("edtWystawNumerDokumentu");
        press("btnZapisz");
        return number;
    }
    // The messages shown so far, for a failure's report.
    QString messages()
    {
        QStringList texts;
        for (const MessageRequest &request : env.presenter().requests())
            texts.append(request.text);
        return texts.join(QStringLiteral(" / "));
    }
    // The register of the kind shown, its row of the number clicked.
    RegisterGrid *showRow(const DocumentKind &document, const QString &number)
    {
        if (document.subTab < 0) {
            showPage(PageZlecenia);
        } else {
            showPage(PageFaktury);
            showSubTab(document.subTab);
        }
        auto *grid = find<RegisterGrid>(document.grid);
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (grid->model()->index(row, 0).data().toString() == number) {
                clickRow(grid, row);
                return grid;
            }
        }
        ADD_FAILURE() << "not listed: " << number.toStdString();
        return nullptr;
    }
    // "Popraw" on the register row of the number.
    void load(const DocumentKind &document, const QString &number)
    {
        showEdition(document.edition);
        ASSERT_NE(showRow(document, number), nullptr);
        clickTool(document.subTab < 0 ? "btnLoadZlecenie" : "btnWczytajFakture");
        ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
        ASSERT_EQ(shown("edtWystawNumerDokumentu"), number);
    }
    // "PDF" on the register row of the number; the text of the file written.
    QString printed(const DocumentKind &document, const QString &number)
    {
        if (!showRow(document, number))
            return QString();
        const QStringList before = QDir(env.root()).entryList({QStringLiteral("*.pdf")});
        env.presenter().queueAnswer(MessageAnswer::Yes);
        clickTool(document.subTab < 0 ? "SpeedButton101" : "btnPDFArchiveDocument");
        QStringList written = QDir(env.root()).entryList({QStringLiteral("*.pdf")});
        for (const QString &file : before)
            written.removeAll(file);
        if (written.size() != 1) {
            ADD_FAILURE() << "written: " << written.join(' ').toStdString();
            return QString();
        }
        return pdfText(QDir(env.root()).filePath(written.first())).simplified();
    }
    // The party columns of the stored row, "party/version" each, "-" for no version.
    QString parties(const DocumentKind &document, const QString &number)
    {
        QStringList columns{QStringLiteral("ID_SPRZEDAWCY"), QStringLiteral("ID_KONTRAHENTA")};
        if (document.recipient)
            columns.append(QStringLiteral("ID_ODBIORCY"));
        QStringList selected;
        for (const QString &column : std::as_const(columns))
            selected.append(QStringLiteral("%1 || '/' || COALESCE(%1%2, '-')")
                                .arg(column, QStringLiteral("2")));
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(selected.join(QStringLiteral(" || '|' || ")),
                               QLatin1String(document.table),
                               QLatin1String(document.numberColumn)));
        query.addBindValue(number);
        return query.exec() && query.next() ? query.value(0).toString() : QStringLiteral("?");
    }
    // The company of the seller and of the purchaser edited in their master-data pages.
    void renameCompanies()
    {
        showPage(PageSprzedawcy);
        auto *sellers = form->page(PageSprzedawcy)->findChild<MasterRegisterPage *>();
        ASSERT_NE(sellers, nullptr);
        clickRow(sellers->grid, 0);
        whenModal<TFormVendor>([](TFormVendor *editor) {
            editor->edtFirma->setPlainText(QStringLiteral("Firma Nowak S.A."));
            editor->btnOK->click();
        });
        sellers->btnEdit->click();

        showPage(PageNabywcy);
        auto *purchasers = form->page(PageNabywcy)->findChild<MasterRegisterPage *>();
        ASSERT_NE(purchasers, nullptr);
        for (int row = 0; row < purchasers->grid->model()->rowCount(); ++row) {
            if (purchasers->grid->model()->index(row, 0).data().toString() == "ACME")
                clickRow(purchasers->grid, row);
        }
        whenModal<TFormPurchaser>([](TFormPurchaser *editor) {
            editor->edtCompany->setPlainText(QStringLiteral("ACME Nowak S.A."));
            editor->btnOk->click();
        });
        purchasers->btnEdit->click();
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KONTRAHENCI WHERE IDENT = 'ACME' "
                                       "AND FIRMA = 'ACME Nowak S.A.'")),
                  1);
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SPRZEDAWCY WHERE IDENT = 'FIRMA' "
                                       "AND FIRMA = 'Firma Nowak S.A.'")),
                  1);
    }

    int m_edition = -1;
};

} // namespace

TEST_F(StoredPartiesWindowTest, ADocumentSavedAgainKeepsThePartiesItWasIssuedWithUntilAnotherIsChosen)
{
    QStringList numbers;
    for (const DocumentKind &document : s_kinds) {
        SCOPED_TRACE(document.table);
        const QString number = issue(document);
        numbers.append(number);
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                            .arg(QLatin1String(document.table),
                                 QLatin1String(document.numberColumn)),
                        {number}),
                  1)
            << number.toStdString() << messages().toStdString();
        press("btnNowa");
    }
    renameCompanies();

    for (int i = 0; i < int(std::size(s_kinds)); ++i) {
        const DocumentKind &document = s_kinds[i];
        const QString &number = numbers.at(i);
        SCOPED_TRACE(document.table);
        const QString issued = parties(document, number);
        ASSERT_FALSE(issued.contains(QStringLiteral("/-"))) << issued.toStdString();

        // Loaded and saved again as it is: every version stays, and a
        // printout from the register shows the parties as they were.
        load(document, number);
        press("btnZapisz");
        EXPECT_EQ(parties(document, number), issued);
        if (document.printout) {
            const QString text = printed(document, number);
            EXPECT_TRUE(text.contains(QStringLiteral("ACME Sp. z o.o."))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Firma Sp. z o.o."))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Nowak"))) << text.toStdString();
        }

        // Another purchaser chosen before the save: it is printed as it is now;
        // the seller keeps its version.
        load(document, number);
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("BETA"));
        press("btnZapisz");
        const QString now = parties(document, number);
        EXPECT_TRUE(now.startsWith(issued.section(QLatin1Char('|'), 0, 0)
                                   + QStringLiteral("|BETA/-")))
            << now.toStdString();
        if (document.printout) {
            const QString text = printed(document, number);
            EXPECT_TRUE(text.contains(QStringLiteral("Beta Handel"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Firma Sp. z o.o."))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Firma Nowak"))) << text.toStdString();
        }
        press("btnNowa");
    }
}
