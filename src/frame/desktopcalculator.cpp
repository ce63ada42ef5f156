/*
 * Finds a calculator program and starts it as a process of its own. The path from
 * desktopCalculatorProgram goes into startDesktopCalculator, which treats an empty one as an
 * error.
 */
#include "desktopcalculator.h"

#include "inifile.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString desktopCalculatorProgram(const IIniFile &iniFile)
{
    const QString configured =
            iniFile.getString(QStringLiteral("Calculator"), QStringLiteral("Program"), QString())
                    .trimmed();
    // A configured program that is not found gives an empty answer; the list below is not tried in
    // its place.
    if (!configured.isEmpty()) {
        const QFileInfo info(configured);
        if (info.isAbsolute())
            return info.isFile() && info.isExecutable() ? configured : QString();
        return QStandardPaths::findExecutable(configured);
    }
    // The order is the preference: the first one installed wins.
    for (const char *name : {"gnome-calculator", "kcalc", "mate-calc", "galculator",
                             "qalculate-gtk", "xcalc"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

bool startDesktopCalculator(const QString &program, QString *error)
{
    if (program.isEmpty()) {
        if (error)
            *error = QStringLiteral("no calculator program");
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments({});
    process.setStandardInputFile(QProcess::nullDevice());
    // A detached process goes on running after this QProcess object is gone.
    if (process.startDetached())
        return true;
    if (error)
        *error = process.errorString();
    return false;
}
