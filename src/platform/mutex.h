#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

// The single-instance guard of one edition.
class IMutex
{
public:
    virtual ~IMutex() = default;
    // Gives the name up and destroys the object.
    virtual void release() = 0;
};

// Holds a name for the whole run: a lock file in the per-user runtime folder, plus a local
// server on which a later start of the same edition asks this one to show its window.
class Mutex : public QObject, public IMutex
{
    Q_OBJECT

public:
    Mutex();
    ~Mutex() override;

    // True when this process now holds the name. False when another process holds it;
    // that process has then been asked to bring its window to the front.
    bool acquire(const QString &name);
    void release() override;

signals:
    // Another start of the same edition wants the running window shown.
    void activateRequested();

private:
    void readRequest();
    static void askToActivate(const QString &socketPath);

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

// The guard holding name, or nullptr when another process holds it (which was then asked
// to show its window). The caller frees the guard with release().
Mutex *newMutex(const QString &name);
