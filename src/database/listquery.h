#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QStringList>
#include <QVariantList>

// A list query of the main window's registers (and the other read queries of
// the data module). Its statement is fixed in code; users that replace it
// build the text from names in code and pass every value for binding. A list
// with an update rule lets the grid edit a few columns of the row with the
// given key and delete rows by key; each such write commits at once.
class ListQuery : public QSqlQueryModel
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

    void setUpdateRule(const UpdateRule &rule) { m_rule = rule; }
    const UpdateRule &updateRule() const { return m_rule; }
    void setDisplayFormat(const QString &column, const QString &format);
    QString displayFormat(const QString &column) const;

    // Replaces the statement (and its bound values); the list is not reopened.
    void setStatement(const QString &sql, const QVariantList &values = {});
    QString statement() const { return m_statement; }

    bool open();
    void close();
    bool isOpen() const { return m_open; }
    bool refresh();
    void fetchAll();
    QString errorText() const { return m_error; }

    int columnOf(const QString &column) const;
    QVariant value(int row, const QString &column) const;
    // The first row whose column equals value exactly (text compare), or -1.
    int locate(const QString &column, const QString &value);

    // Writes one editable column of the row by its key, then re-reads the list.
    bool setValue(int row, const QString &column, const QVariant &value);
    bool deleteRow(int row);
    bool deleteByKey(const QVariant &key);
    // Inserting through a list stores only the key.
    bool insertKey(const QVariant &key);

    // The row the list's grid shows as current; each move emits afterScroll.
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value,
                 int role = Qt::EditRole) override;

signals:
    void afterScroll(int row);
    void committed();

private:
    bool write(const QString &sql, const QVariantList &values);
    // The whitelisted spelling of an editable column, or empty.
    QString editableColumn(const QString &column) const;

    QSqlDatabase m_database;
    QString m_statement;
    QVariantList m_values;
    UpdateRule m_rule;
    QHash<QString, QString> m_displayFormats;
    bool m_open = false;
    int m_currentRow = -1;
    QString m_error;
};
