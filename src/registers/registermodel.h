#pragma once

#include "registercolumn.h"

#include <database/listquery.h>
#include <masterdata/rowvalues.h>

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DbContext;

// The rows of one register statement as a table model, read lazily.
//
// open() counts the rows of the statement and reads the rows of the first
// screen (the last rows, where a register opens, or the first ones) with the
// statement that also describes the columns; that cursor ends with them. A
// register given a statement of its last rows (setLastRowsStatement) counts
// and reads them with that one statement.
// Other rows are read in blocks of blockSize() when the grid asks for them,
// through one forward cursor that keeps reading while the grid scrolls down,
// and through a new cursor that starts a few blocks before the wanted one
// ("ROWS m TO n") when it jumps elsewhere. Only a bounded number of blocks
// stays in memory. Opening a register of 100,000 documents thus costs a COUNT
// and the SELECT of a screen's rows. Each jump to rows not held runs the
// statement again. A cursor left open by scrolling is ended when its
// connection is about to close (OpenCursors); the rows held stay.
//
// The statement is a plain SELECT without FIRST, SKIP or ROWS (it may end
// with ORDER BY); every value in it is a bound '?' parameter. The model's
// columns are the RegisterColumn list; each shows the result field of its
// name, so a register may change its statement and keep its columns.
//
// The model also keeps the register's current row, the cursor of the old
// data-aware lists: every move announces currentRowChanged(), on which the
// detail fields of the register are filled.
//
// With an update rule the model writes a few columns of rows and deletes
// rows by their key; each such write runs in one transaction and then the
// list is read again (registermodelwrites.cpp).
class RegisterModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Colour of a row's text, or an invalid colour for the default.
    using RowColor = std::function<QColor(const RegisterModel &model, int row)>;

    explicit RegisterModel(const QSqlDatabase &database, QObject *parent = nullptr);
    QSqlDatabase database() const { return m_database; }
    ~RegisterModel() override;

    void setColumns(const QList<RegisterColumn> &columns);
    const QList<RegisterColumn> &columns() const { return m_columns; }
    // The first column whose title equals caption exactly, or -1.
    int columnOfCaption(const QString &caption) const;

    // Replaces the statement; the list is not reopened. countSql, when given,
    // counts the same rows with the same values more cheaply (without the
    // sort of a DISTINCT or ORDER BY); otherwise the statement is counted as
    // a derived table.
    void setStatement(const QString &sql, const QVariantList &values = {},
                      const QString &countSql = QString());
    QString statement() const { return m_statement; }
    QVariantList statementValues() const { return m_values; }
    // The rows of the statement are counted by reading them, in one pass from
    // the top, instead of counting them first and reading the first screen
    // after: for a search, which as a rule finds few rows, the count would
    // test every row once more. Of a long result the last blocks stay held
    // (the first screen among them). setStatement() turns it off.
    void setCountedByReading(bool reading) { m_countedByReading = reading; }
    // A statement that reads the last rows of the statement, in its order,
    // as many as one more value bound after its values asks for, each with
    // the count of all the statement's rows in one more column after the
    // statement's own. A register that opens at its end then counts its rows
    // and reads its first screen, with a block's worth of rows above it, by
    // that one statement. setStatement() clears it.
    void setLastRowsStatement(const QString &sql) { m_lastRowsStatement = sql; }
    // For a list counted by reading: a statement that reads the row whose
    // keyField has the value bound to its one '?'. The read then keeps the
    // key of every row, and a block let go is read again row by row by its
    // keys, without running the statement anew (a search would test every
    // document again; a key is one look-up). A row gone since the read shows
    // empty. setStatement() clears it.
    void setRowsByKey(const QString &sql, const QString &keyField)
    {
        m_rowsByKeyStatement = sql;
        m_keyField = keyField;
    }

    void setUpdateRule(const ListQuery::UpdateRule &rule) { m_rule = rule; }
    const ListQuery::UpdateRule &updateRule() const { return m_rule; }
    // The field that identifies a row (the update rule's key column).
    QString keyField() const { return m_rule.keyColumn; }

    // Where the grid shows its first rows after opening: a register opens on
    // its last row, a list of names on its first.
    enum class FirstScreen { End, Top };
    // Counts the rows of the statement, reads the rows of the first screen
    // and resets the view; no row is current afterwards. False (with
    // errorText()) when the statement fails: the list is then empty.
    bool open(FirstScreen firstScreen = FirstScreen::End);
    void close();
    // Reads the statement again; the current row keeps its index (the last
    // row when the list became shorter) and is announced again.
    bool refresh();
    bool isOpen() const { return m_open; }
    QString errorText() const { return m_error; }

    // Field names of the statement's result, upper case as Firebird gives them.
    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &field) const;
    // The stored value of a field of a row; invalid for an unknown row or field.
    QVariant value(int row, const QString &field) const;
    // Every field of a row as the list read it (each name that comes once).
    RowValues chosenRow(int row) const;
    // The row whose field's text equals text exactly, or -1. The rows around
    // hintRow are looked at first; then the list is read from the top.
    int locate(const QString &field, const QString &text, int hintRow = -1);

    int currentRow() const { return m_currentRow; }
    // Makes row current (−1 for none) and announces it, also when it was
    // current already (a locate shows the found row once more).
    void setCurrentRow(int row);

    void setRowColor(RowColor color) { m_rowColor = std::move(color); }
    void setNoteIcon(const QIcon &icon) { m_noteIcon = icon; }
    // The column whose title is drawn bold (the sorted one), −1 for none.
    void setSortedColumn(int column);
    int sortedColumn() const { return m_sortedColumn; }

    // How the cell writes name a row's record to the user: its kind in the
    // genitive, how a row removed meanwhile is told (a message when not set),
    // and the column that flags a row removed while documents name it (empty
    // for none).
    struct RowRecord
    {
        QString whose = QStringLiteral("dokumentu");
        std::function<void()> tellMissing;
        QString deletedFlag;
    };
    void setRowRecord(const RowRecord &record) { m_record = record; }
    const RowRecord &rowRecord() const { return m_record; }

    // Sets an editable field of the rows in one transaction and reads the list
    // again; false, with nothing changed, when any write fails. The server is
    // asked first (a silence is told). Each row's field is written only where
    // the row still holds what the list read: a field that another desk
    // changed meanwhile is told by its caption, a row removed (or flagged
    // removed) meanwhile in the record's words, and the list is read again.
    // `read` holds, row by row, the field as the writer showed it where that
    // is not the list's value now (a window open over the list); a write is
    // checked against that.
    bool setValues(const QList<int> &rows, const QString &field,
                   const std::function<QVariant(const QVariant &old)> &newValue,
                   const QVariantList &read = {});
    bool setValue(int row, const QString &field, const QVariant &value);
    // Whether the last write that failed was told to the user already; a
    // write failure that was not is the caller's to tell.
    bool writeTold() const { return m_writeTold; }
    // After a write refused because another desk stored the field of the row
    // meanwhile: what it stored (invalid otherwise).
    QVariant storedMeanwhile() const { return m_storedMeanwhile; }
    // Deletes the rows by their keys in one transaction and reads the list
    // again; false, with every row kept, when any delete fails. The server is
    // asked first, and each row is deleted only where it still holds what the
    // list read (RecordRemoval): a silence, a row another desk changed or
    // removed meanwhile and a lost connection are told (writeTold()).
    bool deleteRows(const QList<int> &rows);

    // While suspended, cells of rows not held show empty instead of being read
    // (the grid suspends reading while its scroll bar is dragged, so that the
    // rows passed over are not read). Resuming repaints.
    void setReadingSuspended(bool suspended);
    bool isReadingSuspended() const { return m_readingSuspended; }
    // The grid is about to show the rows first to last (scrolled there). On a
    // database server, when any of them is not read yet, the server is asked
    // first whether it answers: a stopped server would hold the read, and the
    // window, without end. One that does not answer is told once; the rows
    // not read show empty, and the rows read stay. While it stays silent, a
    // later scroll (or a value of a row not read) asks again without a box,
    // once for a run of scroll events, and the rows are read once it answers.
    void prepareRows(int first, int last);
    // Whether rows not read are left empty because the server did not answer.
    bool isServerSilent() const { return m_serverSilent; }

    static int blockSize() { return 256; }
    // The rows of the first screen: opening at the end reads the last this
    // many rows (the rest of their first block is read when the grid scrolls
    // up to it). The grid gives its own height in rows; without a grid, 100,
    // a screen of the tallest one.
    int firstScreenRows() const { return m_firstScreenRows; }
    void setFirstScreenRows(int rows) { m_firstScreenRows = std::max(1, rows); }
    // At most this many blocks stay in memory besides the one being read
    // (64 unless set).
    void setMaxCachedBlocks(int blocks) { m_maxBlocks = std::max(1, blocks); }
    // How many rows are held in memory now (tests check the lazy reading).
    int cachedRowCount() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // The current row moved (or was announced again); −1 for an empty list.
    void currentRowChanged(int row);
    // The list was opened, refreshed or closed.
    void reloaded();

private:
    struct Block;
    void forgetRows();
    void mapColumns();
    // The block, read whole when it is not held or holds only the rows from
    // past offset on.
    const Block *block(int index, int offset = 0) const;
    // The held row, read with its block when needed; null past the list.
    const QVector<QVariant> *heldRow(int row) const;
    bool isHeld(int row) const;
    bool readBlock(int index) const;
    bool readBlockByKeys(int index) const;
    // The first held row of block index when it holds its rows from there
    // on and every later row of the list is held too (the last screen);
    // otherwise −1.
    int heldToTheEnd(int index) const;
    // The cursor's next row; none, and the cursor ended, at its end.
    std::optional<QVector<QVariant>> nextCursorRow() const;
    // Reads the cursor on up to endRow into the blocks, then drops the
    // blocks used longest ago beyond the bound, keptBlock never.
    void readRows(int endRow, int keptBlock) const;
    // Stores a row read as the list's row rowIndex, in its block (a block
    // is begun anew at its first row).
    void storeRow(QVector<QVariant> row, int rowIndex) const;
    // Drops the blocks used longest ago beyond the bound, keptBlock never;
    // with behindFirst, the blocks above keptBlock go before any below it.
    void dropOldBlocks(int keptBlock, bool behindFirst = false) const;
    void releaseCursor();
    bool startCursor(int firstRow) const;
    QString displayText(const RegisterColumn &column, const QVariant &value) const;
    // Asks the server before rows are read (told the first time it is silent,
    // untold after); true for a local database file.
    bool serverAnswersForReading() const;
    // One untold question for a run of scroll events, when the loop next runs.
    void askAgainLater();
    QString editableField(const QString &field) const;
    void fail(const QString &message) const;
    // Runs work on the rows of a write: one row in a transaction of the work's own
    // (run again after another desk's change met), several in one transaction, so
    // that they go together or not at all. False when the work failed, or when the
    // transaction could not begin or commit (told).
    bool writeRows(qsizetype rows, const std::function<bool(const DbContext &)> &work);

    QSqlDatabase m_database;
    QString m_statement;
    QString m_countStatement;
    QString m_lastRowsStatement;
    QString m_rowsByKeyStatement;
    QString m_keyField;
    // The key of every row of a list counted by reading, when it reads rows
    // by key; empty otherwise.
    mutable QVector<QVariant> m_keys;
    QVariantList m_values;
    ListQuery::UpdateRule m_rule;
    RowRecord m_record;
    bool m_writeTold = false;
    QVariant m_storedMeanwhile;
    QList<RegisterColumn> m_columns;
    QVector<int> m_columnFields; // result field of each column, −1 for none
    QStringList m_fields;
    int m_noteField = -1;
    int m_rowCount = 0;
    bool m_open = false;
    int m_currentRow = -1;
    int m_sortedColumn = -1;
    RowColor m_rowColor;
    QIcon m_noteIcon;

    // The lazily read rows: blocks by index, the forward cursor and the row it
    // reads next, and a use counter for dropping the oldest block.
    mutable QHash<int, std::shared_ptr<Block>> m_blocks;
    mutable std::unique_ptr<QSqlQuery> m_cursor;
    mutable int m_cursorRow = -1;
    mutable quint64 m_useCounter = 0;
    int m_maxBlocks = 64;
    bool m_countedByReading = false;
    int m_firstScreenRows = 100;
    bool m_readingSuspended = false;
    mutable bool m_serverSilent = false;
    mutable bool m_silenceTold = false;
    bool m_askAgainPosted = false;
    mutable QString m_error;
};
