/*
 * Exercises the lists of payment forms, payment terms and VAT rates whose entries a user can hide,
 * together with the combo boxes they fill and the dialog that edits them. The entries are built
 * in, and the XML file in the settings folder just records which are ticked. Tests create a new
 * list object for nearly every step, so a change made through one object reaches the next by way
 * of the file. Each test runs in its own environment object and starts without such files.
 */
#include <frame/configurablelist.h>
#include <frame/ui/configurablelistcontrols.h>
#include <frame/ui/tformchecklistbox.h>
#include <frame/xmlparser.h>
#include <support/testenvironment.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

QStringList comboItems(const QComboBox &combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items.append(combo.itemText(i));
    return items;
}

// sendEvent delivers the key before it returns, so the dialog's result can be read on the next
// line without an event loop.
void pressKey(QWidget *widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// The marker text keeps a file that cannot be opened from looking like an empty one when contents
// are compared.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class ConfigurableListTest : public ::testing::Test
{
protected:
    ConfigurableListPtr make(int kind) { return ConfigurableListPtr(newConfigurableList(kind, m_folder)); }
    // The text must be in the list: first() on an empty search result is not allowed.
    void untick(QListWidget *box, const QString &text)
    {
        box->findItems(text, Qt::MatchExactly).first()->setCheckState(Qt::Unchecked);
    }

    // Must stay declared above m_folder, whose initializer calls it; members are initialized in
    // order of declaration.
    TestEnvironment m_env;
    QString m_folder = m_env.path(QStringLiteral("settings/"));
};

} // namespace

TEST_F(ConfigurableListTest, withoutFilesEveryBuiltInEntryIsOfferedInOrder)
{
    ConfigurableListPtr vat = make(2);
    EXPECT_EQ(vat->enabledTexts(),
              QStringList({"0", "4,8", "5", "5,2", "6,5", "7", "8", "9", "13,5", "19", "20",
                           "23", "nd.", "np.", "zw."}));
    EXPECT_EQ(vat->dialogCaption(), QStringLiteral("Konfiguracja stawek VAT"));
    EXPECT_EQ(vat->filePath(), m_folder + "VatRate.xml");
    EXPECT_EQ(make(0)->enabledTexts().size(), 15);
    EXPECT_EQ(make(0)->filePath(), m_folder + "PaymentForm.xml");
    EXPECT_EQ(make(1)->enabledTexts().first(), QStringLiteral("Wybierz datę"));
    EXPECT_EQ(make(1)->enabledTexts().size(), 12);
    EXPECT_EQ(make(1)->dialogCaption(), QStringLiteral("Konfiguracja terminów płatności"));
    // A kind outside 0 to 2 gives a null pointer and not an empty list.
    EXPECT_EQ(make(3), nullptr);
    EXPECT_EQ(make(-1), nullptr);
}

// Names are matched exactly, case included: "CZEKIEM" hides nothing, "bacs" hides its entry, and
// the unknown "Bitcoin" is ignored. That leaves 15 - 1 = 14 offered.
TEST_F(ConfigurableListTest, fileOnlyHidesBuiltInEntriesByExactName)
{
    QDir().mkpath(m_folder);
    ASSERT_TRUE(saveToFile(m_folder + "PaymentForm.xml",
                           {{"", "bacs", false},
                            {"", "Bitcoin", false},
                            {"", "CZEKIEM", false},
                            {"x", "przelewem", true}}));
    ConfigurableListPtr forms = make(0);
    QStringList texts = forms->enabledTexts();
    EXPECT_FALSE(texts.contains("bacs"));
    EXPECT_TRUE(texts.contains("czekiem"));
    EXPECT_TRUE(texts.contains("przelewem"));
    EXPECT_EQ(texts.size(), 14);

    // The next save writes the built-in entries only, "Bitcoin" is gone.
    ASSERT_TRUE(forms->saveChecks({}));
    XmlParser::recordsList records;
    ASSERT_TRUE(loadFromFile(m_folder + "PaymentForm.xml", records));
    ASSERT_EQ(records.size(), 15);
    EXPECT_EQ(records[1].name, QStringLiteral("bacs"));
    EXPECT_FALSE(records[1].value);
    for (const XmlParser::record &record : records)
        EXPECT_NE(record.name, QStringLiteral("Bitcoin"));
}

// Refilling replaces the old items, so the foreign "x" disappears while the selected "30 dni"
// survives because it is still offered. Once hidden, it gives way to the first entry and 12 items
// become 11. With all entries off, the combo is empty and its index is -1.
TEST_F(ConfigurableListTest, comboRefillKeepsAnOfferedTextElseTakesTheFirst)
{
    QComboBox combo;
    combo.addItems({"x", "30 dni"});
    combo.setCurrentIndex(1);
    fillComboBox(*make(1), &combo);
    EXPECT_EQ(combo.currentText(), QStringLiteral("30 dni"));
    EXPECT_EQ(combo.count(), 12);

    make(1)->saveChecks({{"30 dni", false}});
    fillComboBox(*make(1), &combo);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Wybierz datę"));
    EXPECT_EQ(combo.count(), 11);

    QList<ConfigurableEntry> allOff;
    for (const ConfigurableEntry &entry : make(1)->entries())
        allOff.append({entry.text, false});
    make(1)->saveChecks(allOff);
    fillComboBox(*make(1), &combo);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);
}

// Hiding and listing are separate: combos leave out an unticked rate, but the editor still shows
// all 15 so that it can be ticked again. The file likewise keeps all 15 records.
TEST_F(ConfigurableListTest, editorOkHidesTheRateButKeepsItUnticked)
{
    ConfigurableListPtr vat = make(2);
    TFormCheckListBox form(nullptr, *vat);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Konfiguracja stawek VAT"));
    ASSERT_EQ(form.listBox->count(), 15);
    untick(form.listBox, "8");
    form.btnOK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    XmlParser::recordsList records;
    ASSERT_TRUE(loadFromFile(m_folder + "VatRate.xml", records));
    EXPECT_EQ(records.size(), 15);

    QComboBox combo;
    // The combo starts on the rate just hidden, so the refill has to move on to the first one
    // offered, "0".
    combo.addItem("8");
    combo.setCurrentIndex(0);
    fillComboBox(*make(2), &combo);
    EXPECT_EQ(comboItems(combo).size(), 14);
    EXPECT_FALSE(comboItems(combo).contains("8"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("0"));

    ConfigurableListPtr again = make(2);
    TFormCheckListBox second(nullptr, *again);
    ASSERT_EQ(second.listBox->count(), 15);
    // Row 6 is the place of "8" in the built-in order; its neighbour "7" in row 5 shows that no
    // other tick moved.
    EXPECT_EQ(second.listBox->item(6)->text(), QStringLiteral("8"));
    EXPECT_EQ(second.listBox->item(6)->checkState(), Qt::Unchecked);
    EXPECT_EQ(second.listBox->item(5)->checkState(), Qt::Checked);
}

TEST_F(ConfigurableListTest, cancelAndEscapeLeaveTheFileByteIdentical)
{
    // A file must exist first, or the comparison would just match one missing file with another.
    make(2)->saveChecks({{"zw.", false}});
    const QByteArray before = fileBytes(m_folder + "VatRate.xml");
    {
        ConfigurableListPtr vat = make(2);
        TFormCheckListBox form(nullptr, *vat);
        untick(form.listBox, "23");
        form.btnAnuluj->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    {
        ConfigurableListPtr vat = make(2);
        TFormCheckListBox form(nullptr, *vat);
        untick(form.listBox, "5");
        // The key goes to the list, not to the form, because the list holds the focus in use and
        // must not swallow it.
        pressKey(form.listBox, Qt::Key_Escape);
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    EXPECT_EQ(fileBytes(m_folder + "VatRate.xml"), before);

    // Without any file, cancelling creates none.
    ConfigurableListPtr forms = make(0);
    TFormCheckListBox form(nullptr, *forms);
    form.btnAnuluj->click();
    EXPECT_FALSE(QFile::exists(m_folder + "PaymentForm.xml"));
}

TEST_F(ConfigurableListTest, enterInTheListActsAsOk)
{
    ConfigurableListPtr forms = make(0);
    TFormCheckListBox form(nullptr, *forms);
    untick(form.listBox, "bacs");
    pressKey(form.listBox, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(make(0)->enabledTexts().contains("bacs"));
}
