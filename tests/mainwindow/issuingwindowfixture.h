#pragma once

#include "../issuing/issuingseed.h"
#include "../masterdata/vendorbuilder.h"

#include <scaffolding/temporarydatamodule.h>
#include <documents/numeration.h>
#include <documents/precision.h>
#include <documents/printsettings.h>
#include <frame/commonprintsettings.h>
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/ui/tformnewdocument.h>
#include <frame/startuperrorstate.h>
#include <frame/ui/colors.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <mainwindow/mainpages.h>
#include <issuing/controller/positionscolumns.h>
#include <mainwindow/ui/issuingtab.h>
#include <mainwindow/ui/tformmain.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <printing/tformreports.h>
#include <support/gridcelltyping.h>
#include <support/testenvironment.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

class IssuingWindowSilentLog : public ILogging
{
public:
    void error(const QString &) override {}
    void debug(const QString &) override {}
};

struct IssuingWindowConfigurationDeleter
{
    void operator()(IConfiguration *configuration) const { configuration->release(); }
};

// The whole main window offscreen over a fresh data folder holding one
// numbering scheme, the default seller using it and one purchaser; PDFs go
// automatically into the test folder. The window is of the bills edition
// unless a test opens another one (openWindow).
class IssuingWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prepareData();
        openWindow(1);
    }
    void prepareData()
    {
        resetErrors();
        resetPrecision();
        resetPrintSettings();
        ASSERT_TRUE(data.isValid()) << data.error().toStdString();
        setUpIssuingPrint(env, settings, host, previews);
        ASSERT_TRUE(seedSchemeAndVendor());
        ASSERT_TRUE(storeAcmePurchaser());
        Vendor::setDefault(QStringLiteral("FIRMA"));
    }
    // A started main window of the edition in place of the one before.
    void openWindow(int edition, const QSize &size = QSize(1280, 800))
    {
        page = nullptr;
        form.reset();
        resetPrintSettings();
        configuration.reset(newConfiguration(edition, QStringLiteral("2017.00"),
                                             QStringLiteral("/opt/kortum/kortum")));
        ini = std::make_unique<IniFile>(env.path(QStringLiteral("Kortum.ini")), &log);
        // The settings page hands the print settings what the ini file keeps.
        ini->setBool(QStringLiteral("Admin"), QStringLiteral("autoPDF"), true);
        ini->setString(QStringLiteral("Admin"), QStringLiteral("pdfpath"), env.root());
        // The what's-new window of the invoicing edition was seen already.
        ini->setString(QStringLiteral("Admin"), QStringLiteral("Powitanie2015"),
                       configuration->version());
        form = std::make_unique<TFormMain>();
        form->init(configuration.get(), nullptr, nullptr, &log, mailService, ini.get(), colors,
                   &settings);
        form->initializeProgram();
        form->resize(size);
        form->show();
        QApplication::setActiveWindow(form.get());
        page = form->findChild<IssuingTab *>();
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override
    {
        form.reset();
        setFormReports(nullptr);
        setCommonPrintSettings(nullptr);
        resetPrintSettings();
        resetPrecision();
    }

    template <typename T>
    T *find(const char *name)
    {
        T *widget = form->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void press(const char *button) { find<QPushButton>(button)->click(); }
    // Clicks the tab of the page control with the mouse.
    void clickTab(QTabWidget *tabs, int index)
    {
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(tabs->currentIndex(), index);
    }
    // Brings the lower page holding the field to the front with the mouse and types into it.
    void typeInto(const char *name, const QString &text)
    {
        QLineEdit *edit = find<QLineEdit>(name);
        for (QWidget *up = edit->parentWidget(); up; up = up->parentWidget()) {
            auto *tabs = qobject_cast<QTabWidget *>(up);
            if (!tabs)
                continue;
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->widget(i)->isAncestorOf(edit) && tabs->currentIndex() != i)
                    clickTab(tabs, i);
            }
        }
        ASSERT_TRUE(edit->isVisible()) << name;
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void clickTool(const char *name) { QTest::mouseClick(find<QToolButton>(name), Qt::LeftButton); }
    // Chooses the combo's entry (case ignored) as a user's pick.
    void pick(const char *combo, const QString &text)
    {
        auto *box = find<QComboBox>(combo);
        const int index = box->findText(text, Qt::MatchFixedString);
        ASSERT_GE(index, 0) << combo << " " << text.toStdString();
        box->setCurrentIndex(index);
        emit box->textActivated(box->itemText(index));
    }
    // What is printed from here on goes into this PDF file.
    QString printIntoPdf()
    {
        const QString printed = env.path(QStringLiteral("printer.pdf"));
        host.setPrinterFactory([printed] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printed);
            return printer;
        });
        return printed;
    }
    // Presses "Wystaw jako nową" ("Wczytaj jako nowy" in the bills edition) on the
    // register's current document and answers its question with the option given
    // ("rbWczytaj" reads the document into the tab as a new one); answers the
    // question asked.
    QString issueAsNew(const char *option = "rbWczytaj")
    {
        QString question;
        QTimer::singleShot(0, form.get(), [this, option, &question] {
            auto *dialog = form->findChild<TFormNewDocument *>();
            ASSERT_NE(dialog, nullptr);
            question = dialog->lblPytanie->text();
            QTest::mouseClick(dialog->findChild<QRadioButton *>(QLatin1String(option)),
                              Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        });
        clickTool("btnWystawNowa");
        return question;
    }
    // Clicks a register grid's row in its second column.
    void clickRow(QAbstractItemView *grid, int row)
    {
        const QRect rect = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Opens the cell's editor, types the text and presses Enter.
    void typeIntoCell(int row, const char *field, const QString &text)
    {
        QTableView *grid = page->positionsGrid();
        const QModelIndex index = grid->model()->index(row, positionColumnOf(QLatin1String(field)));
        ASSERT_NO_FATAL_FAILURE(typeIntoGridCell(grid, index, text)) << field;
    }
    // The VAT cell's editor is a combo that takes typed text ("zw.", "23").
    void typeIntoVatCell(int row, const QString &text)
    {
        QTableView *grid = page->positionsGrid();
        const QModelIndex vat = grid->model()->index(row, positionColumnOf("VAT"));
        grid->setCurrentIndex(vat);
        grid->edit(vat);
        auto *editor = qobject_cast<QComboBox *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->lineEdit()->selectAll();
        QTest::keyClicks(editor->lineEdit(), text);
        QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void addLine(const QString &name, const char *quantity, const char *price)
    {
        find<QToolButton>("btnDodajPoz")->click();
        const int row = page->positionsGrid()->model()->rowCount() - 1;
        typeIntoCell(row, "NAZWA", name);
        typeIntoCell(row, "ILOSC", QLatin1String(quantity));
        typeIntoCell(row, "NETTO_JEDN", QLatin1String(price));
    }
    void compose()
    {
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        addLine(QStringLiteral("Usługa księgowa"), "2", "150");
        addLine(QStringLiteral("Doradztwo podatkowe"), "1", "99,5");
    }
    int count(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    }
    int invoiceCounter()
    {
        Numeration scheme;
        return scheme.load(QStringLiteral("standard")) ? scheme.counter(CounterFamily::Invoice)
                                                       : -1;
    }
    // The counter of a family in the scheme "standard"; -1 without it.
    int schemeCounter(CounterFamily family)
    {
        Numeration scheme;
        return scheme.load(QStringLiteral("standard")) ? scheme.counter(family) : -1;
    }
    // Walks a shown combo with the keyboard to the entry.
    void chooseEntry(const char *name, const QString &text)
    {
        QComboBox *combo = find<QComboBox>(name);
        ASSERT_TRUE(combo->isVisible()) << name;
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), text) << name;
    }
    QString shown(const char *edit) { return find<QLineEdit>(edit)->text(); }
    // A page of the main window and a sub-tab of the registers, by mouse.
    void showPage(int index)
    {
        QTabBar *bar = form->mainPages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(form->mainPages()->currentIndex(), index);
    }
    void showSubTab(int index)
    {
        QTabBar *bar = find<QTabWidget>("ZakladkiArchiwum")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(find<QTabWidget>("ZakladkiArchiwum")->currentIndex(), index);
    }
    // Unticks the focus highlight on the settings page.
    void switchHighlightOff()
    {
        showPage(PageUstawienia);
        auto *box = find<QCheckBox>("checkKolorPodswietlenia");
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    }
    static QColor fieldColour(const QWidget *field)
    {
        return field->palette().color(QPalette::Base);
    }
    void clickRow(QTableView *grid, int row)
    {
        const QRect rect = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    }

    TestEnvironment env;
    TemporaryDataModule data;
    CommonPrintSettings settings;
    TFormReports host;
    IssuingWindowSilentLog log;
    std::unique_ptr<IConfiguration, IssuingWindowConfigurationDeleter> configuration;
    std::unique_ptr<IniFile> ini;
    std::unique_ptr<TFormMain> form;
    IssuingTab *page = nullptr;
    int previews = 0;
    // The mail service and the field colours the next window opened gets (not owned;
    // none by default).
    IMailService *mailService = nullptr;
    IColors *colors = nullptr;
};

