#pragma once

#include <platform/clock.h>
#include <scaffolding/recordingpresenter.h>

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A clean world for one test: PUBLIC, ALLUSERSPROFILE, HOME and TEMP point into
// a fresh temporary folder, the clock is fixed, and message boxes are recorded.
// Everything is restored when the object goes away. The folder is kept when
// the test failed.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString root() const { return m_dir.path(); }
    // root() + "/" + relative
    QString path(const QString &relative) const;

    void setNow(const QDateTime &moment);
    RecordingPresenter &presenter() { return m_presenter; }

private:
    QTemporaryDir m_dir;
    RecordingPresenter m_presenter;
    FixedClock *m_clock = nullptr;
    QByteArray m_saved[4];
    bool m_had[4] = {};
};
