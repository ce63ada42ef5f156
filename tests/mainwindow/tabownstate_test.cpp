// The issuing tab's own additional text and its "drukuj" box are the tab's: a stored
// document read into the tab, two in a row, or one read as a new document, never becomes
// them, and "Nowy" shows them again. Run in the invoicing and the bills edition.
#include "issuingwindowfixture.h"
#include "filedialoganswer.h"
#include "gridnumbers.h"

#include <frame/ui/tformnewdocument.h>
#include <issuing/controller/issuingactions.h>
#include <registers/ui/registergrid.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

class TabOwnStateTest : public IssuingWindowTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        prepareData();
        openWindow(GetParam());
        additionalOn = find<QCheckBox>("chkDodatkowy");
        additional = find<QPlainTextEdit>("ED_Tekst");
        ASSERT_NE(additionalOn, nullptr);
        ASSERT_NE(additional, nullptr);

        // A document stored with the text "Tekst B2", one stored without a text.
        setAdditionalOn(true);
        retype(QStringLiteral("Tekst B2"));
        compose();
        withText = form->issuingTab()->header().number;
        press("btnZapisz");
        setAdditionalOn(false);
        retype(QString());
        compose();
        withoutText = form->issuingTab()->header().number;
        press("btnZapisz");
        ASSERT_EQ(storedText(withText), QStringLiteral("Tekst B2"));
        ASSERT_TRUE(storedText(withoutText).isNull());
        ASSERT_NE(withText, withoutText);

        // The user's own text for the next documents, not to be printed.
        retype(QStringLiteral("Moj tekst"));
        ASSERT_FALSE(additionalOn->isChecked());
    }

    void setAdditionalOn(bool on)
    {
        if (additionalOn->isChecked() != on)
            QTest::mouseClick(additionalOn, Qt::LeftButton, {},
                              QPoint(4, additionalOn->height() / 2));
        ASSERT_EQ(additionalOn->isChecked(), on);
    }
    void retype(const QString &text)
    {
        additional->setFocus();
        additional->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(additional, Qt::Key_Delete);
        } else {
            QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, text);
            QApplication::sendEvent(additional, &typed);
        }
        ASSERT_EQ(additional->toPlainText(), text);
    }
    // DODATKOWYTEKST of the stored document; a null string for NULL.
    QString storedText(const QString &number)
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(QStringLiteral("SELECT DODATKOWYTEKST FROM FAKTURY WHERE NR_FAKTURY = ?"));
        query.addBindValue(number);
        if (!query.exec() || !query.next())
            return QStringLiteral("<no document>");
        return query.value(0).isNull() ? QString() : query.value(0).toString();
    }
    void selectStored(const QString &number)
    {
        showPage(PageFaktury);
        showSubTab(0);
        selectGridNumbers(find<RegisterGrid>("dbgrdFaktury0"), {number});
    }
    // "Popraw dokument" on the stored document.
    void correctStored(const QString &number)
    {
        ASSERT_NO_FATAL_FAILURE(selectStored(number));
        clickTool("btnWczytajFakture");
        ASSERT_EQ(form->mainPages()->currentIndex(), int(PageWystaw));
        ASSERT_EQ(form->issuingTab()->header().number, number);
    }
    // "Nowy", a new document composed and "Zapisz": what was stored with it.
    QString newDocumentsText()
    {
        press("btnNowa");
        compose();
        const QString number = form->issuingTab()->header().number;
        EXPECT_NE(number, withText);
        EXPECT_NE(number, withoutText);
        press("btnZapisz");
        return storedText(number);
    }
    void expectOwnStateShown()
    {
        EXPECT_EQ(additional->toPlainText(), QStringLiteral("Moj tekst"));
        EXPECT_FALSE(additionalOn->isChecked());
    }

    QCheckBox *additionalOn = nullptr;
    QPlainTextEdit *additional = nullptr;
    QString withText;
    QString withoutText;
};

} // namespace

TEST_P(TabOwnStateTest, TwoStoredDocumentsInARowLeaveTheTabsOwnTextToTheNextNewOne)
{
    correctStored(withText);
    EXPECT_EQ(additional->toPlainText(), QStringLiteral("Tekst B2"));
    EXPECT_TRUE(additionalOn->isChecked());
    correctStored(withoutText);
    EXPECT_EQ(additional->toPlainText(), QString());

    press("btnNowa");
    expectOwnStateShown();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(newDocumentsText().isNull());
        expectOwnStateShown();
    }
}

TEST_P(TabOwnStateTest, ADocumentReadAsANewOneLeavesTheTabsOwnTextToTheNextNewOne)
{
    ASSERT_NO_FATAL_FAILURE(selectStored(withText));
    issueAsNew();
    ASSERT_EQ(form->mainPages()->currentIndex(), int(PageWystaw));
    // The new document made from the stored one carries the stored text.
    EXPECT_EQ(additional->toPlainText(), QStringLiteral("Tekst B2"));
    EXPECT_FALSE(getPrintSettings()->editingStored);

    EXPECT_TRUE(newDocumentsText().isNull());
    expectOwnStateShown();
}

INSTANTIATE_TEST_SUITE_P(Editions, TabOwnStateTest, ::testing::Values(0, 1),
                         [](const auto &info) {
                             return info.param == 0 ? std::string("Invoices")
                                                    : std::string("Bills");
                         });

namespace {

// Every setting of the issuing tab that a stored document writes is the tab's own: a
// document and an order stored with every such control set otherwise, read back by each
// road (an order issued as an invoice and an order file among them), then "Nowy": the tab
// shows every control as before and the next document is stored with every column as the
// one stored before the road. Run in the invoicing and the bills edition, both of which
// keep orders and offer the order-file import when it is switched on.
class TabOwnSettingsTest : public IssuingWindowTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        prepareData();
        IniFile(env.path(QStringLiteral("Kortum.ini")), &log)
                .setBool(QStringLiteral("Tavrimo"), QStringLiteral("Tavrimo"), true);
        openWindow(GetParam());
    }

    void typeText(const char *name, const QString &text)
    {
        QLineEdit *edit = nullptr;
        if (auto *combo = form->findChild<QComboBox *>(QLatin1String(name)))
            edit = combo->lineEdit();
        else
            edit = find<QLineEdit>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // Typed at once, as an input method hands over letters of any script.
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &typed);
        ASSERT_EQ(edit->text(), text) << name;
    }
    void tick(const char *name, bool on)
    {
        auto *box = find<QAbstractButton>(name);
        ASSERT_TRUE(box->isEnabled()) << name;
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        ASSERT_EQ(box->isChecked(), on) << name;
    }
    // The settings a load writes, through their controls: the basis, payment form and
    // term, place, issuing person, additional text and its box, the kind, procedure and
    // tax-book column (invoices) or "drukuj nagłówek" (bills), and the delivery-month box
    // of the settings page.
    struct Settings
    {
        const char *basis, *form, *term, *place, *issuer, *additional;
        bool additionalOn;
        const char *kind, *procedure, *column;
        bool billHeader, deliveryMonth;
    };
    void setSettings(const Settings &values)
    {
        pick("Liczod", QLatin1String(values.basis));
        typeText("cbbWystawPaymentForm", QString::fromUtf8(values.form));
        typeText("cbbWystawPaymentDate", QString::fromUtf8(values.term));
        typeText("ED_MiejscWyst", QString::fromUtf8(values.place));
        typeText("cbbPodpisSprzedawcy", QString::fromUtf8(values.issuer));
        tick("chkDodatkowy", values.additionalOn);
        typeMemo("ED_Tekst", QString::fromUtf8(values.additional));
        if (GetParam() == 0) {
            pick("comboRodzaj", QLatin1String(values.kind));
            pick("TypFaktury", QLatin1String(values.procedure));
            pick("Kolumna", QLatin1String(values.column));
        } else {
            tick("chkDrukujRachunek", values.billHeader);
        }
        showPage(PageUstawienia);
        tick("checkMiesiacDostawy", values.deliveryMonth);
        showPage(PageWystaw);
    }
    void typeMemo(const char *name, const QString &text)
    {
        auto *memo = find<QPlainTextEdit>(name);
        memo->setFocus();
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_Delete);
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(memo, &typed);
        // Leaving the memo stores it as the tab's own.
        find<QLineEdit>("ED_MiejscWyst")->setFocus();
        ASSERT_EQ(memo->toPlainText(), text) << name;
    }
    void showLowerPage(QWidget *inside)
    {
        for (QWidget *up = inside->parentWidget(); up; up = up->parentWidget()) {
            if (auto *tabs = qobject_cast<QTabWidget *>(up)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    if (tabs->widget(i)->isAncestorOf(inside) && tabs->currentIndex() != i)
                        clickTab(tabs, i);
                }
            }
        }
    }
    void choosePicture(const QString &path)
    {
        QToolButton *button = find<QToolButton>("btnUwagiObraz");
        showLowerPage(button);
        QString dialog;
        answerFileDialog(path, &dialog);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_FALSE(dialog.isEmpty());
        windowActiveAgain();
    }
    // The main window is active again once a dialog of its has closed, as on a desktop
    // (the offscreen platform leaves no window active): leaving a memo stores it.
    void windowActiveAgain()
    {
        QApplication::setActiveWindow(form.get());
        ASSERT_EQ(QApplication::activeWindow(), form.get());
    }
    QString pictureFile(const char *colour)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(QColor(QLatin1String(colour)));
        const QString path = env.path(QStringLiteral("uwagi-%1.bmp")
                                              .arg(QString::fromLatin1(colour).mid(1)));
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }
    void lockIssueDate(const QDate &date)
    {
        auto *issue = find<QDateEdit>("dtWystawDataWystawienia");
        issue->setDate(date);
        QTest::mouseClick(find<QAbstractButton>("btnUnlockDataWystawienia"), Qt::LeftButton);
        ASSERT_TRUE(find<QAbstractButton>("btnLockDataWystawienia")->isVisible());
    }

    // Every control of the issuing tab (and the settings page's print flags) as it
    // stands: its value, whether it shows and whether it takes input.
    QStringList controls()
    {
        QStringList shown;
        const QList<QWidget *> pages = {form->mainPages()->widget(PageWystaw),
                                        form->mainPages()->widget(PageUstawienia)};
        for (QWidget *pageWidget : pages) {
            for (QWidget *widget : pageWidget->findChildren<QWidget *>()) {
                if (widget->objectName().isEmpty() || widget->objectName().startsWith("qt_"))
                    continue;
                QString value;
                if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
                    if (qobject_cast<QComboBox *>(edit->parentWidget()))
                        continue;
                    value = edit->text();
                } else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget)) {
                    value = memo->toPlainText();
                } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
                    value = combo->currentText();
                } else if (auto *date = qobject_cast<QDateTimeEdit *>(widget)) {
                    value = date->date().toString(Qt::ISODate);
                } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
                    value = button->isCheckable() ? QString::number(button->isChecked())
                                                  : button->text();
                } else if (auto *label = qobject_cast<QLabel *>(widget)) {
                    const QPixmap picture = label->pixmap();
                    value = picture.isNull()
                                    ? label->text()
                                    : QString::number(qHashBits(picture.toImage().constBits(),
                                                                picture.toImage().sizeInBytes()));
                } else {
                    continue;
                }
                shown << QStringLiteral("%1=%2 %3%4")
                                 .arg(widget->objectName(), value,
                                      widget->isVisibleTo(pageWidget) ? "shown" : "hidden",
                                      widget->isEnabled() ? "" : " disabled");
            }
        }
        shown.sort();
        return shown;
    }
    // What the first list has that the second has not, and then the other way round.
    static std::string differences(const QStringList &now, const QStringList &before)
    {
        QStringList found;
        for (const QString &line : now) {
            if (!before.contains(line))
                found << QStringLiteral("+ ") + line;
        }
        for (const QString &line : before) {
            if (!now.contains(line))
                found << QStringLiteral("- ") + line;
        }
        return found.join(QLatin1Char('\n')).toStdString();
    }
    // Every column of the stored document and its lines but its number.
    QStringList storedColumns(const QString &number)
    {
        QStringList columns;
        for (const QString &sql : {QStringLiteral("SELECT * FROM FAKTURY WHERE NR_FAKTURY = ?"),
                                   QStringLiteral("SELECT * FROM WYST_POZYCJE WHERE NR_FAKTURY "
                                                  "= ? ORDER BY LP")}) {
            QSqlQuery query(data.module()->mainDatabase());
            query.prepare(sql);
            query.addBindValue(number);
            EXPECT_TRUE(query.exec()) << sql.toStdString();
            int rows = 0;
            while (query.next()) {
                ++rows;
                const QSqlRecord record = query.record();
                for (int i = 0; i < record.count(); ++i) {
                    if (record.fieldName(i) != QLatin1String("NR_FAKTURY"))
                        columns << record.fieldName(i) + QLatin1Char('=')
                                           + query.value(i).toString();
                }
            }
            EXPECT_GT(rows, 0) << number.toStdString();
        }
        return columns;
    }
    // "Zapisz" on a new document of two lines: its number.
    QString saveNew()
    {
        compose();
        const QString number = form->issuingTab()->header().number;
        press("btnZapisz");
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ?"),
                        {number}),
                  1);
        return number;
    }
    void selectStored(const QString &number)
    {
        showPage(PageFaktury);
        showSubTab(0);
        selectGridNumbers(find<RegisterGrid>("dbgrdFaktury0"), {number});
    }
    // "Wczytaj jako fakturę" on the order in the orders register; the bills edition has no
    // button for it, and the grid's pop-up menu issues the bill.
    void issueOrderAsInvoice(const QString &number)
    {
        showPage(PageZlecenia);
        auto *orders = find<RegisterGrid>("dbgrdArchiwum20");
        ASSERT_NO_FATAL_FAILURE(selectGridNumbers(orders, {number}));
        auto *button = find<QToolButton>("SpeedButton112");
        if (button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        const QPoint point = orders->visualRect(orders->currentIndex()).center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, point,
                                    orders->viewport()->mapToGlobal(point));
        QApplication::sendEvent(orders->viewport(), &menuEvent);
        QMenu *popup = find<QMenu>("PopupMenu2");
        ASSERT_TRUE(popup->isVisible());
        auto *asInvoice = popup->findChild<QAction *>(QStringLiteral("WczytajjaknowfakturVAT1"));
        ASSERT_NE(asInvoice, nullptr);
        popup->setActiveAction(asInvoice);
        QTest::keyClick(popup, Qt::Key_Return);
    }
    // The import button, the file chosen in its dialog.
    void importOrderFile(const QString &path)
    {
        QString dialog;
        answerFileDialog(path, &dialog);
        clickTool("Tavrimo");
        ASSERT_FALSE(dialog.isEmpty());
        windowActiveAgain();
    }
};

} // namespace

TEST_P(TabOwnSettingsTest, EveryRoadOfAStoredDocumentLeavesTheTabsOwnSettingsToTheNextOne)
{
    const bool invoices = GetParam() == 0;
    // A document stored with every setting a load writes set otherwise than the tab's own.
    ASSERT_NO_FATAL_FAILURE(setSettings({"brutto", "przelewem", "14 dni", "Gdańsk", "Anna Nowak",
                                         "Tekst dokumentu", true, "faktura z przelewem",
                                         "uproszczona", "08", false, true}));
    tick("checkUwagi", true);
    ASSERT_NO_FATAL_FAILURE(choosePicture(pictureFile("#0000ff")));
    compose();
    typeText("edtPodpisNabywcy", QStringLiteral("Piotr Zięba"));
    tick("chkDrukujImieNabywcy", true);
    tick("checkOdbiorca", true);
    const QString stored = form->issuingTab()->header().number;
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ? AND "
                                   "UWAGI = 'Wczytano logo' AND LICZOD = 'brutto' AND "
                                   "MIES_SP <> 0 AND DODATKOWYTEKST = 'Tekst dokumentu'"),
                    {stored}),
              1);
    if (invoices) {
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ? AND "
                                       "RODZAJ = 10 AND ITYP = 1 AND KOL = '08'"),
                        {stored}),
                  1);
    }

    // An order stored with the same settings and its remarks as text.
    const QString kind = find<QComboBox>("comboRodzaj")->currentText();
    QTest::mouseClick(find<QToolButton>("btnUwagiTekst"), Qt::LeftButton);
    typeMemo("edtWystawUwagi", QStringLiteral("Uwagi zlecenia"));
    showPage(PageZlecenia);
    clickTool("SpeedButton1");
    ASSERT_EQ(form->mainPages()->currentIndex(), int(PageWystaw));
    typeText("ComboZlecenie", QStringLiteral("Oferta"));
    // A new order's place is its seller's town.
    typeText("ED_MiejscWyst", QStringLiteral("Gdańsk"));
    compose();
    const QString order = form->issuingTab()->header().number;
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZLECENIA WHERE NR_FAKTURY = ? AND "
                                   "UWAGI = 'Uwagi zlecenia' AND LICZOD = 'brutto' AND "
                                   "MIEJSCE_WYST = 'Gdańsk' AND TYTUL = 'Oferta'"),
                    {order}),
              1);
    pick("comboRodzaj", kind);
    // An order file of the seller and the purchaser, by their tax numbers.
    const QString orderFile = env.path(QStringLiteral("zamowienie.txt"));
    {
        QFile file(orderFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("1234563218\n123-456-32-18\nZ/7\nKoszenie trawnika#2#szt#150#")
                   + (invoices ? "23" : "0") + "\n");
    }

    // The tab's own: its own remarks as text, unticked, its own additional text unticked,
    // cash payable "Zgodnie z umową" (the term as typed), the net basis, and the issue
    // date locked on a day of its own.
    ASSERT_NO_FATAL_FAILURE(setSettings({"netto", "gotówką", "Zgodnie z umową", "Kraków",
                                         "Jan Kowalski", "Moj tekst", false, "faktura",
                                         "standard", "07", true, false}));
    QTest::mouseClick(find<QToolButton>("btnUwagiTekst"), Qt::LeftButton);
    typeMemo("edtWystawUwagi", QStringLiteral("Moje uwagi"));
    tick("checkUwagi", false);
    ASSERT_NO_FATAL_FAILURE(lockIssueDate(QDate(2017, 1, 20)));
    press("btnNowa");
    const QString reference = saveNew();
    const QStringList ownColumns = storedColumns(reference);
    EXPECT_TRUE(ownColumns.contains(QStringLiteral("TERMIN_PL=zgodnie z umową")));
    EXPECT_TRUE(ownColumns.contains(QStringLiteral("DATA_WYST=2017-01-20")));
    EXPECT_TRUE(ownColumns.contains(QStringLiteral("UWAGI=")));

    // Each road, and a control in which the tab shows its source's setting.
    struct Road
    {
        const char *name;
        const char *control;
        const char *shown;
        std::function<void()> run;
    };
    const std::vector<Road> roads = {
        {"Popraw dokument, a picture chosen for it", "cbbWystawPaymentForm", "przelewem",
         [&] {
             selectStored(stored);
             clickTool("btnWczytajFakture");
             choosePicture(pictureFile("#00ff00"));
         }},
        {"Wczytaj jako nowy", "cbbWystawPaymentForm", "przelewem",
         [&] {
             selectStored(stored);
             issueAsNew();
         }},
        {"correction", "cbbWystawPaymentForm", "przelewem",
         [&] {
             selectStored(stored);
             QTest::mouseClick(find<QPushButton>("btnFakturaKorygujaca"), Qt::LeftButton);
         }},
        {"two stored documents in a row", "cbbWystawPaymentForm", "przelewem",
         [&] {
             selectStored(reference);
             clickTool("btnWczytajFakture");
             selectStored(stored);
             clickTool("btnWczytajFakture");
         }},
        {"an order issued as an invoice, its remarks passed through", "ED_MiejscWyst",
         "Gdańsk",
         [&] {
             issueOrderAsInvoice(order);
             // An earlier road's dialog left no window active.
             windowActiveAgain();
             auto *remarks = find<QPlainTextEdit>("edtWystawUwagi");
             showLowerPage(remarks);
             remarks->setFocus();
             ASSERT_TRUE(remarks->hasFocus());
             find<QLineEdit>("ED_MiejscWyst")->setFocus();
         }},
        {"an order file", "ED_Zamowienie", "Z/7", [&] { importOrderFile(orderFile); }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        const QStringList own = controls();
        ASSERT_NO_FATAL_FAILURE(road.run());
        ASSERT_EQ(form->mainPages()->currentIndex(), int(PageWystaw));
        // The document shows its source's.
        QWidget *control = find<QWidget>(road.control);
        const QString shown = qobject_cast<QComboBox *>(control)
                                      ? static_cast<QComboBox *>(control)->currentText()
                                      : qobject_cast<QLineEdit *>(control)->text();
        EXPECT_EQ(shown.toStdString(), road.shown);
        press("btnNowa");
        EXPECT_EQ(differences(controls(), own), "");
        EXPECT_EQ(find<QComboBox>("cbbWystawPaymentDate")->currentText(),
                  QStringLiteral("Zgodnie z umową"));
        EXPECT_EQ(differences(storedColumns(saveNew()), ownColumns), "");
        // The shared texts are the tab's own still.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UWAGI WHERE UWAGI = 'Moje uwagi' "
                                       "AND DODATKOWY = 'Moj tekst'")),
                  1);
    }

    // "drukuj" prints the tab's own remarks as it shows them: its text.
    tick("checkUwagi", true);
    EXPECT_TRUE(find<QPlainTextEdit>("edtWystawUwagi")->isVisible());
    EXPECT_FALSE(find<QLabel>("dbimgLogo")->isVisible());
    const QString remarked = saveNew();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ? AND "
                                   "UWAGI = 'Moje uwagi'"),
                    {remarked}),
              1);

    // The order file's document is computed from net; the tab's own gross basis comes back
    // (the bills edition offers no basis to choose).
    if (invoices) {
        pick("Liczod", QStringLiteral("brutto"));
        const QStringList own = controls();
        ASSERT_NO_FATAL_FAILURE(importOrderFile(orderFile));
        EXPECT_EQ(find<QComboBox>("Liczod")->currentText().toLower(), QStringLiteral("netto"));
        press("btnNowa");
        EXPECT_EQ(differences(controls(), own), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, TabOwnSettingsTest, ::testing::Values(0, 1),
                         [](const auto &info) {
                             return info.param == 0 ? std::string("Invoices")
                                                    : std::string("Bills");
                         });
