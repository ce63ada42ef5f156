#pragma once

#include <QObject>
#include <QString>

// The lists that keep a cursor open between calls (a register reads its rows
// as its grid scrolls) hold a transaction of their connection until the
// cursor ends. An open transaction keeps the engine attached to the database
// file when its connection is closed, so whoever closes a connection (an
// import or an export, a reconnect) first asks them to end their cursors;
// each reads the statement again when it next needs rows.
class OpenCursors : public QObject
{
    Q_OBJECT

public:
    static OpenCursors &instance();
    // Tells every holder of a cursor on the named connection to end it.
    static void release(const QString &connectionName);

signals:
    void releasing(const QString &connectionName);

private:
    OpenCursors() = default;
};
