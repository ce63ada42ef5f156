#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

// A list query of the main window's registers (and the other read queries of
// the data module). Its statement is fixed in code; users that replace it
// build the text from names in code and pass every value for binding. A list
// with an update rule lets the grid edit a few columns of the row with the
// given key and delete rows by key; each such write commits at once.
//
// The rows are read through one forward-only cursor and held in memory:
// open() reads the first fetchSize() rows, a grid reaching the end of the held
// rows reads the next ones (canFetchMore/fetchMore), fetchAll() and locate()
// read on as far as they need. Reading every row of the statement thus costs
// about what the plain forward read of it costs. The cursor ends (and with it
// its transaction) once the last row is read; a list opened inside an open
// DatabaseTransaction reads every row at once, since its cursor would not
// outlive the transaction's commit.
class ListQuery : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct UpdateRule
    {
        QString table;             // the table the list shows
        QString keyColumn;         // identifies the row to modify or delete
        QStringList editableColumns;
    };

    ListQuery(const QString &name, const QString &statement, const QSqlDatabase &database,
              QObject *parent = nullptr);
    ~ListQuery() override;

    void setUpdateRule(const UpdateRule &rule) { m_rule = rule; }
    const UpdateRule &updateRule() const { return m_rule; }
    void setDisplayFormat(const QString &column, const QString &format);
    QString displayFormat(const QString &column) const;

    // Replaces the statement (and its bound values); the list is not reopened.
    void setStatement(const QString &sql, const QVariantList &values = {});
    QString statement() const { return m_statement; }
    QVariantList statementValues() const { return m_values; }

    bool open();
    // Forgets the rows and the titles set with setHeaderData. The storage the
    // rows took is kept for the next open (reading the list again then costs
    // no fresh memory) and freed with the list.
    void close();
    bool isOpen() const { return m_open; }
    // Reads the statement again, as far as the rows held before (at least to
    // the current row), so that row numbers and the current row stay.
    bool refresh();
    void fetchAll();
    QString errorText() const { return m_error; }

    static int fetchSize() { return 256; }

    // The result fields (names and types, no values); empty while closed.
    QSqlRecord record() const { return m_record; }
    // The fields of a held row with their values.
    QSqlRecord record(int row) const;
    int columnOf(const QString &column) const;
    QVariant value(int row, const QString &column) const;
    // The first row whose column equals value exactly (text compare), or -1.
    // Rows not held yet are read only as far as the row.
    int locate(const QString &column, const QString &value);

    // Writes one editable column of the row by its key, then re-reads the list.
    bool setValue(int row, const QString &column, const QVariant &value);
    // Inserting through a list stores only the key.
    bool insertKey(const QVariant &key);

    // The row the list's grid shows as current; each move emits afterScroll.
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value,
                 int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

signals:
    void afterScroll(int row);
    void committed();

private:
    // Runs the statement and reads its first wantedRows rows inside one reset.
    bool reopen(int wantedRows);
    // Reads rows from the cursor until `limit` rows are held or `stop` is
    // true for the row just read (its index); the index of the row `stop`
    // accepted, or -1. appendRows tells no view; readRows announces the rows
    // read as one insertion.
    int appendRows(int limit, const std::function<bool(int row)> &stop);
    int readRows(int limit, const std::function<bool(int row)> &stop = {});
    // Forgets the held rows; their blocks stay allocated for the rows read
    // next.
    void forgetRows();
    void mapFormats();
    // One value of a held row: its type and, inline, the value itself, or
    // where a text's characters stand in its block, or the index of a value
    // of another type among the block's others.
    struct Cell
    {
        int type = 0;     // QMetaType id
        quint8 kind = 0;  // how the value is held (see listquery.cpp)
        union {
            qint64 integer;
            double real;
            struct {
                quint32 start;
                quint32 length;
            } text;
            quint64 other;
        };
    };
    // blockRows rows of m_columnCount cells; a block's storage is allocated
    // once and kept for the next rows read (reopening reads into the same
    // blocks).
    struct Block
    {
        std::vector<Cell> cells;
        std::vector<char16_t> text;
        std::vector<QVariant> others;
        void clear()
        {
            cells.clear();
            text.clear();
            others.clear();
        }
    };
    const Cell &cellAt(int row, int column, const Block **block) const
    {
        *block = &m_blocks[size_t(row / blockRows)];
        return (*block)->cells[size_t(row % blockRows) * size_t(m_columnCount) + size_t(column)];
    }
    QVariant cell(int row, int column) const;
    // Whether the held value's text equals value exactly (a null is no text).
    bool cellEquals(int row, int column, const QString &value) const;
    void store(Block &block, const QVariant &value);
    // The block the row is read into (the next one for a block's first row).
    Block &blockForRow(int row);
    bool write(const QString &sql, const QVariantList &values);
    // The whitelisted spelling of an editable column, or empty.
    QString editableColumn(const QString &column) const;
    void fail(const QString &message);

    QSqlDatabase m_database;
    QString m_statement;
    QVariantList m_values;
    UpdateRule m_rule;
    QHash<QString, QString> m_displayFormats;
    bool m_open = false;
    int m_currentRow = -1;
    QString m_error;

    QSqlRecord m_record;
    int m_columnCount = 0;
    int m_rowCount = 0;
    // The held rows one after another, m_columnCount cells each, in blocks of
    // blockRows rows; m_usedBlocks of m_blocks hold rows, the rest are kept
    // empty for the rows read next.
    static constexpr int blockRows = 256;
    std::vector<Block> m_blocks;
    size_t m_usedBlocks = 0;
    // The display format of each result column (empty for none).
    QStringList m_columnFormats;
    // Horizontal header data by section and role.
    QHash<int, QHash<int, QVariant>> m_headers;
    // Open while the statement has rows not read yet.
    std::unique_ptr<QSqlQuery> m_cursor;
};
