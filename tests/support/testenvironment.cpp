/*
 * Swaps process-wide state around one test: the constructor saves four variables before changing
 * them, then installs a clock and a message presenter, and the destructor undoes this and decides
 * whether the folder stays.
 */
#include "testenvironment.h"

#include <QDir>

#include <gtest/gtest.h>

static const char *const s_variables[4] = {"PUBLIC", "ALLUSERSPROFILE", "HOME", "TEMP"};

TestEnvironment::TestEnvironment()
{
    for (int i = 0; i < 4; ++i) {
        // qgetenv() gives an empty array for an unset variable and for an empty one, so m_had
        // tells them apart.
        m_had[i] = qEnvironmentVariableIsSet(s_variables[i]);
        m_saved[i] = qgetenv(s_variables[i]);
    }
    QDir(m_dir.path()).mkpath(QStringLiteral("public"));
    QDir(m_dir.path()).mkpath(QStringLiteral("home"));
    QDir(m_dir.path()).mkpath(QStringLiteral("temp"));
    qputenv("PUBLIC", path(QStringLiteral("public")).toUtf8());
    qunsetenv("ALLUSERSPROFILE");
    qputenv("HOME", path(QStringLiteral("home")).toUtf8());
    qputenv("TEMP", path(QStringLiteral("temp")).toUtf8());

    auto clock = std::make_unique<FixedClock>(
            QDateTime(QDate(2017, 1, 31), QTime(14, 5, 9)));
    // The clock's owner changes on the next line; setNow() still needs this pointer.
    m_clock = clock.get();
    setProgramClock(std::move(clock));
    setMessagePresenter(&m_presenter);
}

TestEnvironment::~TestEnvironment()
{
    setMessagePresenter(nullptr);
    resetProgramClock();
    for (int i = 0; i < 4; ++i) {
        if (m_had[i])
            qputenv(s_variables[i], m_saved[i]);
        else
            qunsetenv(s_variables[i]);
    }
    // m_dir is destroyed after this body, so its removal can still be stopped here.
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info && info->result() && info->result()->Failed())
        m_dir.setAutoRemove(false);
}

QString TestEnvironment::path(const QString &relative) const
{
    return m_dir.path() + QLatin1Char('/') + relative;
}

void TestEnvironment::setNow(const QDateTime &moment)
{
    m_clock->set(moment);
}
