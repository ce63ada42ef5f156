#include "resavefixture.h"

#include <database/mainschema.h>
#include <issuing/workflows/correctionworkflow.h>

#include <QDate>
#include <QSqlError>
#include <QMap>

#include <functional>
#include <optional>

namespace {

// One stored row, column by column, NULL told apart from an empty text.
using Row = QMap<QString, QString>;

// Every row a statement with one bound number finds.
QList<Row> readRows(const QSqlDatabase &db, const QString &sql, const QString &number)
{
    QSqlQuery query(db);
    query.prepare(sql);
    query.addBindValue(number);
    QList<Row> rows;
    if (!query.exec()) {
        rows.append({{QStringLiteral("<failed>"), sql}});
        return rows;
    }
    while (query.next()) {
        const QSqlRecord record = query.record();
        Row row;
        for (int i = 0; i < record.count(); ++i) {
            const QVariant value = record.value(i);
            row.insert(record.fieldName(i).toUpper(),
                       value.isNull() ? QStringLiteral("<NULL>")
                                      : QLatin1Char('\'') + value.toString() + QLatin1Char('\''));
        }
        rows.append(row);
    }
    return rows;
}

// A document as its tables hold it: the header row, then the lines by LP.
struct Stored
{
    QList<Row> header;
    QList<Row> lines;
};

// "header NETTO", "line 0 ILOSC" for every column whose value differs.
QStringList differing(const Stored &before, const Stored &after)
{
    QStringList changed;
    const auto compare = [&changed](const QList<Row> &was, const QList<Row> &is,
                                    const QString &what) {
        if (was.size() != is.size()) {
            changed.append(QStringLiteral("%1: %2 rows became %3")
                                   .arg(what)
                                   .arg(was.size())
                                   .arg(is.size()));
            return;
        }
        for (int row = 0; row < was.size(); ++row) {
            for (auto column = was.at(row).cbegin(); column != was.at(row).cend(); ++column) {
                const QString now = is.at(row).value(column.key(), QStringLiteral("<none>"));
                if (now != column.value()) {
                    changed.append(QStringLiteral("%1 %2 %3 (%4 -> %5)")
                                           .arg(what)
                                           .arg(row)
                                           .arg(column.key(), column.value(), now));
                }
            }
        }
    };
    compare(before.header, after.header, QStringLiteral("header"));
    compare(before.lines, after.lines, QStringLiteral("line"));
    return changed;
}

// The column a differing() entry names: "line 0 ILOSC (…)" → "line ILOSC".
QString placeOf(const QString &entry)
{
    const QStringList words = entry.split(QLatin1Char(' '));
    return words.value(0) + QLatin1Char(' ') + words.value(2);
}

// How the columns the tab's road leaves empty are filled.
enum class Fill {
    Values,  // each with a distinct value of its type
    Empties, // texts alternately '' and NULL, the other types with values
};

// A distinct value for a column of the given type: texts of its length,
// four-place amounts, whole numbers, dates, bytes.
QVariant generatedValue(const ColumnDefinition &column, int serial)
{
    switch (column.type) {
    case ColumnType::Varchar: {
        QString text = QStringLiteral("%1 %2").arg(QLatin1String(column.name)).arg(serial);
        if (text.size() > column.length)
            text = QString::number(serial % 100).right(column.length);
        return text;
    }
    case ColumnType::Numeric:
        return QVariant(1000.0 + serial + 0.1234);
    case ColumnType::Integer:
    case ColumnType::Smallint:
        return QVariant(serial + 3);
    case ColumnType::Bigint:
        return QVariant(qint64(9000000000LL + serial));
    case ColumnType::DoublePrecision:
        return QVariant(serial + 0.5);
    case ColumnType::Date:
        return QDate(2016, 1 + serial % 12, 1 + serial % 28);
    case ColumnType::Blob:
        return QByteArray("blob ") + QByteArray::number(serial);
    }
    return QVariant();
}

// The key columns of a document's rows: never filled.
bool isKeyColumn(const QString &column, const Storage &storage)
{
    return column == QLatin1String(storage.key) || column == QLatin1String("LP");
}

// The columns whose value names something else, with a value that does: the
// recipient is a purchaser of the register, the rate table a number the
// bank's tables give, an advance invoice that is not the last of its chain is
// not final. A column given no value here keeps what the road wrote where
// nothing else can stand: the exemption basis only stands beside a line
// exempt from VAT, the advance invoice and the correction before only in a
// chain of them.
std::optional<QVariant> meaningfulValue(const QString &column)
{
    if (column == QLatin1String("ID_ODBIORCY"))
        return QVariant(QStringLiteral("ACME"));
    if (column == QLatin1String("KURSZ"))
        return QVariant(QStringLiteral("020/A/NBP/2017"));
    if (column == QLatin1String("KONCOWA"))
        return QVariant(0);
    if (column == QLatin1String("PODSTAWA_ZWOLNIENIA") || column == QLatin1String("NR_POD")
        || column == QLatin1String("NR_KOREKTY_POPRZ"))
        return QVariant();
    return std::nullopt;
}

struct Made
{
    Storage storage;
    QString number;
    QString what;
};

class SchemaResaveTest : public ResaveTest, public ::testing::WithParamInterface<int>
{
protected:
    int startEdition() const override { return GetParam(); }

    Stored storedRows(const Storage &storage, const QString &number)
    {
        const QSqlDatabase db = data.module()->mainDatabase();
        return {readRows(db,
                         QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                 .arg(QLatin1String(storage.table), QLatin1String(storage.key)),
                         number),
                readRows(db,
                         QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY LP")
                                 .arg(QLatin1String(storage.linesTable),
                                      QLatin1String(storage.key)),
                         number)};
    }

    // Every column of the table (as the schema declares it) that the rows of
    // the number hold NULL in gets a generated value. The tab's roads cannot
    // put these in (the register's note, columns of other versions of the
    // program, the issue mark of goods issued): raw SQL is the only way to a
    // document that holds them.
    void fillEmptyColumns(const char *table, const Storage &storage, const QString &number,
                          Fill fill, int &serial)
    {
        const TableDefinition *definition = MainSchema::table(QLatin1String(table));
        ASSERT_NE(definition, nullptr) << table;
        QSqlDatabase db = data.module()->mainDatabase();
        const bool lines = QLatin1String(table) == QLatin1String(storage.linesTable);
        QSqlQuery rows(db);
        rows.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                             .arg(lines ? QStringLiteral("LP") : QLatin1String(storage.key),
                                  QLatin1String(table), QLatin1String(storage.key)));
        rows.addBindValue(number);
        ASSERT_TRUE(rows.exec()) << table;
        QVariantList keys;
        while (rows.next())
            keys.append(rows.value(0));
        ASSERT_FALSE(keys.isEmpty()) << table;
        int texts = 0;
        for (const ColumnDefinition &column : definition->columns) {
            const QString name = QLatin1String(column.name);
            if (isKeyColumn(name, storage))
                continue;
            for (const QVariant &key : keys) {
                QSqlQuery current(db);
                current.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4")
                                        .arg(name, QLatin1String(table),
                                             QLatin1String(storage.key),
                                             lines ? QStringLiteral(" AND LP = ?") : QString()));
                current.addBindValue(number);
                if (lines)
                    current.addBindValue(key);
                ASSERT_TRUE(current.exec() && current.next()) << table << " " << column.name;
                // A text the road left empty is filled as well, where values go.
                const bool emptyText = column.type == ColumnType::Varchar
                                       && !current.isNull(0)
                                       && current.value(0).toString().isEmpty();
                if (!current.isNull(0) && !(emptyText && fill == Fill::Values))
                    continue;
                QVariant value = generatedValue(column, ++serial);
                if (const std::optional<QVariant> meant = meaningfulValue(name)) {
                    if (!meant->isValid())
                        continue;
                    value = *meant;
                } else if (fill == Fill::Empties && column.type == ColumnType::Varchar) {
                    // '' beside NULL.
                    if (texts++ % 2 == 1)
                        continue;
                    value = QStringLiteral("");
                }
                QSqlQuery update(db);
                update.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?%4")
                                       .arg(QLatin1String(table), name, QLatin1String(storage.key),
                                            lines ? QStringLiteral(" AND LP = ?") : QString()));
                update.addBindValue(value);
                update.addBindValue(number);
                if (lines)
                    update.addBindValue(key);
                ASSERT_TRUE(update.exec()) << table << " " << column.name << " "
                                           << update.lastError().text().toStdString();
            }
        }
    }

    // The documents of the edition as its tab issues them, with the
    // additional text, a remark and a note of the register, then every column
    // left empty filled.
    QList<Made> makeDocuments(Fill fill)
    {
        const int edition = GetParam();
        QList<Made> made;
        struct Issue
        {
            QString kind;
            bool proForma;
        };
        QList<Issue> issues;
        for (const QString &kind : editionKinds(edition))
            issues.append({kind, false});
        issues.append({editionKinds(edition).first(), true});
        int serial = 0;
        for (const Issue &document : issues) {
            const QString what = QStringLiteral("\"%1\"%2")
                                         .arg(document.kind, document.proForma
                                                                     ? QStringLiteral(" pro forma")
                                                                     : QString());
            // "Dodatkowy tekst" ticked and typed: the road stores it.
            actions->setAdditionalTextEnabled(true);
            actions->setAdditionalText(QStringLiteral("Tekst B"));
            const QString number = issue(document.kind, document.proForma, false);
            EXPECT_FALSE(number.isEmpty()) << what.toStdString() << " " << told().toStdString();
            if (number.isEmpty())
                continue;
            made.append({storageOf(document.kind, document.proForma), number, what});
        }
        // A correction of an invoice or bill of its own, where the edition has
        // one: a corrected document is changed only by a further correction,
        // so it is not among those saved again.
        const QString first = editionKinds(edition).first();
        if (first == QLatin1String("faktura") || first == QLatin1String("rachunek")) {
            // The pro forma issued last leaves "pro-forma" ticked: unticked.
            tab->kindPanel().proformaClicked(false);
            const QString corrected = issue(first, false, false);
            EXPECT_FALSE(corrected.isEmpty()) << told().toStdString();
            CorrectionWorkflow corrections(*tab, *actions, *loader);
            std::unique_ptr<RegisterModel> model = registerOf(storageOf(first, false),
                                                              corrected);
            GridSelection grid(model.get());
            grid.select(0);
            if (corrections.startCorrection(grid)) {
                tab->editCell(0, positionColumnOf(QLatin1String("ILOSC")), QStringLiteral("5"));
                tab->confirmItems();
                const QString number = tab->header().number;
                if (actions->output(ActionSave))
                    made.append({correctionStorage, number, QStringLiteral("correction")});
                else
                    ADD_FAILURE() << "correction not saved: " << told().toStdString();
            } else {
                ADD_FAILURE() << "no correction started: " << told().toStdString();
            }
        }
        // The tab's own additional text unticked again, as on a desk that
        // prints none: a loaded document shows its own.
        actions->newDocument();
        actions->setAdditionalTextEnabled(false);
        actions->setAdditionalText(QString());
        for (const Made &document : made) {
            fillEmptyColumns(document.storage.table, document.storage, document.number, fill,
                             serial);
            fillEmptyColumns(document.storage.linesTable, document.storage, document.number,
                             fill, serial);
        }
        return made;
    }

    bool loadAgain(const Made &document)
    {
        if (document.storage.table == QLatin1String("FAKTURY_KORYG")) {
            CorrectionWorkflow corrections(*tab, *actions, *loader);
            return corrections.loadCorrection(document.number);
        }
        return load(document.storage, document.number);
    }

    const Storage correctionStorage{Road::Basic, "FAKTURY_KORYG", "NR_F_KORYG",
                                    "WYST_POZYCJE_KORYG"};
};

// One thing the user changes in a loaded document, the column it is stored
// in, and the columns computed from it that may change with it.
struct Change
{
    const char *name;
    std::function<void()> apply;
    const char *column;        // "header X" or "line X"
    QStringList computed;      // "header X" or "line X"
};

} // namespace

// Every kind the edition issues (a pro forma and a correction too), stored
// with every column of its header and lines filled (distinct values, or ''
// beside NULL), loaded again as the user loads it and saved unchanged: every
// column stays as stored, and nothing is told.
TEST_P(SchemaResaveTest, EveryColumnOfEveryKindIsKeptByAnUnchangedSave)
{
    const EditionConfiguration configuration(GetParam());
    openTab(GetParam());
    for (const Fill fill : {Fill::Values, Fill::Empties}) {
        const QList<Made> made = makeDocuments(fill);
        ASSERT_FALSE(made.isEmpty());
        for (const Made &document : made) {
            SCOPED_TRACE(QStringLiteral("%1 %2, %3")
                                 .arg(document.what, document.number,
                                      fill == Fill::Values ? QStringLiteral("values")
                                                           : QStringLiteral("'' and NULL"))
                                 .toStdString());
            env.presenter().clear();
            const Stored before = storedRows(document.storage, document.number);
            ASSERT_EQ(before.header.size(), 1);
            ASSERT_FALSE(before.lines.isEmpty());
            if (qEnvironmentVariableIsSet("RESAVE_DEBUG")) {
                for (const Row &r : before.header + before.lines) {
                    QStringList cells;
                    for (auto c = r.cbegin(); c != r.cend(); ++c)
                        cells << c.key() + "=" + c.value();
                    qWarning("%s", qPrintable(cells.join(" ")));
                }
            }
            ASSERT_TRUE(loadAgain(document)) << told().toStdString();
            ASSERT_EQ(tab->header().number, document.number);
            ASSERT_TRUE(actions->save(true)) << told().toStdString();
            EXPECT_EQ(differing(before, storedRows(document.storage, document.number))
                              .join(QStringLiteral("\n"))
                              .toStdString(),
                      "");
            EXPECT_EQ(told().toStdString(), "");
            actions->newDocument();
        }
    }
}

// The same documents, one thing changed per run: the column of that thing
// changes, and no other column but those computed from it.
TEST_P(SchemaResaveTest, AChangedSaveChangesOnlyWhatTheUserChangedAndItsComputedColumns)
{
    const EditionConfiguration configuration(GetParam());
    openTab(GetParam());
    const QStringList totals = {"header NETTO",       "header WARTOSCVAT", "header BRUTTO",
                                "header WPLACONO",    "header POZOSTALO",  "header ZAPLACONA",
                                "header SALDO",       "header WPLACONO_KP", "line NETTO",
                                "line KWOTAVAT",      "line BRUTTO"};
    const Change changes[] = {
        {"the quantity of the first line",
         [this] {
             tab->editCell(0, positionColumnOf(QLatin1String("ILOSC")), QStringLiteral("7"));
             tab->confirmItems();
         },
         "line ILOSC", totals},
        {"the name of the first line",
         [this] {
             tab->editCell(0, positionColumnOf(QLatin1String("NAZWA")),
                           QStringLiteral("Usługa po zmianie"));
             tab->confirmItems();
         },
         "line NAZWA", {}},
        {"the additional text",
         [this] { actions->setAdditionalText(QStringLiteral("Tekst C")); },
         "header DODATKOWYTEKST", {}},
    };
    const QList<Made> made = makeDocuments(Fill::Values);
    ASSERT_FALSE(made.isEmpty());
    for (const Made &document : made) {
        for (const Change &change : changes) {
            SCOPED_TRACE(QStringLiteral("%1 %2, %3")
                                 .arg(document.what, document.number,
                                      QLatin1String(change.name))
                                 .toStdString());
            const Stored before = storedRows(document.storage, document.number);
            // A header column the kind's table does not have.
            const QString column = QString::fromLatin1(change.column);
            if (column.startsWith(QLatin1String("header "))
                && !before.header.value(0).contains(column.mid(7)))
                continue;
            ASSERT_TRUE(loadAgain(document)) << told().toStdString();
            change.apply();
            ASSERT_TRUE(actions->save(true)) << told().toStdString();
            const QStringList changed =
                    differing(before, storedRows(document.storage, document.number));
            QStringList unexpected;
            bool changedItself = false;
            for (const QString &entry : changed) {
                const QString place = placeOf(entry);
                if (place == QLatin1String(change.column))
                    changedItself = true;
                else if (!change.computed.contains(place))
                    unexpected.append(entry);
            }
            EXPECT_TRUE(changedItself) << changed.join(QStringLiteral("\n")).toStdString();
            EXPECT_EQ(unexpected.join(QStringLiteral("\n")).toStdString(), "");
            actions->newDocument();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, SchemaResaveTest, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "Edition" + std::to_string(info.param);
                         });
