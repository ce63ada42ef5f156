#pragma once

#include "issuingwindowfixture.h"

#include <frame/messages.h>
#include <frame/notices.h>
#include <mainwindow/ui/masterregisterpage.h>
#include <masterdata/towar.h>
#include <masterdata/ui/tformgroupassign.h>
#include <masterdata/ui/tformgroupdata.h>
#include <masterdata/ui/tformpurchaser.h>
#include <documents/ui/tformvendor.h>
#include <masterdata/ui/tformware.h>
#include <registers/gridselection.h>
#include <registers/ui/registergrid.h>

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>

// The whole main window offscreen over a fresh data folder: no numbering
// scheme, no seller, no purchaser, no goods. The window is of the bills
// edition unless a test fixture names another one.
class FreshWindowTest : public ::testing::Test
{
protected:
    virtual int edition() const { return 1; }
    // What the ini file holds before the first start (nothing by default).
    virtual void prepareIni(IniFile &) {}

    void SetUp() override
    {
        resetErrors();
        resetPrecision();
        resetPrintSettings();
        ASSERT_TRUE(data.isValid()) << data.error().toStdString();
        Purchaser::setGroupFilter(QStringLiteral("-- wszyscy --"));
        towar::setGroupFilter(QStringLiteral("--wszystkie--"));
        host.setup(&settings, nullptr);
        setFormReports(&host);
        setCommonPrintSettings(&settings);
        configuration.reset(newConfiguration(edition(), QStringLiteral("2017.00"),
                                             QStringLiteral("/opt/kortum/kortum")));
        // As the program does: the editors reach the edition through the accessor.
        setConfiguration(configuration.get());
        ini = std::make_unique<IniFile>(env.path(QStringLiteral("Kortum.ini")), &log);
        prepareIni(*ini);
        startWindow();
    }
    // The window as a start of the program makes it, over the same data folder.
    void startWindow()
    {
        ini = std::make_unique<IniFile>(env.path(QStringLiteral("Kortum.ini")), &log);
        form = std::make_unique<TFormMain>();
        form->init(configuration.get(), nullptr, nullptr, &log, nullptr, ini.get(), nullptr,
                   &settings);
        form->initializeProgram();
        form->resize(1280, 800);
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    // Closes the window the normal way (its settings are written) and starts it again
    // with the program-wide filters of a fresh run.
    void restart()
    {
        form->close();
        form.reset();
        Purchaser::setGroupFilter(QStringLiteral("-- wszyscy --"));
        towar::setGroupFilter(QStringLiteral("--wszystkie--"));
        startWindow();
    }
    void TearDown() override
    {
        form.reset();
        setConfiguration(nullptr);
        setFormReports(nullptr);
        setCommonPrintSettings(nullptr);
        resetPrintSettings();
        resetPrecision();
        Purchaser::setGroupFilter(QStringLiteral("-- wszyscy --"));
        towar::setGroupFilter(QStringLiteral("--wszystkie--"));
        towar::setWarehouseMode(false);
    }

    // Clicks the page's tab as a user would and answers the page's register.
    MasterRegisterPage *open(int index)
    {
        QTabBar *tabs = form->mainPages()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        EXPECT_EQ(form->mainPages()->currentIndex(), index);
        return form->page(index)->findChild<MasterRegisterPage *>();
    }
    // Runs `step` on the modal dialog that the next click opens.
    template <typename Dialog>
    static void whenShown(std::function<void(Dialog *)> step)
    {
        QTimer::singleShot(0, [step] {
            auto *dialog = dynamic_cast<Dialog *>(QApplication::activeModalWidget());
            if (dialog)
                step(dialog);
            else if (QApplication::activeModalWidget())
                QApplication::activeModalWidget()->close();
        });
    }
    // Clicks a grid row, with Ctrl to add it to the selection.
    static void clickRow(RegisterGrid *grid, int row, Qt::KeyboardModifiers modifiers = {})
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    static int rowOf(RegisterGrid *grid, const QString &ident)
    {
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (grid->model()->index(row, 0).data().toString() == ident)
                return row;
        }
        return -1;
    }
    void addSeller(MasterRegisterPage *sellers, const QString &ident)
    {
        whenShown<TFormVendor>([ident](TFormVendor *editor) {
            editor->edtIdent->setText(ident);
            editor->edtNip->setText(QStringLiteral("1234563218"));
            editor->edtFirma->setPlainText(ident + QStringLiteral(" Sp. z o.o."));
            editor->cbbMiejscowosc->setEditText(QStringLiteral("Kraków"));
            editor->btnOK->click();
        });
        sellers->btnAdd->click();
    }
    void addPurchaser(MasterRegisterPage *purchasers, const QString &ident)
    {
        whenShown<TFormPurchaser>([ident](TFormPurchaser *editor) {
            editor->edtIdent->setText(ident);
            editor->edtCompany->setPlainText(ident + QStringLiteral(" S.A."));
            editor->btnOk->click();
        });
        purchasers->btnAdd->click();
    }
    void addGoods(MasterRegisterPage *goods, const QString &ident, const QString &price)
    {
        whenShown<TFormWare>([ident, price](TFormWare *editor) {
            editor->edtIdent->setText(ident);
            editor->edtName->setPlainText(ident + QStringLiteral(" – usługa"));
            editor->edtNet->setText(price);
            editor->btnOk->click();
        });
        goods->btnAdd->click();
    }
    int count(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    }
    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec();
    }
    bool shown(int number) { return env.presenter().hasText(messageOf(number).text); }
    bool noticeShown(unsigned number) { return env.presenter().hasText(noticeOf(number).text); }

    TestEnvironment env;
    TemporaryDataModule data;
    CommonPrintSettings settings;
    TFormReports host;
    IssuingWindowSilentLog log;
    std::unique_ptr<IConfiguration, IssuingWindowConfigurationDeleter> configuration;
    std::unique_ptr<IniFile> ini;
    std::unique_ptr<TFormMain> form;
};

