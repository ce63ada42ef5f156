// Runs the program given on the command line through ProcessRunner and waits for it, as
// the program waits for gbak: the process runner tests kill this one half-way.

#include <platform/processrunner.h>

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty())
        return 2;
    const QString program = arguments.takeFirst();
    ProcessRunner runner;
    return runner.run(program, arguments).succeeded() ? 0 : 1;
}
