#include "registerclicks.h"
#include "serverdeskfixture.h"

#include <database/dataaccess.h>
#include <documents/numeration.h>
#include <documents/ui/tformnumeration.h>
#include <documents/ui/tformvendor.h>
#include <frame/ui/tformmemobox.h>
#include <issuing/controller/remarksstore.h>
#include <mainwindow/mainpages.h>
#include <mainwindow/ui/masterregisterpage.h>
#include <masterdata/bank.h>
#include <masterdata/group.h>
#include <masterdata/groupsettings.h>
#include <masterdata/purchaser.h>
#include <masterdata/towar.h>
#include <masterdata/ui/tformbankaccount.h>
#include <masterdata/ui/tformgroupdata.h>
#include <masterdata/ui/tformpurchaser.h>
#include <masterdata/ui/tformware.h>
#include <masterdata/vendor.h>
#include <registers/registermodel.h>
#include <registers/ui/registergrid.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDirIterator>
#include <QFocusEvent>
#include <QFileDialog>
#include <QImage>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>

#include <functional>
#include <memory>

// Every road of the program that changes a record several desks share, run by
// two desks at once or one after the other, each desk a program of its own on
// one Firebird server: a change of another field is kept beside this desk's,
// the same field is never written over (the later desk is told the field by
// its caption, and its next change is taken), and a record removed or flagged
// removed meanwhile is told and not written again. The roads are the
// program's editors, dialogs and register cells, driven through their
// widgets; the scan below finds every statement of src/ that writes such a
// table and holds it to a writer of this catalogue, and the table of rounds
// is made from the roads the catalogue names.

namespace {

// The tables that several desks share and change through editors.
const QStringList sharedTables = {
        QStringLiteral("KONTRAHENCI"), QStringLiteral("SPRZEDAWCY"),
        QStringLiteral("TOWARY"),      QStringLiteral("KONTO_BANKOWE"),
        QStringLiteral("GRUPYK"),      QStringLiteral("GRUPYT"),
        QStringLiteral("NUMERACJE"),   QStringLiteral("UWAGI"),
        QStringLiteral("UWAGI_OBRAZ"), QStringLiteral("WARUNKI_SERWISU"),
};

// The roads of the two-desk table below.
const char *const sellerRoad = "seller editor";
const char *const sellerSchemeRoad = "seller editor's numbering scheme";
const char *const tabSchemeRoad = "issuing tab's numbering scheme";
const char *const purchaserRoad = "purchaser editor";
const char *const goodsRoad = "goods editor";
const char *const bankRoad = "bank account dialog";
const char *const groupRoad = "group dialog";
const char *const schemeRoad = "numbering scheme dialog";
const char *const sellerNoteRoad = "sellers register's note";
const char *const purchaserNoteRoad = "purchasers register's note";
const char *const goodsNoteRoad = "goods register's note";
const char *const purchaserFlagRoad = "purchasers register's show / hide";
const char *const pictureRoad = "issuing tab's remarks picture";
const char *const billNoteRoad = "bills register's note";

// The print texts written over what the desk read, one road each, from the
// store's own list of them.
const QList<QByteArray> &textRoadNames()
{
    static const QList<QByteArray> names = [] {
        QList<QByteArray> list;
        for (const RemarksStore::GuardedText &text : RemarksStore::guardedTexts())
            list.append(QByteArray("print text ") + text.column);
        return list;
    }();
    return names;
}

QStringList textRoads()
{
    QStringList roads;
    for (const QByteArray &name : textRoadNames())
        roads.append(QString::fromLatin1(name));
    return roads;
}

// The statements of one source file that write a shared table (`table`, or
// "*" for a statement whose table is named by the code around it), how many,
// and what they are: the roads of the table that go through them, or why no
// editor's stale copy can reach them.
struct Writer
{
    const char *file;
    const char *table;
    int statements;
    QStringList roads;
    const char *why;
};

const QList<Writer> &writers()
{
    static const QList<Writer> list = {
            {"masterdata/party.cpp", "*", 3,
             {sellerRoad, sellerSchemeRoad, tabSchemeRoad, purchaserRoad},
             "a party's merged save (changed columns, its version row, a new party)"},
            {"masterdata/recordremoval.cpp", "*", 1, {},
             "the deleted flag of a removal of a record documents name, set over the row "
             "locked and still as the user chose it"},
            {"masterdata/partyversions.cpp", "*", 3,
             {sellerRoad, sellerSchemeRoad, tabSchemeRoad, purchaserRoad},
             "the version row and the documents' version columns, inside a party's save"},
            {"masterdata/towar.cpp", "*", 1, {goodsRoad}, "a new goods' row"},
            {"masterdata/towar.cpp", "TOWARY", 1, {},
             "a document's stock move, inside the document's transaction"},
            {"masterdata/towarlists.cpp", "TOWARY", 1, {goodsRoad},
             "packages follow a goods' new identifier, inside its save"},
            {"masterdata/bank.cpp", "*", 1, {bankRoad}, "a new account"},
            {"database/storedfigures.cpp", "*", 3, {},
             "the stored figures of every document, the change of every correction and "
             "the corrections' changes in the audit files' terms, filled once by the "
             "schema upgrade"},
            {"masterdata/bank.cpp", "SPRZEDAWCY", 2, {bankRoad},
             "sellers follow an account's new identifier, inside its merged save"},
            {"masterdata/bank.cpp", "KONTRAHENCI", 1, {bankRoad},
             "purchasers follow an account's new identifier, inside its merged save"},
            {"masterdata/rowmerge.cpp", "*", 1,
             {sellerRoad, sellerSchemeRoad, tabSchemeRoad, purchaserRoad, goodsRoad, bankRoad,
              groupRoad, schemeRoad, sellerNoteRoad, purchaserNoteRoad, goodsNoteRoad,
              purchaserFlagRoad, billNoteRoad},
             "the merged save of the changed columns, every record's and every register "
             "cell's"},
            {"masterdata/rowvalues.cpp", "*", 2, {}, "the statement builders of the saves"},
            {"masterdata/group.cpp", "*", 4, {groupRoad},
             "a new group, its links following its new identifier, member links"},
            {"masterdata/vendor.cpp", "SPRZEDAWCY", 2, {},
             "a stored picture that cannot be read is dropped while the seller loads"},
            {"masterdata/vendorlists.cpp", "NUMERACJE", 1, {},
             "the scheme \"standard\" stored when a first seller needs it"},
            {"masterdata/service.cpp", "*", 2, {}, "repairs and vehicles, no table of the list"},
            {"documents/numeration.cpp", "NUMERACJE", 3, {schemeRoad},
             "a new scheme; a document's counter step and the counters' new year, as one "
             "UPDATE each over the stored value"},
            {"documents/numeration.cpp", "SPRZEDAWCY", 1, {schemeRoad},
             "sellers follow a scheme's new identifier, inside its merged save"},
            {"documents/numerationfreenumber.cpp", "NUMERACJE", 1, {},
             "a document's counter set to the number it takes, inside its save"},
            {"documents/documentsql.cpp", "*", 2, {}, "documents, no table of the list"},
            {"documents/itemstorage.cpp", "*", 1, {}, "document lines, no table of the list"},
            {"documents/printtables.cpp", "*", 1, {}, "scratch tables of printouts"},
            {"auxdocs/wydanie.cpp", "*", 1, {}, "document lines, no table of the list"},
            {"issuing/controller/remarksstore.cpp", "UWAGI", 2, textRoads(),
             "a print text written only where the row still holds the text read"},
            {"issuing/controller/remarksstore.cpp", "UWAGI_OBRAZ", 1, {pictureRoad},
             "the remarks picture, replaced only where the row holds the picture read"},
            {"issuing/controller/serviceterms.cpp", "WARUNKI_SERWISU", 2, {},
             "a service term written only where the row still holds the text read"},
            {"database/listquery.cpp", "*", 2, {},
             "a list's cell and new key: only the scratch lines' go through them"},
            {"database/databasecreator.cpp", "UWAGI", 1, {}, "the rows of a new database"},
            {"database/databasecreator.cpp", "WARUNKI_SERWISU", 1, {},
             "the rows of a new database"},
            {"database/tablecreators.cpp", "WARUNKI_SERWISU", 1, {},
             "the row of a table the upgrade creates"},
            {"database/schemaupgrade.cpp", "*", 1, {}, "the schema upgrade, before any desk"},
            {"database/schemaupgrademigrations.cpp", "*", 2, {},
             "the schema upgrade, before any desk"},
            {"database/schemaupgrademigrations.cpp", "KONTO_BANKOWE", 1, {},
             "the schema upgrade, before any desk"},
            {"database/schemaupgrademigrations.cpp", "KONTRAHENCI", 1, {},
             "the schema upgrade, before any desk"},
            {"database/schemaupgrademigrations.cpp", "SPRZEDAWCY", 1, {},
             "the schema upgrade, before any desk"},
            {"database/schemaupgradesteps0.cpp", "KONTRAHENCI", 1, {},
             "the schema upgrade, before any desk"},
            {"database/schemaupgradesteps0.cpp", "NUMERACJE", 7, {},
             "the schema upgrade, before any desk"},
            {"database/schemaupgradesteps0.cpp", "SPRZEDAWCY", 7, {},
             "the schema upgrade, before any desk"},
            {"database/schemaupgradesteps0.cpp", "UWAGI", 1, {},
             "the schema upgrade, before any desk"},
            {"database/schemaupgradesteps30.cpp", "SPRZEDAWCY", 2, {},
             "the schema upgrade, before any desk"},
            {"database/schemaupgradesteps30.cpp", "TOWARY", 1, {},
             "the schema upgrade, before any desk"},
            {"database/schemaupgradesteps57.cpp", "KONTRAHENCI", 1, {},
             "the schema upgrade, before any desk"},
            {"database/schemaupgradesteps57.cpp", "NUMERACJE", 3, {},
             "the schema upgrade, before any desk"},
            {"database/schemaupgradesteps57.cpp", "SPRZEDAWCY", 3, {},
             "the schema upgrade, before any desk"},
            {"database/schemaupgradesteps57.cpp", "TOWARY", 2, {},
             "the schema upgrade, before any desk"},
    };
    return list;
}

// The tables whose rows a delete removes as records several desks share: the
// records above, the links of the groups and the stored documents.
const QStringList removedTables = sharedTables + QStringList{
        QStringLiteral("GRUPY_KONTR"),      QStringLiteral("GRUPY_TOWARY"),
        QStringLiteral("FAKTURY"),          QStringLiteral("FAKTURY_KORYG"),
        QStringLiteral("FAKTURY_KORYG_RR"), QStringLiteral("FAKTURY_PROFORMA"),
        QStringLiteral("FAKTURY_ZAL"),      QStringLiteral("FAKTURY_EXPO"),
        QStringLiteral("FAKTURY_ZAGR"),     QStringLiteral("FAKTURY_NOTY"),
        QStringLiteral("ZAKUPOWE"),         QStringLiteral("ZBIORCZE"),
        QStringLiteral("KP"),               QStringLiteral("ZLECENIA"),
        QStringLiteral("KSIEGA"),           QStringLiteral("SERWIS"),
        QStringLiteral("SAMOCHODY"),        QStringLiteral("ZDARZENIA"),
};

// The guarded removal of a shared record (RecordRemoval): asked of the server
// first, the row locked and removed only where it still holds what the user
// chose it by, what names it looked for in the same transaction.
const char *const guardedRemoval = "the guarded removal";

// The DELETE statements of one source file (`table`, or "*" for one whose table
// the code around it names), how many, and the road they run on: the guarded
// removal itself, inside it (what goes with the row), or why no desk's choice
// of a shared record reaches them.
struct Remover
{
    const char *file;
    const char *table;
    int statements;
    const char *road;
    const char *why;
};

const QList<Remover> &removers()
{
    static const QList<Remover> list = {
            {"masterdata/recordremoval.cpp", "*", 1, guardedRemoval,
             "every shared record's row: parties, goods, accounts, groups, schemes, documents, "
             "cash receipts and the registers' rows"},
            {"masterdata/purchaserversions.cpp", "GRUPY_KONTR", 1, guardedRemoval,
             "a purchaser's group links, alongside its row"},
            {"masterdata/towarlists.cpp", "GRUPY_TOWARY", 1, guardedRemoval,
             "goods' group links, alongside their row"},
            {"masterdata/group.cpp", "*", 3, guardedRemoval,
             "a group's links alongside its row; a member link by its whole key (the link "
             "holds nothing else) from the group window, whose OK asks the server first; "
             "links that a renamed member already has, inside the merged save"},
            {"registers/documentdelete.cpp", "*", 1, guardedRemoval,
             "a document's lines, alongside its header"},
            {"issuing/controller/remarksstore.cpp", "UWAGI_OBRAZ", 1, "",
             "the remarks picture replaced, only where the row holds the picture read"},
            {"taxbook/economicevents.cpp", "ZDARZENIA", 1, "",
             "a name of the tax book's events (no key), on a page the bills edition does not "
             "show"},
            {"database/storedfigures.cpp", "*", 3, "",
             "the stored figures of documents, rewritten inside a document's save and by the "
             "schema upgrade"},
            {"database/tformdatabase.cpp", "*", 1, "", "this desk's scratch tables"},
            {"documents/printtables.cpp", "*", 1, "", "this desk's scratch tables"},
            {"documents/headerrow.cpp", "*", 1, "",
             "a document's lines rewritten inside its save"},
            {"documents/iamendingdocument.cpp", "*", 1, "",
             "a correction's lines rewritten inside its save"},
    };
    return list;
}

QMap<QString, int> statementsOf(const QString &sourceFolder, const QRegularExpression &named,
                                const QRegularExpression &built, const QStringList &tables);

// "file|table" -> the statements of src/ that write it: a statement naming a
// shared table, or one whose table the code around it names.
QMap<QString, int> writingStatements(const QString &sourceFolder)
{
    static const QRegularExpression named(
            QStringLiteral(R"(\b(?:UPDATE\s+OR\s+INSERT\s+INTO|UPDATE|INSERT\s+INTO|MERGE\s+INTO)\s+(\w+))"),
            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression built(
            QStringLiteral(R"(\.(?:updateSql|insertSql)\(|"(?:UPDATE|INSERT INTO|UPDATE OR INSERT INTO)\s*"\s*\)?\s*\+|"(?:UPDATE|INSERT INTO|UPDATE OR INSERT INTO) %1)"),
            QRegularExpression::CaseInsensitiveOption);
    return statementsOf(sourceFolder, named, built, sharedTables);
}

// "file|table" -> the DELETE statements of src/ of a removed table, or whose
// table the code around them names.
QMap<QString, int> deletingStatements(const QString &sourceFolder)
{
    static const QRegularExpression named(QStringLiteral(R"(\bDELETE\s+FROM\s+(\w+))"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression built(
            QStringLiteral(R"("DELETE FROM\s*"\s*\)?\s*\+|"DELETE FROM %1)"),
            QRegularExpression::CaseInsensitiveOption);
    return statementsOf(sourceFolder, named, built, removedTables);
}

QMap<QString, int> statementsOf(const QString &sourceFolder, const QRegularExpression &named,
                                const QRegularExpression &built, const QStringList &tables)
{
    QMap<QString, int> found;
    QDirIterator files(sourceFolder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    const QDir root(sourceFolder);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << path.toStdString();
            continue;
        }
        const QString name = root.relativeFilePath(path);
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            for (auto m = named.globalMatch(line); m.hasNext();) {
                const QString table = m.next().captured(1).toUpper();
                if (tables.contains(table))
                    ++found[name + QLatin1Char('|') + table];
            }
            for (auto m = built.globalMatch(line); m.hasNext(); m.next())
                ++found[name + QStringLiteral("|*")];
        }
    }
    return found;
}

// Every statement found is catalogued, as often as it is there, and every
// catalogued one is still there.
void expectCatalogued(const QMap<QString, int> &found, const QMap<QString, int> &catalogued,
                      const char *notCatalogued)
{
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        EXPECT_EQ(catalogued.value(it.key()), it.value())
                << it.key().toStdString() << ": " << notCatalogued;
    for (auto it = catalogued.cbegin(); it != catalogued.cend(); ++it)
        EXPECT_TRUE(found.contains(it.key())) << it.key().toStdString() << ": no longer there";
}

} // namespace

// A statement that writes a shared table somewhere new fails this until it is
// catalogued above, with the road that goes through it or why none can.
TEST(SharedRecordWriters, EveryStatementWritingASharedTableIsCatalogued)
{
    const QMap<QString, int> found = writingStatements(QStringLiteral(KORTUM_SOURCE_DIR));
    ASSERT_FALSE(found.isEmpty());
    QMap<QString, int> catalogued;
    for (const Writer &writer : writers())
        catalogued[QLatin1String(writer.file) + QLatin1Char('|') + QLatin1String(writer.table)] +=
                writer.statements;
    expectCatalogued(found, catalogued, "a writer of a shared table not catalogued");
}

// A DELETE of a shared table somewhere new fails this until it is catalogued
// above: one that bypasses the guarded removal is either made to go through it
// or catalogued with the reason no desk's choice of a shared record reaches it.
TEST(SharedRecordWriters, EveryDeleteOfASharedTableGoesThroughTheGuardedRemoval)
{
    const QMap<QString, int> found = deletingStatements(QStringLiteral(KORTUM_SOURCE_DIR));
    ASSERT_FALSE(found.isEmpty());
    QMap<QString, int> catalogued;
    for (const Remover &remover : removers())
        catalogued[QLatin1String(remover.file) + QLatin1Char('|') + QLatin1String(remover.table)] +=
                remover.statements;
    expectCatalogued(found, catalogued, "a delete of a shared table not catalogued");
    // The guarded road is there, and is the only one building a shared row's
    // DELETE from its table's name.
    EXPECT_EQ(found.value(QStringLiteral("masterdata/recordremoval.cpp|*")), 1);
}

namespace {

enum class Case { OtherFields, SameField, Flagged, Removed };

// When the two desks press "OK" once both have read the record.
enum class Order { AtOnce, MineFirst, TheirsFirst };

struct Round
{
    int road;
    Case kind;
    Order order;
};

// One desk's program: its presenter, a button of its main window, and the
// services its windows open dialogs with.
struct Desk
{
    RecordingPresenter *presenter;
    std::function<QAbstractButton *(const char *)> button;
    IColors *colors;
    IConfiguration *configuration;
    TFormMain *main;
    // Where the desk keeps the picture files it chooses.
    QString folder;
};

struct Road
{
    const char *name;
    const char *table;
    const char *ident;
    // Caption of the field a desk changes for the same-field cases.
    const char *caption;
    bool twoFields;
    const char *missing;
    // The value a desk types into field 0 or 1 in a round.
    std::function<QString(bool deskA, int round, int field)> value;
    // Opens the editor of field 0 or 1, types the value and runs `meanwhile`
    // (the meeting of the desks) before OK; true when the editor stored it.
    std::function<bool(Desk &desk, int field, const QString &value,
                       const std::function<void()> &meanwhile)>
            change;
    std::function<QString(int field)> stored;
    // Removes the record through its own road, as the user at a desk does;
    // none for a record that cannot be removed.
    std::function<bool(Desk &desk)> remove;
    std::function<bool()> exists;
    // Flags the record removed (the register's "Pokaż / ukryj"); none for a
    // record without the flag.
    std::function<bool(Desk &desk)> flag = {};
    // Whether two desks can change the field differently.
    bool sameField = true;
};

void setPlainText(QPlainTextEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    edit->insertPlainText(text);
}

// Presses OK on the dialog once the desks met; a dialog that stays open (its
// save refused) is closed as the user would close it.
template <typename Dialog>
bool pressOk(Dialog *dialog, QPushButton *ok, const std::function<void()> &meanwhile)
{
    meanwhile();
    QTest::mouseClick(ok, Qt::LeftButton);
    const bool stored = dialog->result() == QDialog::Accepted && !dialog->isVisible();
    if (dialog->isVisible())
        dialog->reject();
    return stored;
}

// Runs `open` (which shows a modal dialog of the type) and `edit` on the dialog.
template <typename Dialog>
bool throughDialog(const std::function<bool()> &open, const std::function<bool(Dialog *)> &edit)
{
    bool stored = false;
    bool shown = false;
    whenModal<Dialog>([&](Dialog *dialog) {
        shown = true;
        stored = edit(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    const bool accepted = open();
    EXPECT_TRUE(shown);
    return stored && accepted;
}

bool sellerEditor(Desk &desk, const char *ident, int field, const QString &value,
                  const std::function<void()> &meanwhile)
{
    QString identifier = QLatin1String(ident);
    return throughDialog<TFormVendor>(
            [&] {
                return showVendorEditDialog(nullptr, desk.colors, desk.configuration, nullptr,
                                            nullptr, identifier);
            },
            [&](TFormVendor *form) {
                if (field == 0)
                    setPlainText(form->edtFirma, value);
                else if (field == 1)
                    retype(form->edtUlica, value);
                else
                    form->cbbNumeracja->setCurrentIndex(
                            form->cbbNumeracja->findText(value, Qt::MatchExactly));
                return pressOk(form, form->btnOK, meanwhile);
            });
}

QString sellerField(const char *ident, int field)
{
    Vendor seller;
    if (!seller.load(QLatin1String(ident), false))
        return QStringLiteral("<none>");
    return field == 0 ? seller.getCompany()
                      : (field == 1 ? seller.getAddress()->getStreet() : seller.getNumerationId());
}

QString purchaserField(const char *ident, int field)
{
    Purchaser purchaser;
    if (!purchaser.load(QLatin1String(ident), false))
        return QStringLiteral("<none>");
    return field == 0 ? purchaser.getCompany() : purchaser.getAddress()->getStreet();
}

bool purchaserEditor(Desk &desk, const char *ident, int field, const QString &value,
                     const std::function<void()> &meanwhile)
{
    QString identifier = QLatin1String(ident);
    return throughDialog<TFormPurchaser>(
            [&] {
                return showPurchaserEditDialog(nullptr, desk.colors, desk.configuration, nullptr,
                                               identifier);
            },
            [&](TFormPurchaser *form) {
                if (field == 0)
                    setPlainText(form->edtCompany, value);
                else
                    retype(form->edtStreet, value);
                return pressOk(form, form->btnOk, meanwhile);
            });
}

QString goodsField(const char *ident, int field)
{
    towar goods;
    if (!goods.load(QLatin1String(ident), false))
        return QStringLiteral("<none>");
    return field == 0 ? goods.getName() : QString::number(goods.getNetPrice());
}

bool goodsEditor(Desk &desk, const char *ident, int field, const QString &value,
                 const std::function<void()> &meanwhile)
{
    QString identifier = QLatin1String(ident);
    return throughDialog<TFormWare>(
            [&] {
                return showWareEditDialog(nullptr, desk.colors, desk.configuration, 0,
                                          identifier);
            },
            [&](TFormWare *form) {
                if (field == 0)
                    setPlainText(form->edtName, value);
                else
                    retype(form->edtNet, value);
                return pressOk(form, form->btnOk, meanwhile);
            });
}

// A column of a record's stored row, as the test reads it back.
QString storedColumn(const char *table, const char *column, const char *ident)
{
    QSqlQuery query(DbContext::main().database());
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE IDENT = ?")
                          .arg(QLatin1String(column), QLatin1String(table)));
    query.addBindValue(QLatin1String(ident));
    if (!query.exec() || !query.next())
        return QStringLiteral("<none>");
    return query.value(0).toString();
}

MasterRegisterPage *chooseRegisterRow(Desk &desk, int index, const char *ident)
{
    return ::chooseRegisterRow(desk.main, index, QLatin1String(ident));
}

// The note window opened by `button`: the note typed, OK pressed once the desks met.
bool typeNote(QAbstractButton *button, const QString &value, const std::function<void()> &meanwhile)
{
    bool stored = false;
    bool shown = false;
    whenModal<TFormMemoBox>([&](TFormMemoBox *box) {
        shown = true;
        setPlainText(box->memo(), value);
        stored = pressOk(box, box->okButton(), meanwhile);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(shown);
    return stored;
}

// "Notatka" of the register's row: the note typed, OK pressed once the desks met.
bool registerNote(Desk &desk, int index, const char *ident, const QString &value,
                  const std::function<void()> &meanwhile)
{
    MasterRegisterPage *page = chooseRegisterRow(desk, index, ident);
    return page && typeNote(page->btnNote, value, meanwhile);
}

// "Usuń pozycję" of the register's row, the question answered yes: true when
// the record is gone.
bool registerRemove(Desk &desk, int index, const char *ident, const std::function<bool()> &exists)
{
    MasterRegisterPage *page = chooseRegisterRow(desk, index, ident);
    if (!page)
        return false;
    desk.presenter->queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(page->btnDelete, Qt::LeftButton);
    return !exists();
}

// "Pokaż / ukryj" of the register's row, pressed once the desks met; true
// when it was stored without a word.
bool registerShowHide(Desk &desk, int index, const char *ident,
                      const std::function<void()> &meanwhile)
{
    MasterRegisterPage *page = chooseRegisterRow(desk, index, ident);
    if (!page)
        return false;
    meanwhile();
    const int boxes = desk.presenter->count();
    QTest::mouseClick(page->btnShowHide, Qt::LeftButton);
    return desk.presenter->count() == boxes;
}

// The issuing tab's remarks picture: a picture of the colour chosen in the
// file window once the desks met; true when it was stored without a word.
bool remarksPicture(Desk &desk, const QString &colour, const std::function<void()> &meanwhile)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(colour));
    const QString path =
            QDir(desk.folder).filePath(QStringLiteral("obraz-%1.bmp").arg(colour.mid(1)));
    if (!image.save(path, "BMP"))
        return false;
    QAbstractButton *button = desk.button("btnUwagiObraz");
    if (!button)
        return false;
    QTabBar *bar = desk.main->mainPages()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(PageWystaw).center());
    showTabsHolding(button);
    bool chosen = false;
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        // The hint before the file window is no answer to the change.
        desk.presenter->clear();
        meanwhile();
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
        chosen = true;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return chosen && desk.presenter->count() == 0;
}

QString storedPicture()
{
    const QImage picture = RemarksStore::loadPicture();
    return picture.isNull() ? QStringLiteral("<none>") : picture.pixelColor(0, 0).name();
}

// The only stored bill (the one the rounds of the bills register use).
QString onlyBill()
{
    QSqlQuery query(DbContext::main().database());
    if (!query.exec(QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY")) || !query.next())
        return QString();
    return query.value(0).toString();
}

RegisterGrid *chooseBill(Desk &desk, const QString &number)
{
    return ::chooseBill(desk.main, number);
}

// "Notatka" of the bill's row in the bills register: the note typed, OK
// pressed once the desks met.
bool billNote(Desk &desk, const QString &value, const std::function<void()> &meanwhile)
{
    RegisterGrid *grid = chooseBill(desk, onlyBill());
    QToolButton *note = grid ? billsButton(grid, QStringLiteral("Notatka"), QString()) : nullptr;
    return note && typeNote(note, value, meanwhile);
}

// The bill removed through the register's "Usuń pozycję", every question
// answered yes.
bool removeBill(Desk &desk)
{
    RegisterGrid *grid = chooseBill(desk, onlyBill());
    QToolButton *remove = grid ? billsButton(grid, QString(), QStringLiteral("Delete")) : nullptr;
    if (!remove)
        return false;
    for (int question = 0; question < 3; ++question)
        desk.presenter->queueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(remove, Qt::LeftButton);
    desk.presenter->clear();
    return onlyBill().isEmpty();
}

// The box of a print text: the remarks and the additional text on the issuing
// tab, the footer on the settings page.
QPlainTextEdit *printTextBox(Desk &desk, RemarksStore::TextField field)
{
    const int page = field == RemarksStore::Footer ? int(PageUstawienia) : int(PageWystaw);
    QTabBar *bar = desk.main->mainPages()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    const char *name = field == RemarksStore::Remarks      ? "edtWystawUwagi"
                       : field == RemarksStore::Additional ? "ED_Tekst"
                                                           : "edtStopka";
    return desk.main->findChild<QPlainTextEdit *>(QLatin1String(name));
}

// A print text typed into its box and the box left once the desks met; true
// when it was stored without a word. The box then shows what is stored.
bool printText(Desk &desk, RemarksStore::TextField field, const QString &value,
               const std::function<void()> &meanwhile)
{
    QPlainTextEdit *box = printTextBox(desk, field);
    if (!box)
        return false;
    box->setPlainText(value);
    meanwhile();
    const int boxes = desk.presenter->count();
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &left);
    return desk.presenter->count() == boxes;
}

QString storedPrintText(const char *column)
{
    QSqlQuery query(DbContext::main().database());
    if (!query.exec(QStringLiteral("SELECT %1 FROM UWAGI").arg(QLatin1String(column)))
        || !query.next())
        return QStringLiteral("<none>");
    return query.value(0).toString();
}

// The captions the box of a clash names the print texts by.
const char *printTextCaption(int index)
{
    static const QList<QByteArray> captions = [] {
        QList<QByteArray> list;
        for (const RemarksStore::GuardedText &text : RemarksStore::guardedTexts())
            list.append(QByteArray("„") + text.caption + QByteArray("”"));
        return list;
    }();
    return captions.at(index).constData();
}

// The scheme a desk picks in a round: stored beforehand for every round.
QString schemeOf(bool deskA, int round)
{
    return QStringLiteral("%1%2").arg(deskA ? QLatin1Char('A') : QLatin1Char('B')).arg(round);
}

QString textOf(bool deskA, int round)
{
    return QStringLiteral("%1 %2").arg(deskA ? QLatin1Char('A') : QLatin1Char('B')).arg(round);
}

const QList<Road> &roads()
{
    static const QList<Road> list = [] {
        QList<Road> table = {
            {sellerRoad, "SPRZEDAWCY", "DRUGA", "„Firma”", true, "Nie znaleziono sprzedawcy.",
             [](bool deskA, int round, int) { return textOf(deskA, round); },
             [](Desk &desk, int field, const QString &value, const std::function<void()> &m) {
                 return sellerEditor(desk, "DRUGA", field, value, m);
             },
             [](int field) { return sellerField("DRUGA", field); },
             [](Desk &desk) {
                 return registerRemove(desk, PageSprzedawcy, "DRUGA", [] {
                     return Vendor::exists(QStringLiteral("DRUGA"), false);
                 });
             },
             [] { return Vendor::exists(QStringLiteral("DRUGA"), false); },
             [](Desk &desk) { return registerShowHide(desk, PageSprzedawcy, "DRUGA", [] {}); }},
            // The scheme is picked in the seller editor (field 0); the other
            // field is the street.
            {sellerSchemeRoad, "SPRZEDAWCY", "TRZECIA", "„ID Numeracji”", true,
             "Nie znaleziono sprzedawcy.",
             [](bool deskA, int round, int field) {
                 return field == 0 ? schemeOf(deskA, round) : textOf(deskA, round);
             },
             [](Desk &desk, int field, const QString &value, const std::function<void()> &m) {
                 return sellerEditor(desk, "TRZECIA", field == 0 ? 2 : 1, value, m);
             },
             [](int field) { return sellerField("TRZECIA", field == 0 ? 2 : 1); },
             [](Desk &desk) {
                 return registerRemove(desk, PageSprzedawcy, "TRZECIA", [] {
                     return Vendor::exists(QStringLiteral("TRZECIA"), false);
                 });
             },
             [] { return Vendor::exists(QStringLiteral("TRZECIA"), false); }},
            {purchaserRoad, "KONTRAHENCI", "NOWY", "„Firma”", true, "Nie znaleziono nabywcy.",
             [](bool deskA, int round, int) { return textOf(deskA, round); },
             [](Desk &desk, int field, const QString &value, const std::function<void()> &m) {
                 return purchaserEditor(desk, "NOWY", field, value, m);
             },
             [](int field) { return purchaserField("NOWY", field); },
             [](Desk &desk) {
                 return registerRemove(desk, PageNabywcy, "NOWY", [] {
                     return Purchaser::exists(QStringLiteral("NOWY"), false);
                 });
             },
             [] { return Purchaser::exists(QStringLiteral("NOWY"), false); },
             [](Desk &desk) { return registerShowHide(desk, PageNabywcy, "NOWY", [] {}); }},
            {goodsRoad, "TOWARY", "USLUGA", "„Nazwa”", true, "Nie znaleziono towaru.",
             [](bool deskA, int round, int field) {
                 return field == 1 ? QString::number((deskA ? 100 : 200) + round)
                                   : textOf(deskA, round);
             },
             [](Desk &desk, int field, const QString &value, const std::function<void()> &m) {
                 return goodsEditor(desk, "USLUGA", field, value, m);
             },
             [](int field) { return goodsField("USLUGA", field); },
             [](Desk &desk) {
                 return registerRemove(desk, PageTowary, "USLUGA", [] {
                     return !towar::locate(QStringLiteral("USLUGA"), QString(), false).isEmpty();
                 });
             },
             [] { return !towar::locate(QStringLiteral("USLUGA"), QString(), false).isEmpty(); },
             [](Desk &desk) { return registerShowHide(desk, PageTowary, "USLUGA", [] {}); }},
            // The registers' "Notatka" (field 0) beside the editor's street or
            // price (field 1).
            {sellerNoteRoad, "SPRZEDAWCY", "CZWARTA", "„Notatka”", true,
             "Nie znaleziono sprzedawcy.",
             [](bool deskA, int round, int) { return textOf(deskA, round); },
             [](Desk &desk, int field, const QString &value, const std::function<void()> &m) {
                 return field == 0 ? registerNote(desk, PageSprzedawcy, "CZWARTA", value, m)
                                   : sellerEditor(desk, "CZWARTA", 1, value, m);
             },
             [](int field) {
                 return field == 0 ? storedColumn("SPRZEDAWCY", "NOTATKA", "CZWARTA")
                                   : sellerField("CZWARTA", 1);
             },
             [](Desk &desk) {
                 return registerRemove(desk, PageSprzedawcy, "CZWARTA", [] {
                     return Vendor::exists(QStringLiteral("CZWARTA"), false);
                 });
             },
             [] { return Vendor::exists(QStringLiteral("CZWARTA"), false); },
             [](Desk &desk) {
                 return registerShowHide(desk, PageSprzedawcy, "CZWARTA", [] {});
             }},
            {purchaserNoteRoad, "KONTRAHENCI", "NOTA", "„Notatka”", true,
             "Nie znaleziono nabywcy.",
             [](bool deskA, int round, int) { return textOf(deskA, round); },
             [](Desk &desk, int field, const QString &value, const std::function<void()> &m) {
                 return field == 0 ? registerNote(desk, PageNabywcy, "NOTA", value, m)
                                   : purchaserEditor(desk, "NOTA", 1, value, m);
             },
             [](int field) {
                 return field == 0 ? storedColumn("KONTRAHENCI", "NOTATKA", "NOTA")
                                   : purchaserField("NOTA", 1);
             },
             [](Desk &desk) {
                 return registerRemove(desk, PageNabywcy, "NOTA", [] {
                     return Purchaser::exists(QStringLiteral("NOTA"), false);
                 });
             },
             [] { return Purchaser::exists(QStringLiteral("NOTA"), false); },
             [](Desk &desk) { return registerShowHide(desk, PageNabywcy, "NOTA", [] {}); }},
            {goodsNoteRoad, "TOWARY", "NOTOWANY", "„Notatka”", true, "Nie znaleziono towaru.",
             [](bool deskA, int round, int field) {
                 return field == 1 ? QString::number((deskA ? 100 : 200) + round)
                                   : textOf(deskA, round);
             },
             [](Desk &desk, int field, const QString &value, const std::function<void()> &m) {
                 return field == 0 ? registerNote(desk, PageTowary, "NOTOWANY", value, m)
                                   : goodsEditor(desk, "NOTOWANY", 1, value, m);
             },
             [](int field) {
                 return field == 0 ? storedColumn("TOWARY", "NOTATKA", "NOTOWANY")
                                   : goodsField("NOTOWANY", 1);
             },
             [](Desk &desk) {
                 return registerRemove(desk, PageTowary, "NOTOWANY", [] {
                     return !towar::locate(QStringLiteral("NOTOWANY"), QString(), false).isEmpty();
                 });
             },
             [] {
                 return !towar::locate(QStringLiteral("NOTOWANY"), QString(), false).isEmpty();
             },
             [](Desk &desk) { return registerShowHide(desk, PageTowary, "NOTOWANY", [] {}); }},
            // The register's "Pokaż / Ukryj nabywcę": the flag itself, pressed
            // on a record removed meanwhile.
            {purchaserFlagRoad, "KONTRAHENCI", "UKRYTY", "„Ukryty”", false,
             "Nie znaleziono nabywcy.", [](bool, int, int) { return QStringLiteral("1"); },
             [](Desk &desk, int, const QString &, const std::function<void()> &m) {
                 return registerShowHide(desk, PageNabywcy, "UKRYTY", m);
             },
             [](int) { return storedColumn("KONTRAHENCI", "USUNIETY", "UKRYTY"); },
             [](Desk &desk) {
                 return registerRemove(desk, PageNabywcy, "UKRYTY", [] {
                     return Purchaser::exists(QStringLiteral("UKRYTY"), false);
                 });
             },
             [] { return Purchaser::exists(QStringLiteral("UKRYTY"), false); }, {}, false},
            // The issuing tab's remarks picture ("Obraz"), one row for every
            // desk: never removed.
            {pictureRoad, "UWAGI_OBRAZ", "1", "„Obraz”", false, "",
             [](bool deskA, int round, int) {
                 return QColor::fromHsv((deskA ? 0 : 180) + (round * 7) % 180, 255, 200).name();
             },
             [](Desk &desk, int, const QString &value, const std::function<void()> &m) {
                 return remarksPicture(desk, value, m);
             },
             [](int) { return storedPicture(); }, {}, [] { return true; }},
            {bankRoad, "KONTO_BANKOWE", "K9", "„Nazwa”", true, "Nie znaleziono konta bankowego",
             [](bool deskA, int round, int field) {
                 return field == 1 ? QString::number((deskA ? 1000 : 2000) + round)
                                   : textOf(deskA, round);
             },
             [](Desk &, int field, const QString &value, const std::function<void()> &m) {
                 Bank account;
                 account.load(QStringLiteral("K9"), true);
                 QString identifier;
                 return throughDialog<TFormBankAccount>(
                         [&] { return showBankAccountEditDialog(nullptr, account, identifier); },
                         [&](TFormBankAccount *form) {
                             if (field == 0)
                                 retype(form->edtBankName, value);
                             else
                                 setPlainText(form->edtAccountNumber, value);
                             return pressOk(form, form->btnOK, m);
                         });
             },
             [](int field) {
                 Bank account;
                 if (!account.load(QStringLiteral("K9"), false))
                     return QStringLiteral("<none>");
                 return field == 0 ? account.getName() : account.getNumber();
             },
             [](Desk &desk) {
                 Bank account;
                 desk.presenter->queueAnswer(MessageAnswer::Yes);
                 return account.load(QStringLiteral("K9"), false) && account.remove(QString());
             },
             [] { return Bank::exists(QStringLiteral("K9"), false); }},
            // A group has one field beside its identifier.
            {groupRoad, "GRUPYK", "STALI", "„Opis”", false, "Nie znaleziono grupy.",
             [](bool deskA, int round, int) { return textOf(deskA, round); },
             [](Desk &desk, int, const QString &value, const std::function<void()> &m) {
                 QString identifier = QStringLiteral("STALI");
                 return throughDialog<TFormGroupData>(
                         [&] {
                             return showEditGroupDialog(nullptr, desk.colors, PurchaserGroups,
                                                        identifier);
                         },
                         [&](TFormGroupData *form) {
                             retype(form->edtInfo, value);
                             return pressOk(form, form->btnOk, m);
                         });
             },
             [](int) {
                 std::unique_ptr<Group> group(createEmptyGroup(PurchaserGroups));
                 return group->load(QStringLiteral("STALI"), false) ? group->getDescription()
                                                                    : QStringLiteral("<none>");
             },
             [](Desk &desk) {
                 desk.presenter->queueAnswer(MessageAnswer::Yes);
                 return removeGroup(PurchaserGroups, QStringLiteral("STALI"));
             },
             [] {
                 return Group::exists(QStringLiteral("STALI"), false,
                                      *getGroupSettings(PurchaserGroups));
             }},
            // The numbering dialog as the seller editor opens it ("…"): the
            // format (field 0) and the invoices' counter (field 1).
            {schemeRoad, "NUMERACJE", "wolna", "„Format”", true, "Nie znaleziono numeracji.",
             [](bool deskA, int round, int field) {
                 return field == 1 ? QString::number((deskA ? 100 : 200) + round)
                                   : QStringLiteral("#N/%1%2/#YYYY")
                                             .arg(deskA ? QLatin1Char('A') : QLatin1Char('B'))
                                             .arg(round);
             },
             [](Desk &desk, int field, const QString &value, const std::function<void()> &m) {
                 TFormNumeration dialog(nullptr, true, QStringLiteral("FIRMA"),
                                        desk.configuration->editionType(), desk.colors);
                 dialog.setVendor(QStringLiteral("FIRMA"), QStringLiteral("wolna"));
                 dialog.show();
                 if (dialog.cbbIdent->currentText() != QLatin1String("wolna"))
                     return false;
                 retype(field == 0 ? dialog.edtFormat : dialog.counterEdits[0], value);
                 return pressOk(&dialog, dialog.btnOK, m);
             },
             [](int field) {
                 Numeration scheme;
                 if (!scheme.load(QStringLiteral("wolna")))
                     return QStringLiteral("<none>");
                 return field == 0 ? scheme.getFormat()
                                   : QString::number(scheme.counter(CounterFamily::Invoice));
             },
             [](Desk &desk) {
                 desk.presenter->queueAnswer(MessageAnswer::Yes);
                 return Numeration::remove(QStringLiteral("wolna"), QString());
             },
             [] { return Numeration::locate(QStringLiteral("wolna"), false); }},
            // The issuing tab's "#" beside the number: the scheme picked for
            // the tab's seller (field 0); the other field is the seller's
            // street, typed in the seller editor. Last: its removal takes the
            // tab's seller.
            {tabSchemeRoad, "SPRZEDAWCY", "FIRMA", "„ID Numeracji”", true,
             "Nie znaleziono sprzedawcy.",
             [](bool deskA, int round, int field) {
                 return field == 0 ? schemeOf(deskA, round) : textOf(deskA, round);
             },
             [](Desk &desk, int field, const QString &value, const std::function<void()> &m) {
                 if (field == 1)
                     return sellerEditor(desk, "FIRMA", 1, value, m);
                 bool chosen = false;
                 whenModal<TFormNumeration>([&](TFormNumeration *dialog) {
                     dialog->cbbIdent->setCurrentIndex(
                             dialog->cbbIdent->findText(value, Qt::MatchExactly));
                     dialog->cbbIdentChange();
                     chosen = dialog->cbbIdent->currentText() == value;
                     m();
                     QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
                     if (dialog->isVisible())
                         dialog->reject();
                 });
                 const int boxes = desk.presenter->count();
                 QTest::mouseClick(desk.button("btnEdytujNumeracjeWystaw"), Qt::LeftButton);
                 // The tab tells a refused change itself; stored when nothing was told.
                 return chosen && desk.presenter->count() == boxes;
             },
             [](int field) { return sellerField("FIRMA", field == 0 ? 2 : 1); },
             [](Desk &desk) {
                 return registerRemove(desk, PageSprzedawcy, "FIRMA", [] {
                     return Vendor::exists(QStringLiteral("FIRMA"), false);
                 });
             },
             [] { return Vendor::exists(QStringLiteral("FIRMA"), false); }},
        };
        // The bills register's "Notatka" (field 0) on the one stored bill,
        // removed last of its rounds at the other desk; before the last road.
        table.insert(table.size() - 1,
                     Road{billNoteRoad, "FAKTURY", "", "„Notatka”", false,
                          "Nie znaleziono dokumentu",
                          [](bool deskA, int round, int) { return textOf(deskA, round); },
                          [](Desk &desk, int, const QString &value,
                             const std::function<void()> &m) { return billNote(desk, value, m); },
                          [](int) {
                              QSqlQuery query(DbContext::main().database());
                              if (!query.exec(QStringLiteral("SELECT NOTATKA FROM FAKTURY"))
                                  || !query.next())
                                  return QStringLiteral("<none>");
                              return query.value(0).toString();
                          },
                          removeBill, [] { return !onlyBill().isEmpty(); }});
        // Every print text written over its read, one row each, before the
        // last road (whose removal takes the tab's seller): one row for every
        // desk, never removed.
        const QList<RemarksStore::GuardedText> &texts = RemarksStore::guardedTexts();
        for (int i = 0; i < texts.size(); ++i) {
            const RemarksStore::TextField field = texts.at(i).field;
            const char *column = texts.at(i).column;
            table.insert(table.size() - 2,
                         Road{textRoadNames().at(i).constData(), "UWAGI", "", printTextCaption(i),
                              false, "",
                              [column](bool deskA, int round, int) {
                                  return QStringLiteral("%1 %2 %3")
                                          .arg(QLatin1String(column))
                                          .arg(deskA ? QLatin1Char('A') : QLatin1Char('B'))
                                          .arg(round);
                              },
                              [field](Desk &desk, int, const QString &value,
                                      const std::function<void()> &m) {
                                  return printText(desk, field, value, m);
                              },
                              [column](int) { return storedPrintText(column); },
                              {}, [] { return true; }});
        }
        return table;
    }();
    return list;
}

// The roads the catalogue of writers names.
QSet<QString> cataloguedRoads()
{
    QSet<QString> named;
    for (const Writer &writer : writers()) {
        for (const QString &road : writer.roads)
            named.insert(road);
    }
    return named;
}

// The rounds of every road the catalogue names, in the table's order (a
// record's removal last).
QList<Round> rounds()
{
    const QSet<QString> named = cataloguedRoads();
    QList<Round> list;
    for (int index = 0; index < roads().size(); ++index) {
        const Road &road = roads().at(index);
        if (!named.contains(QLatin1String(road.name)))
            continue;
        for (Order order : {Order::AtOnce, Order::MineFirst}) {
            if (road.twoFields)
                list.append({index, Case::OtherFields, order});
            if (road.sameField)
                list.append({index, Case::SameField, order});
        }
        if (road.sameField)
            list.append({index, Case::SameField, Order::TheirsFirst});
        if (road.flag)
            list.append({index, Case::Flagged, Order::MineFirst});
        if (road.remove)
            list.append({index, Case::Removed, Order::MineFirst});
    }
    return list;
}

// A round's value of the change a desk makes again after it was told.
constexpr int againRound = 1000;

int rowsOf(const char *table)
{
    QSqlQuery query(DbContext::main().database());
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
        || !query.next())
        return -1;
    return query.value(0).toInt();
}

const char *const roadsWriter = "SharedRecordRoadWriter.ChangesEveryRoad";

} // namespace

class SharedRecordRoadsTest : public ServerDeskTest
{
protected:
    Desk desk()
    {
        return {&env.presenter(),
                [this](const char *name) {
                    return form->findChild<QAbstractButton *>(QLatin1String(name));
                },
                colors, configuration.get(), form.get(), env.path(QString())};
    }
};

// Desk B of the table: reads a round's record once desk A has read it, then
// saves when told (or, in the removed case, removes it through its own road),
// and says whether it stored the change and which boxes came.
TEST(SharedRecordRoadWriter, ChangesEveryRoad)
{
    const WriterOrder order = WriterDesk::order();
    if (order.bills == 0)
        GTEST_SKIP() << "a writer desk of the server tests; they start it themselves";
    class Writer : public WriterDesk
    {
    protected:
        void work(const WriterOrder &order) override
        {
            connectThroughWindow(order.server, order.path, order.password);
            const QList<Round> table = rounds();
            for (int n = 0; n < table.size() && !HasFatalFailure(); ++n) {
                const Round &round = table.at(n);
                const Road &road = roads().at(round.road);
                ASSERT_TRUE(waitForFile(roundFile(order.folder, "a-read", n)));
                env.presenter().clear();
                bool stored = false;
                Desk me{&env.presenter(),
                        [this](const char *name) {
                            return form->findChild<QAbstractButton *>(QLatin1String(name));
                        },
                        colors, configuration.get(), form.get(), order.folder};
                if (round.kind == Case::Removed || round.kind == Case::Flagged) {
                    stored = round.kind == Case::Removed ? road.remove(me) : road.flag(me);
                    ASSERT_TRUE(writeFile(roundFile(order.folder, "b-read", n),
                                          QStringLiteral("1")));
                    ASSERT_TRUE(waitForFile(roundFile(order.folder, "go", n)));
                } else {
                    const int field = round.kind == Case::SameField ? 0 : 1;
                    stored = road.change(me, field, road.value(false, n, field), [&] {
                        ASSERT_TRUE(writeFile(roundFile(order.folder, "b-read", n),
                                              QStringLiteral("1")));
                        ASSERT_TRUE(waitForFile(roundFile(order.folder, "go", n)));
                    });
                }
                ASSERT_TRUE(writeFile(roundFile(order.folder, "b-done", n),
                                      (stored ? QStringLiteral("saved")
                                              : QStringLiteral("refused"))
                                              + QLatin1Char('\x1f')
                                              + boxTexts().join(QLatin1Char('\x1f'))));
            }
        }
    } writer;
    writer.serve(order);
}

TEST_F(SharedRecordRoadsTest, TwoDesksOnEveryRoadKeepBothFieldsTellTheSameOneAndARemovedRecord)
{
    // Every catalogued writer that a road goes through is in the table, and
    // every road of the table goes through a catalogued writer.
    QStringList tableRoads;
    for (const Road &road : roads())
        tableRoads.append(QLatin1String(road.name));
    for (const Writer &writer : writers()) {
        for (const QString &road : writer.roads)
            EXPECT_TRUE(tableRoads.contains(road)) << writer.file << ": " << road.toStdString();
    }
    for (const QString &road : tableRoads)
        EXPECT_TRUE(cataloguedRoads().contains(road)) << road.toStdString();
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());

    // The records of the roads, stored through the program's own saves; the
    // schemes the desks pick, one pair a round.
    Desk me = desk();
    const QList<Round> table = rounds();
    for (int n = 0; n < table.size(); ++n) {
        for (bool deskA : {true, false}) {
            Numeration scheme(schemeOf(deskA, n), QStringLiteral("#N/#MM/#YYYY"));
            ASSERT_TRUE(scheme.save());
        }
        if (table.at(n).order == Order::TheirsFirst) {
            Numeration again(schemeOf(true, n + againRound), QStringLiteral("#N/#MM/#YYYY"));
            ASSERT_TRUE(again.save());
        }
    }
    ASSERT_TRUE(Numeration(QStringLiteral("wolna"), QStringLiteral("#N/#YYYY")).save());
    for (const char *ident : {"DRUGA", "TRZECIA", "CZWARTA"}) {
        VendorBuilder builder;
        builder.ident = QLatin1String(ident);
        std::unique_ptr<Vendor, void (*)(Vendor *)> seller(builder.build(),
                                                           [](Vendor *v) { v->release(); });
        ASSERT_TRUE(seller->save(2, Vendor()));
    }
    Purchaser purchaser(QStringLiteral("NOWY"), QString(), Address(), IdentityCard(), QString(),
                        QStringLiteral("Nowy"), QString(), QString(), QString(), QString(),
                        QString(), QString(), 0, QString(), QString(), QString(), QString(),
                        QString(), QString(), QString(), QString(), QString(), QString(),
                        QString(), QString(), QString(), QString(), QString());
    ASSERT_TRUE(purchaser.save(2, Purchaser()));
    for (const char *ident : {"NOTA", "UKRYTY"}) {
        const QString name = QString::fromLatin1(ident);
        Purchaser other(name, QString(), Address(), IdentityCard(), QString(), name, QString(),
                        QString(), QString(), QString(), QString(), QString(), 0, QString(), QString(), QString(), QString(),
                        QString(), QString(), QString(), QString(), QString(), QString(),
                        QString(), QString(), QString(), QString(), QString());
        ASSERT_TRUE(other.save(2, Purchaser()));
    }
    for (const char *ident : {"USLUGA", "NOTOWANY"}) {
        ASSERT_TRUE(storeService(QLatin1String(ident)));
    }
    Bank bank(QStringLiteral("K9"), QStringLiteral("PKO"), QStringLiteral("111"), QString(),
              QString(), QString());
    ASSERT_TRUE(bank.save(Bank()));
    std::unique_ptr<Group> group(createGroup(PurchaserGroups, QStringLiteral("STALI"),
                                             QStringLiteral("stali"), QString()));
    std::unique_ptr<Group> none(createEmptyGroup(PurchaserGroups));
    ASSERT_TRUE(group->save(*none));
    // A first remarks picture, stored through this desk's tab before the other
    // desk starts (and reads it).
    ASSERT_TRUE(remarksPicture(me, QStringLiteral("#000000"), [] {}))
            << boxTexts().join('|').toStdString();
    ASSERT_EQ(env.presenter().count(), 0) << boxTexts().join('|').toStdString();

    // A stored bill with a remarks text and an additional text of its own, for
    // "Popraw dokument" after a clash of those texts.
    if (QAbstractButton *text = me.button("btnUwagiTekst"); text && text->isEnabled())
        text->click();
    find<QPlainTextEdit>("edtWystawUwagi")->setPlainText(QStringLiteral("uwagi rachunku"));
    find<QCheckBox>("chkDodatkowy")->setChecked(true);
    find<QPlainTextEdit>("ED_Tekst")->setPlainText(QStringLiteral("tekst rachunku"));
    env.presenter().clear();
    saveBill(QStringLiteral("R"));
    ASSERT_EQ(env.presenter().count(), 0) << boxTexts().join('|').toStdString();
    QString storedBill;
    {
        QSqlQuery query(DbContext::main().database());
        ASSERT_TRUE(query.exec(QStringLiteral(
                "SELECT NR_FAKTURY, UWAGI, DODATKOWYTEKST FROM FAKTURY")));
        ASSERT_TRUE(query.next()) << "no bill stored";
        storedBill = query.value(0).toString();
        ASSERT_EQ(query.value(1).toString(), QStringLiteral("uwagi rachunku"));
        ASSERT_EQ(query.value(2).toString(), QStringLiteral("tekst rachunku"));
    }
    press("btnNowa");

    const QString folder = env.path(QString());
    Writers deskB = startWriters({order("B", int(table.size()))}, roadsWriter);
    for (int n = 0; n < table.size() && !HasFatalFailure(); ++n) {
        const Round &round = table.at(n);
        const Road &road = roads().at(round.road);
        static const char *const kinds[] = {"other fields", "same field", "flagged",
                                            "removed"};
        static const char *const orders[] = {"at once", "this desk first",
                                             "the other desk first"};
        SCOPED_TRACE(QStringLiteral("%1, %2, %3")
                             .arg(QLatin1String(road.name), QLatin1String(kinds[int(round.kind)]),
                                  QLatin1String(orders[int(round.order)]))
                             .toStdString());
        if (QLatin1String(road.name) == QLatin1String(tabSchemeRoad) && !onlyBill().isEmpty()) {
            // The bill of "Popraw dokument" goes through the register's "Usuń
            // pozycję" before the tab's seller is removed (a seller that a
            // document names is only hidden).
            showPage(PageFaktury);
            auto *grid = find<RegisterGrid>("dbgrdFaktury0");
            auto *bills = static_cast<RegisterModel *>(grid->model());
            const int row = bills->locate(QStringLiteral("NR_FAKTURY"), storedBill);
            ASSERT_GE(row, 0);
            clickRow(grid, row);
            QToolButton *remove = nullptr;
            for (QWidget *up = grid->parentWidget(); up && !remove; up = up->parentWidget()) {
                for (QToolButton *button : up->findChildren<QToolButton *>()) {
                    if (button->objectName().endsWith(QLatin1String("Delete"))
                        && button->isVisible())
                        remove = button;
                }
            }
            ASSERT_NE(remove, nullptr);
            for (int question = 0; question < 3; ++question)
                env.presenter().queueAnswer(MessageAnswer::Yes);
            QTest::mouseClick(remove, Qt::LeftButton);
            env.presenter().clear();
            ASSERT_EQ(rowsOf("FAKTURY"), 0);
            storedBill.clear();
        }
        env.presenter().clear();
        const int rowsBefore = rowsOf(road.table);
        const QString mine = road.value(true, n, 0);
        bool stored = road.change(me, 0, mine, [&] {
            ASSERT_TRUE(writeFile(roundFile(folder, "a-read", n), QStringLiteral("1")));
            ASSERT_TRUE(waitForFile(roundFile(folder, "b-read", n)));
            if (round.order != Order::MineFirst) {
                ASSERT_TRUE(writeFile(roundFile(folder, "go", n), QStringLiteral("1")));
            }
            if (round.order == Order::TheirsFirst) {
                ASSERT_TRUE(waitForFile(roundFile(folder, "b-done", n)));
            }
        });
        if (round.order == Order::MineFirst) {
            ASSERT_TRUE(writeFile(roundFile(folder, "go", n), QStringLiteral("1")));
        }
        const QStringList myBoxes = boxTexts();
        const QString done = roundFile(folder, "b-done", n);
        ASSERT_TRUE(waitForFile(done));
        QFile report(done);
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        QStringList theirBoxes = QString::fromUtf8(report.readAll()).split(QLatin1Char('\x1f'));
        const bool theyStored = theirBoxes.takeFirst() == QStringLiteral("saved");
        theirBoxes.removeAll(QString());

        switch (round.kind) {
        case Case::Flagged:
            // Flagged removed at the other desk: told as removed, nothing
            // written, no version row.
            EXPECT_TRUE(theyStored) << theirBoxes.join('|').toStdString();
            EXPECT_FALSE(stored);
            EXPECT_EQ(myBoxes, QStringList{QString::fromUtf8(road.missing)})
                    << myBoxes.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(road.exists());
            EXPECT_NE(road.stored(0).toStdString(), mine.toStdString());
            EXPECT_EQ(rowsOf(road.table), rowsBefore);
            break;
        case Case::Removed:
            // Removed at the other desk: told in the kind's words, nothing written.
            EXPECT_TRUE(theyStored) << theirBoxes.join('|').toStdString();
            EXPECT_FALSE(stored);
            EXPECT_EQ(myBoxes, QStringList{QString::fromUtf8(road.missing)})
                    << myBoxes.join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(road.exists());
            EXPECT_EQ(rowsOf(road.table), rowsBefore - 1);
            break;
        case Case::OtherFields:
            // Both changes end in the row, nobody told anything.
            EXPECT_TRUE(stored) << myBoxes.join('|').toStdString();
            EXPECT_TRUE(theyStored) << theirBoxes.join('|').toStdString();
            EXPECT_EQ(road.stored(0).toStdString(), mine.toStdString());
            EXPECT_EQ(road.stored(1).toStdString(), road.value(false, n, 1).toStdString());
            EXPECT_TRUE(myBoxes.isEmpty()) << myBoxes.join('|').toStdString();
            EXPECT_TRUE(theirBoxes.isEmpty()) << theirBoxes.join('|').toStdString();
            break;
        case Case::SameField: {
            // One change kept, the other desk told the field by its caption.
            EXPECT_NE(stored, theyStored) << myBoxes.join('|').toStdString() << " / "
                                          << theirBoxes.join('|').toStdString();
            if (stored == theyStored)
                break;
            if (round.order != Order::AtOnce) {
                EXPECT_EQ(stored, round.order == Order::MineFirst);
            }
            EXPECT_EQ(road.stored(0).toStdString(),
                      (stored ? mine : road.value(false, n, 0)).toStdString());
            const QStringList &kept = stored ? myBoxes : theirBoxes;
            const QStringList &told = stored ? theirBoxes : myBoxes;
            EXPECT_TRUE(kept.isEmpty()) << kept.join('|').toStdString();
            EXPECT_EQ(told.size(), 1) << told.join('|').toStdString();
            if (told.isEmpty())
                break;
            EXPECT_TRUE(told.first().contains(QStringLiteral("zmienione na innym stanowisku")))
                    << told.first().toStdString();
            EXPECT_TRUE(told.first().contains(QString::fromUtf8(road.caption)))
                    << told.first().toStdString();
            const int text = textRoadNames().indexOf(QByteArray(road.name));
            const RemarksStore::TextField textField =
                    text < 0 ? RemarksStore::Footer : RemarksStore::guardedTexts().at(text).field;
            if (round.order == Order::TheirsFirst && text >= 0
                && textField != RemarksStore::Footer) {
                // Told once, "Popraw dokument" of a bill with that text shows
                // the bill's text; a change of it is the bill's, and the shared
                // text stays what this desk has seen stored.
                SCOPED_TRACE("\"Popraw dokument\"");
                env.presenter().clear();
                showPage(PageFaktury);
                auto *grid = find<RegisterGrid>("dbgrdFaktury0");
                auto *bills = static_cast<RegisterModel *>(grid->model());
                const int row = bills->locate(QStringLiteral("NR_FAKTURY"), storedBill);
                ASSERT_GE(row, 0);
                clickRow(grid, row);
                clickTool("btnWczytajFakture");
                ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
                QPlainTextEdit *box = printTextBox(me, textField);
                EXPECT_EQ(box->toPlainText(), textField == RemarksStore::Remarks
                                                      ? QStringLiteral("uwagi rachunku")
                                                      : QStringLiteral("tekst rachunku"));
                const QString corrected = QStringLiteral("poprawione %1").arg(n);
                const QString shared = road.stored(0);
                EXPECT_TRUE(printText(me, textField, corrected, [] {}))
                        << boxTexts().join('|').toStdString();
                EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();
                EXPECT_EQ(box->toPlainText(), corrected);
                EXPECT_EQ(road.stored(0).toStdString(), shared.toStdString());
                press("btnNowa");
            }
            if (round.order == Order::TheirsFirst) {
                // Told once, this desk has seen what is stored: its next
                // change is taken.
                env.presenter().clear();
                const QString again = road.value(true, n + againRound, 0);
                EXPECT_TRUE(road.change(me, 0, again, [] {}))
                        << boxTexts().join('|').toStdString();
                EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();
                EXPECT_EQ(road.stored(0).toStdString(), again.toStdString());
            }
            break;
        }
        }
    }
    QString output;
    ASSERT_TRUE(waitForWriters(deskB, &output)) << output.toStdString();
}
