// The goods lists: register, search, pickers, removal, groups of new goods and
// the references that follow a changed identifier.
#include "towar.h"

#include "choicelist.h"
#include "group.h"
#include "liststatements.h"
#include "recordremoval.h"

#include <database/listquery.h>
#include <database/tformdatabase.h>
#include <frame/logging.h>
#include <frame/notices.h>
#include <frame/startuperrorstate.h>

#include <QSqlQuery>

using ListStatements::containing;
using ListStatements::textParameter;

namespace {

// The trailing space separates this prefix from the operation name that logFailure puts after it.
const QString source = QStringLiteral("BrindelCode\\class\\classTowar ");

// The values are passed straight to showNotice, so changing a number changes which notice the user
// sees.
enum Notice : unsigned { DeleteFailed = 14, NotFound = 68, InPackage = 69 };

QString defaultSortClause()
{
    return QStringLiteral("lower(IDENT)");
}

// One order for the whole program, written by setSortColumn and read by registerStatement. It
// holds finished SQL text, not a column name, because it is pasted after ORDER BY.
QString s_sortClause = defaultSortClause();

void logFailure(const char *operation, const QString &text)
{
    getLogging().error(source + QLatin1String(operation) + QLatin1Char(' ') + text);
}

QString allGoods()
{
    return getGroupSettings(GoodsGroups)->allLabel();
}

bool isAllOrEmpty(const QString &group)
{
    return group.isEmpty() || group == allGoods();
}

// Null when there is no form database module.
ListQuery *goodsList()
{
    TFormDatabase *module = formDatabase();
    return module ? module->L_Towary() : nullptr;
}

// The member is added only when the group loads. The group object belongs to this function, so it
// is deleted whether or not either step worked.
bool addToGroup(const QString &group, const QString &ident, const DbContext &context)
{
    Group *goodsGroup = createEmptyGroup(GoodsGroups, context);
    const bool added = goodsGroup->load(group, true) && goodsGroup->addMember(ident);
    delete goodsGroup;
    return added;
}

} // namespace

void towar::setSortColumn(const QString &column)
{
    // Only the register's own columns are ever put into ORDER BY.
    static const QStringList plain = {
        QStringLiteral("IDENT"), QStringLiteral("MAGAZYN"), QStringLiteral("JM"),
        QStringLiteral("NETTO"), QStringLiteral("BRUTTO"),  QStringLiteral("KLASA"),
        QStringLiteral("PKWIU"), QStringLiteral("MINIMUM"), QStringLiteral("NOTATKA"),
        QStringLiteral("USUNIETY"), QStringLiteral("KOD")};
    // An empty name orders by NOTATKA, while an unknown one falls back to lower(IDENT). The
    // comparison minds letter case: "IDENT" gives the plain column, and "ident" is unknown and
    // gives the default.
    if (column.isEmpty())
        s_sortClause = QStringLiteral("NOTATKA");
    else if (column == QLatin1String("NAZWA") || column == QLatin1String("OPIS"))
        s_sortClause = QStringLiteral("lower(") + column + QLatin1Char(')');
    else if (column == QLatin1String("VAT"))
        // Shorter rate texts first, so "5" comes before "23" and "zw." last.
        s_sortClause = QStringLiteral("char_length(VAT), VAT");
    else if (plain.contains(column))
        s_sortClause = column;
    else
        s_sortClause = defaultSortClause();
}

// Returns the SQL clause rather than the name given to setSortColumn: after "VAT" it is
// "char_length(VAT), VAT". Handing that text back to setSortColumn would select the default order.
QString towar::getSortColumn()
{
    return s_sortClause;
}

QString towar::searchCondition(const QString &phrase, QVariantList &values)
{
    if (phrase.isEmpty())
        return QString();
    const QString upperLike = QStringLiteral(") LIKE UPPER(") + textParameter()
                              + QLatin1Char(')');
    // One value for each of the five LIKE tests below. A column added to or taken from the
    // condition must change this count too, or the values no longer match the parameters.
    for (int i = 0; i < 5; ++i)
        values << containing(phrase);
    // The outer brackets keep the ORs together, since callers join this text to other conditions
    // with AND. Columns carry the table name because the register may join GRUPY_TOWARY.
    return QStringLiteral(" (UPPER(TOWARY.IDENT") + upperLike
           + QStringLiteral(" OR UPPER(TOWARY.NAZWA") + upperLike
           + QStringLiteral(" OR UPPER(TOWARY.PKWIU") + upperLike
           + QStringLiteral(" OR UPPER(TOWARY.OPIS") + upperLike
           + QStringLiteral(" OR UPPER(TOWARY.KOD") + upperLike + QStringLiteral(") ");
}

// Values are appended in the order their parameters stand in the text: the group first, then the
// phrase. With a group filter and the phrase "ab", six values are bound: the group and five times
// the search pattern.
QString towar::registerStatement(const QString &phrase, QVariantList &values)
{
    QString sql = QStringLiteral("SELECT IDENT, NAZWA, MAGAZYN, JM, NETTO, VAT, BRUTTO, KLASA, "
                                 "PKWIU, OPIS, MINIMUM, NOTATKA, USUNIETY FROM TOWARY");
    // Without a group the search condition opens a WHERE clause. With one it continues the ON
    // clause of the join, hence the change to AND below.
    QString connector = QStringLiteral(" WHERE ");
    const QString filter = getGroupFilter();
    if (filter != allGoods()) {
        sql += QStringLiteral(" INNER JOIN GRUPY_TOWARY ON GRUPY_TOWARY.ID_GRUPY = ")
               + textParameter() + QStringLiteral(" AND TOWARY.IDENT = GRUPY_TOWARY.ID_TOWARU ");
        values << filter;
        connector = QStringLiteral(" AND ");
    }
    const QString condition = searchCondition(phrase, values);
    if (!condition.isEmpty())
        sql += connector + condition;
    return sql + QStringLiteral(" ORDER BY ") + s_sortClause;
}

int towar::sort(const QString &phrase)
{
    // The register's columns without join, condition or order, so it needs no bound values. Keep
    // its columns the same as those in registerStatement, as both statements serve the same list.
    const QString bare = QStringLiteral("SELECT IDENT, NAZWA, MAGAZYN, JM, NETTO, VAT, BRUTTO, "
                                        "KLASA, PKWIU, OPIS, MINIMUM, NOTATKA, USUNIETY "
                                        "FROM TOWARY");
    QVariantList values;
    const QString sql = registerStatement(phrase, values);
    bool first = true;
    // The callback logs the first failure under one label and later ones under another. It refers
    // to a local variable, so it may only be called while reopen runs.
    return ListStatements::reopen(goodsList(), sql, values, bare,
                                  [&first](const QString &error) {
                                      logFailure(first ? "towar::sort 473" : "towar::sort 483",
                                                 error);
                                      first = false;
                                  });
}

// Returns 0 for a missing list, a failed statement and a search without hits alike; only the first
// two are logged. On success the first row becomes current.
int towar::find(ListQuery *dataset, const QString &phrase)
{
    if (!dataset) {
        logFailure("towar::find 567", QStringLiteral("no list"));
        return 0;
    }
    dataset->close();
    dataset->setStatement(QString());
    // The columns stand in another order than in registerStatement (JM is third here, MAGAZYN
    // there), so a reader of both must go by name, not position.
    QString sql = QStringLiteral("SELECT IDENT, NAZWA, JM, NETTO, VAT, BRUTTO, PKWIU, OPIS, "
                                 "KLASA, MAGAZYN, MINIMUM, NOTATKA, USUNIETY FROM TOWARY");
    QVariantList values;
    // An empty phrase lists all goods, marked as deleted or not, in no stated order. The phrase is
    // known to be filled inside this branch, so the AND is always followed by a condition.
    if (!phrase.isEmpty()) {
        sql += QStringLiteral(" WHERE USUNIETY = 0 AND") + searchCondition(phrase, values)
               + QStringLiteral(" ORDER BY lower(IDENT)");
    }
    dataset->setStatement(sql, values);
    if (!dataset->open()) {
        logFailure("towar::find 567", dataset->errorText());
        return 0;
    }
    // All rows are fetched before counting, so that the count returned covers the whole result.
    dataset->fetchAll();
    const int rows = dataset->rowCount();
    dataset->setCurrentRow(rows > 0 ? 0 : -1);
    return rows;
}

bool towar::remove(ListQuery *dataset, const DbContext &context)
{
    // Without a list or a current row, empty values go to removeChosen, which refuses them and
    // shows the notice. The code after that call therefore runs only with a real list.
    const int row = dataset ? dataset->currentRow() : -1;
    if (!removeChosen(row >= 0 ? RowValues::of(dataset->record(row)) : RowValues(), context))
        return false;
    dataset->refresh();
    // The cursor stays at the same position, or moves to the new last row. Removing row 4 of rows
    // 0 to 4 leaves four rows, and qMin(4, 3) gives 3; removing the only row gives -1, no current
    // row.
    dataset->setCurrentRow(qMin(row, dataset->rowCount() - 1));
    return true;
}

// Sets up a RecordRemoval with the goods' own check, side deletion, notices and log, then runs it.
// The callbacks hold their own copy of the identifier and work on the context handed to them, not
// on the caller's.
bool towar::removeChosen(const RowValues &chosen, const DbContext &context)
{
    const QString ident = chosen.value(QStringLiteral("IDENT")).toString();
    if (ident.isEmpty()) {
        logFailure("towar::remove 417", QStringLiteral("no goods are chosen"));
        showNotice(DeleteFailed);
        return false;
    }
    RecordRemoval removal(QStringLiteral("TOWARY"), QStringLiteral("IDENT"), ident, chosen,
                          QStringLiteral("towaru"));
    removal.tellMissing = [] { showNotice(NotFound); };
    // A package that holds the goods, looked for with their row locked: a
    // package saved at another desk now locks the row too.
    removal.check = [ident](const DbContext &joined, QString *) {
        // isInPackage also answers true when the look-up fails, so goods are kept whenever it is
        // uncertain that no package holds them.
        return isInPackage(ident, joined) ? RecordRemoval::Verdict::Keep
                                          : RecordRemoval::Verdict::Delete;
    };
    removal.tellKept = [] { showNotice(InPackage); };
    // Document lines keep their own texts and prices: goods are deleted for
    // real, together with their group links.
    removal.alongside = [ident](const DbContext &joined, QString *error) {
        return joined.exec(QStringLiteral("DELETE FROM GRUPY_TOWARY WHERE ID_TOWARU = ?"),
                           {ident}, error);
    };
    removal.tellFailed = [] { showNotice(DeleteFailed); };
    removal.log = [](const QString &text) { logFailure("towar::remove 417", text); };
    // Kept, missing and failed removals all come back as false; the callbacks above have told them
    // apart for the user.
    return removal.remove(context) == RecordRemoval::Outcome::Deleted;
}

// Refills the combo and then restores its choice. When onlySingle is set the group is ignored. A
// failed query is logged and leaves just the empty entry.
void towar::fillComboBox(IChoiceList &combo, const QString &group, bool onlySingle,
                         const DbContext &context)
{
    if (!isDatabaseUsable())
        return;
    // Read before clear(), which would lose the text that is looked up again at the end.
    const QString remembered = combo.text();
    combo.clear();
    combo.addItem(QString());
    QString sql;
    QVariantList values;
    if (onlySingle) {
        sql = QStringLiteral("SELECT IDENT FROM TOWARY WHERE USUNIETY = 0 AND ZESTAW = 1 "
                             "ORDER BY LOWER(IDENT)");
    } else if (isAllOrEmpty(group)) {
        sql = QStringLiteral("SELECT IDENT FROM TOWARY WHERE USUNIETY = 0 ORDER BY LOWER(IDENT)");
    } else {
        sql = QStringLiteral("SELECT GRUPY_TOWARY.ID_TOWARU AS IDENT FROM GRUPY_TOWARY "
                             "INNER JOIN TOWARY ON GRUPY_TOWARY.ID_TOWARU = TOWARY.IDENT "
                             "WHERE GRUPY_TOWARY.ID_GRUPY = ")
              + textParameter()
              + QStringLiteral(" AND USUNIETY = 0 ORDER BY LOWER(TOWARY.IDENT)");
        values << group;
    }
    QSqlQuery query;
    QString error;
    if (context.exec(query, sql, values, &error)) {
        while (query.next()) {
            const QString ident = query.value(0).toString();
            // Blank identifiers are skipped; the one empty entry was already added at the top.
            if (!ident.trimmed().isEmpty())
                combo.addItem(ident);
        }
    } else {
        logFailure("towar::fillComboBox", error);
    }
    // The default goods are chosen only when the combo held no text before, so a refill does not
    // replace the user's choice.
    if (remembered.isEmpty()) {
        if (!getDefault().isEmpty())
            combo.setCurrentIndex(combo.findText(getDefault()));
    } else {
        combo.setCurrentIndex(combo.findText(remembered));
    }
}

// Offers the same entries in two ways: the source reads them in pieces, the function reads them
// all through fillComboBox. Both must select the same rows, so a change to one condition belongs
// in the other as well.
LazyIdentList towar::identList(const QString &group, const DbContext &context)
{
    std::shared_ptr<const IdentSource> source;
    if (isAllOrEmpty(group)) {
        source = std::make_shared<IdentSource>(context, QStringLiteral("IDENT"),
                                               QStringLiteral("FROM TOWARY WHERE USUNIETY = 0"),
                                               QVariantList());
    } else {
        source = std::make_shared<IdentSource>(
            context, QStringLiteral("TOWARY.IDENT"),
            QStringLiteral("FROM GRUPY_TOWARY INNER JOIN TOWARY "
                           "ON GRUPY_TOWARY.ID_TOWARU = TOWARY.IDENT "
                           "WHERE TOWARY.USUNIETY = 0 AND GRUPY_TOWARY.ID_GRUPY = ")
                + textParameter(),
            QVariantList{group});
    }
    // The single empty text is the lead, matching the empty entry fillComboBox puts first. Context
    // and group are captured by value because the function may run long after this call has
    // returned.
    return LazyIdentList({QString()}, std::move(source), [context, group]() -> QStringList {
        if (!context.isOpen())
            return {};
        StringChoiceList list;
        fillComboBox(list, group, false, context);
        return list.items();
    });
}

// Unlike fillComboBox it adds no empty entry and orders by IDENT as stored, without lowering the
// letters. When the database is not usable, items keeps its old content.
void towar::fillListBox(QStringList &items, const QString &group, const DbContext &context)
{
    if (!isDatabaseUsable())
        return;
    QString sql;
    QVariantList values;
    if (isAllOrEmpty(group)) {
        sql = QStringLiteral("SELECT IDENT FROM TOWARY WHERE USUNIETY = 0 ORDER BY IDENT");
    } else {
        sql = QStringLiteral("SELECT GRUPY_TOWARY.ID_TOWARU AS IDENT FROM GRUPY_TOWARY "
                             "INNER JOIN TOWARY ON GRUPY_TOWARY.ID_TOWARU = TOWARY.IDENT "
                             "WHERE GRUPY_TOWARY.ID_GRUPY = ")
              + textParameter()
              + QStringLiteral(" AND TOWARY.USUNIETY = 0 ORDER BY TOWARY.IDENT");
        values << group;
    }
    QString error;
    items = ListStatements::identifiers(context, sql, values, &error);
    if (!error.isEmpty())
        logFailure("towar::fillListBox", error);
}

bool towar::addToGroups(const towar &goods, const QString &groupFilter,
                        const DbContext &context)
{
    // Single goods need no link when the filter is the label for all goods, which is not a stored
    // group. For a package the filter plays no part.
    if (goods.getPackageCount() < 2)
        return groupFilter == allGoods() || addToGroup(groupFilter, goods.getIdent(), context);
    // A package joins every group of the goods it contains.
    QString error;
    const QStringList groups = ListStatements::identifiers(
        context,
        QStringLiteral("SELECT DISTINCT ID_GRUPY FROM GRUPY_TOWARY WHERE ID_TOWARU = ?"),
        {goods.getPackageContent()}, &error);
    if (!error.isEmpty()) {
        logFailure("towar::addToGroups", error);
        return false;
    }
    bool added = true;
    // addToGroup stands before the && so that it runs for every group even after a failure. If the
    // second of three fails, the third is still tried and the result is false. Without groups the
    // result is true.
    for (const QString &group : groups)
        added = addToGroup(group, goods.getIdent(), context) && added;
    return added;
}

// Runs on the caller's connection in two steps, the second skipped when the first fails. False can
// thus mean that the first update was already made, which the caller's transaction has to undo.
bool towar::renameReferences(const QString &newIdent, const QString &oldIdent,
                             const DbContext &context, QString *error)
{
    // Packages go on naming their contents, and the goods keep their groups.
    return context.exec(QStringLiteral("UPDATE TOWARY SET IDENT2 = ? WHERE IDENT2 = ?"),
                        {newIdent, oldIdent}, error)
           && Group::renameMember(*getGroupSettings(GoodsGroups), newIdent, oldIdent, context,
                                  error);
}
