#pragma once

#include <QHash>
#include <QSqlTableModel>
#include <QStringList>
#include <QVariant>

// One table of the main or scratch database as an editable model. Edits are
// held in the model until post() writes them; on the main database every
// statement commits on its own, so a posted row is visible to new queries at
// once. Rows are passed by index: nothing depends on a "current row".
class TableDataset : public QSqlTableModel
{
    Q_OBJECT

public:
    struct Options
    {
        bool forcedRefresh = false;     // re-read the table after a post
        bool commitAfterPost = false;   // announce committed() after a post
        bool commitAfterDelete = false; // announce committed() after a delete
    };

    TableDataset(const QString &name, const QString &table, const QSqlDatabase &database,
                 Options options, QObject *parent = nullptr);

    // Columns the program relies on; open() fails when one is missing.
    void setPersistentFields(const QStringList &columns);
    QStringList persistentFields() const { return m_persistentFields; }
    // Value a new row starts with (appendRow / insertRows).
    void setFieldDefault(const QString &column, const QVariant &value);
    void setDisplayFormat(const QString &column, const QString &format);
    QString displayFormat(const QString &column) const;

    bool open();
    void close();
    bool isOpen() const { return m_open; }
    QString errorText() const { return m_error; }

    // Appends a row with the field defaults; answers its index or -1.
    int appendRow();
    QVariant value(int row, const QString &column) const;
    bool setValue(int row, const QString &column, const QVariant &value);
    // Writes the pending edits; false (and the edits kept) on failure.
    bool post();
    bool deleteRow(int row);
    // The first row whose column equals value exactly (text compare), or -1.
    int locate(const QString &column, const QString &value);
    void fetchAll();
    int columnOf(const QString &column) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void committed();

private:
    void setFailure(const QString &message);

    QString m_table;
    Options m_options;
    QStringList m_persistentFields;
    QHash<QString, QVariant> m_defaults;
    QHash<QString, QString> m_displayFormats;
    bool m_open = false;
    QString m_error;
};
